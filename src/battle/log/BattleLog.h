#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "battle/fighters/IFighter.h"
#include "data/battle/BattleRecords.h"
#include "data/battle/Index2.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"

namespace corvel {

class AbstractFighter;
class VarnArray;
class VarnObject;
class Ability;

/// The record types of the battle log; the wire carries the name.
CORVEL_ENUM(BattleLogType, std::int32_t, StartTurn = 0, SkipTurn = 1, EndTurn = 2, DrawAbility = 3,
            DiscardAbility = 4, Ability = 5, Heal = 6, Hurt = 7, Move = 8, Death = 9, Buff = 10,
            BattleStart = 11, WaveStart = 12, WaveEnd = 13, BattleEnd = 14, Cheat = 15)

using BattleLogValue = std::variant<std::string, std::int32_t, Index2>;

/// One record of the battle log. `Values` go to the server, in insertion order; the display values only
/// serve the record's text.
class BattleLog {
public:
    static constexpr const char* SOURCE_PLAYER = "sp";
    static constexpr const char* SOURCE = "s";
    static constexpr const char* TARGET = "t";
    static constexpr const char* HITPOINTS = "h";
    static constexpr const char* ABILITY = "a";
    static constexpr const char* INDEX = "i";
    static constexpr const char* POSITION = "p";
    static constexpr const char* PLAYER_NAME_COLOR = "#00ff00";
    static constexpr const char* OPPONENT_NAME_COLOR = "#ff0000";
    static constexpr const char* FIGHTER_ALLY_NAME_COLOR = "#f9f955";

    explicit BattleLog(BattleLogType type) : logType(type) {}
    virtual ~BattleLog() = default;

    BattleLogType LogType() const { return logType; }
    const std::vector<std::pair<std::string, BattleLogValue>>& Values() const { return values; }
    /// `Values` as compact JSON, members in insertion order.
    std::string ValuesJson() const;
    /// The record as the server receives it: "btl01" the type's name, "btl02" the values' JSON.
    std::shared_ptr<VarnObject> ToVarnObject() const;

    /// The fighter the text names, in the colours of its side.
    std::string GetDisplayName() const;
    /// The text shown in the battle log view; none for records without one.
    virtual std::optional<std::string> Text() const { return std::nullopt; }

    /// Who the record's display values name: the fighter the text is about and the target.
    const IAbilitySource* DisplaySource() const { return displaySource; }
    const AbstractFighter* DisplayTarget() const { return displayTarget; }
    bool SourceIsPlayerSide() const { return sourcePlayer; }

protected:
    void Add(std::string key, BattleLogValue value) { values.emplace_back(std::move(key), std::move(value)); }
    void SetDisplay(const IAbilitySource* source, const AbstractFighter* target, const IAbilitySource* side);

private:
    BattleLogType logType;
    std::vector<std::pair<std::string, BattleLogValue>> values;
    const IAbilitySource* displaySource = nullptr;
    const AbstractFighter* displayTarget = nullptr;
    bool sourcePlayer = false;
    bool hasDisplay = false;
};

class BattleLogStartTurn final : public BattleLog {
public:
    explicit BattleLogStartTurn(const IAbilitySource* source);
};

class BattleLogEndTurn final : public BattleLog {
public:
    explicit BattleLogEndTurn(const IAbilitySource* source);
};

class BattleLogSkipTurn final : public BattleLog {
public:
    explicit BattleLogSkipTurn(const IAbilitySource* source);
    std::optional<std::string> Text() const override;
};

class BattleLogAbilityDrawn final : public BattleLog {
public:
    BattleLogAbilityDrawn(std::uint8_t deck, std::uint8_t index);
};

class BattleLogAbilityDiscarded final : public BattleLog {
public:
    BattleLogAbilityDiscarded(std::uint8_t deck, std::uint8_t index);
};

class BattleLogAbility final : public BattleLog {
public:
    BattleLogAbility(const IAbilitySource* source, const AbstractFighter* target, const Ability* ability);
    std::optional<std::string> Text() const override;

private:
    std::string abilityName;
    std::string targetName;
};

class BattleLogHeal final : public BattleLog {
public:
    BattleLogHeal(const IAbilitySource* source, const AbstractFighter* target, std::int32_t amount);
    std::optional<std::string> Text() const override;

private:
    std::int32_t amount;
};

class BattleLogHit final : public BattleLog {
public:
    BattleLogHit(const IAbilitySource* source, const AbstractFighter* target,
                 std::shared_ptr<DamageValues> damage);
    std::optional<std::string> Text() const override;

    const IAbilitySource* Source() const { return source; }
    /// Shared with the fighter, which fills in the amount changed after the record is made.
    const std::shared_ptr<DamageValues>& Damage() const { return damage; }

private:
    const IAbilitySource* source;
    std::shared_ptr<DamageValues> damage;
};

class BattleLogMove final : public BattleLog {
public:
    BattleLogMove(const IAbilitySource* source, const AbstractFighter* target, Index2 cell);
    std::optional<std::string> Text() const override;

private:
    Index2 cell;
};

class BattleLogDeath final : public BattleLog {
public:
    explicit BattleLogDeath(const AbstractFighter* fighter);
    std::optional<std::string> Text() const override;
    const AbstractFighter* Fighter() const { return fighter; }

private:
    const AbstractFighter* fighter;
};

/// A record with a fixed text and no values: battle start, wave start and end, battle end.
class BattleLogMarker final : public BattleLog {
public:
    BattleLogMarker(BattleLogType type, std::optional<std::string> text)
        : BattleLog(type), text(std::move(text)) {}
    std::optional<std::string> Text() const override { return text; }

private:
    std::optional<std::string> text;
};

class BattleLogCheat final : public BattleLog {
public:
    explicit BattleLogCheat(const std::string& playerID);
    std::optional<std::string> Text() const override { return "Cheater!"; }
};

/// One record as the server receives it under "bts02": the type's name and the values' JSON.
struct BattleLogWireRecord {
    std::string type;
    std::string values;
    bool operator==(const BattleLogWireRecord&) const = default;

    std::shared_ptr<VarnObject> ToVarnObject() const;
};

/// The ordered log of one battle: the report sent to the server when it ends, and the feed of the
/// battle-log view.
class BattleLogger : public std::enable_shared_from_this<BattleLogger> {
public:
    explicit BattleLogger(std::string playerID = {}) : playerID(std::move(playerID)) {}

    engine::Event<const std::shared_ptr<BattleLog>&> OnLog;
    /// An ability left a hand for the discard pile; for the view only.
    engine::Event<Ability*> OnLogDiscard;

    void Log(std::shared_ptr<BattleLog> record);
    const std::vector<std::shared_ptr<BattleLog>>& Logs() const { return logs; }

    void LogStartTurn(IAbilitySource* source);
    void LogEndTurn(IAbilitySource* source);
    void LogSkipTurn(IAbilitySource* source);
    void LogDrawAbility(std::uint8_t source, std::uint8_t index);
    void LogAbilityDiscarded(AbilityCollectionType source, std::uint8_t index);
    void LogAbility(IAbilitySource* source, AbstractFighter* target, Ability* ability);
    void LogAbilityHurt(IAbilitySource* source, AbstractFighter* target,
                        std::shared_ptr<DamageValues> damage);
    void LogAbilityHeal(IAbilitySource* source, AbstractFighter* target, std::int32_t health);
    void LogAbilityMove(IAbilitySource* source, AbstractFighter* target, Index2 newPosition);
    void LogDeath(AbstractFighter* fighter);
    void LogWaveStart();
    void LogWaveEnd();
    void LogBattleEnd();
    void LogCheat();

private:
    std::string playerID;
    std::vector<std::shared_ptr<BattleLog>> logs;
};

/// The records on the wire, oldest first.
std::vector<BattleLogWireRecord> ToWireRecords(const std::vector<std::shared_ptr<BattleLog>>& logs);
/// The log as one array of record objects, oldest first: the "bts02" of a result report.
std::shared_ptr<VarnArray> ToVarnArray(const std::vector<std::shared_ptr<BattleLog>>& logs);
std::shared_ptr<VarnArray> ToVarnArray(const std::vector<BattleLogWireRecord>& records);

/// Makes text safe to show inside rich-text markup: a tag in it prints as written.
std::string EscapeRichText(std::string_view text);

}  // namespace corvel
