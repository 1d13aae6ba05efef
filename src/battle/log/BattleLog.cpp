/*
 * Records what happens in a battle, both as key-value data and as text for people. Each record's
 * constructor stores its values and, where a fighter is involved, whom the text is about.
 * BattleLogger appends the record to its list and raises OnLog. The values become a JSON string,
 * which goes with the record type's name into a two-field object for the wire. The display text is
 * built only when asked for, so the fighters a record points to must still exist then.
 */
#include "battle/log/BattleLog.h"

#include <fmt/format.h>

#include "battle/abilities/Ability.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/fighters/PlayerFighter.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/json/JsonWriter.h"

namespace corvel {

namespace {

// A missing source is logged as an empty id, so the key is still present in the record.
std::string SourceID(const IAbilitySource* source) {
    return source ? source->GetAbilitySourceID() : std::string();
}
// Reads FighterID directly, where SourceID asks the source for the id it wants in the log.
std::string TargetID(const AbstractFighter* target) {
    return target ? target->FighterID : std::string();
}

// The side label takes the side's colour, while the name takes the same colour for both sides. The
// name is escaped here, so callers pass it raw.
std::string SideName(const char* sideColor, const char* side, const std::string& name) {
    return fmt::format("<color={}>{}</color> <color={}>{}</color>", sideColor, side,
                       BattleLog::FIGHTER_ALLY_NAME_COLOR, EscapeRichText(name));
}

// A null source gives false, since dynamic_cast of a null pointer is null.
bool IsAllyOrPlayer(const IAbilitySource* source) {
    return dynamic_cast<const AllyFighter*>(source) || dynamic_cast<const PlayerFighter*>(source);
}

}  // namespace

// Meant for single names, before they are put between real colour tags; a finished line would lose
// its own tags. Going byte by byte is fine for UTF-8, where '<' never occurs inside a longer
// character.
std::string EscapeRichText(std::string_view text) {
    // The only mark-up is the colour tag; a zero-width space after each '<' keeps a tag in a name from
    // being read as one, and it shows as nothing.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        escaped += c;
        // Each '<' adds three bytes, so "a<b" grows from 3 to 6.
        if (c == '<') escaped += "\u200B";
    }
    return escaped;
}

// ---- BattleLog ----

std::string BattleLog::ValuesJson() const {
    // Writes one flat object whose values are strings, numbers or cells; no values give "{}". The
    // keys come in the container's order.
    std::string json = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) json += ',';
        first = false;
        AppendJsonString(json, key);
        json += ':';
        if (const auto* text = std::get_if<std::string>(&value)) {
            AppendJsonString(json, *text);
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            json += std::to_string(*number);
        } else {
            // The last alternative is taken without a test. A new value type needs a branch of its
            // own above, or std::get throws for it.
            const auto cell = std::get<Index2>(value);
            // Doubled braces are fmt's escape for single ones: the cell (3,1) becomes
            // {"x":3,"y":1}.
            json += fmt::format("{{\"x\":{},\"y\":{}}}", cell.x, cell.y);
        }
    }
    json += '}';
    return json;
}

// The source is the one the text names first, and the side is whoever caused the event. They
// differ for hits, heals and moves, where the text opens with the target but sourcePlayer follows
// the attacker or healer.
void BattleLog::SetDisplay(const IAbilitySource* source, const AbstractFighter* target,
                           const IAbilitySource* side) {
    hasDisplay = true;
    displaySource = source;
    displayTarget = target;
    sourcePlayer = IsAllyOrPlayer(side);
}

// Names the display source by its class: the hero as a plain "Player", allies and enemies with
// their side's label. The display target is used only when the source is missing or of another
// class, and then only if it is an enemy; otherwise the result is empty.
std::string BattleLog::GetDisplayName() const {
    std::string fallback;
    if (const auto* enemy = dynamic_cast<const EnemyFighter*>(displayTarget)) {
        fallback = SideName(OPPONENT_NAME_COLOR, "Opponent's ", enemy->DisplayName);
    }
    if (!displaySource) return fallback;
    if (dynamic_cast<const PlayerFighter*>(displaySource)) {
        return fmt::format("<color={}>Player </color>", PLAYER_NAME_COLOR);
    }
    if (const auto* ally = dynamic_cast<const AllyFighter*>(displaySource)) {
        return SideName(PLAYER_NAME_COLOR, "Player's ", ally->DisplayName);
    }
    if (const auto* enemy = dynamic_cast<const EnemyFighter*>(displaySource)) {
        return SideName(OPPONENT_NAME_COLOR, "Opponent's ", enemy->DisplayName);
    }
    return fallback;
}

// ---- Records ----

BattleLogStartTurn::BattleLogStartTurn(const IAbilitySource* source) : BattleLog(BattleLogType::StartTurn) {
    Add(SOURCE, SourceID(source));
    SetDisplay(source, nullptr, source);
}

BattleLogEndTurn::BattleLogEndTurn(const IAbilitySource* source) : BattleLog(BattleLogType::EndTurn) {
    Add(SOURCE, SourceID(source));
    SetDisplay(source, nullptr, source);
}

BattleLogSkipTurn::BattleLogSkipTurn(const IAbilitySource* source) : BattleLog(BattleLogType::SkipTurn) {
    Add(SOURCE, SourceID(source));
    SetDisplay(source, nullptr, source);
}

std::optional<std::string> BattleLogSkipTurn::Text() const {
    return GetDisplayName() + " skipped their turn.";
}

BattleLogAbilityDrawn::BattleLogAbilityDrawn(std::uint8_t deck, std::uint8_t index)
    : BattleLog(BattleLogType::DrawAbility) {
    // The deck number takes the place of a fighter id under SOURCE, widened to the 32-bit type
    // that ValuesJson prints as a number.
    Add(SOURCE, std::int32_t{deck});
    Add(INDEX, std::int32_t{index});
}

BattleLogAbilityDiscarded::BattleLogAbilityDiscarded(std::uint8_t deck, std::uint8_t index)
    : BattleLog(BattleLogType::DiscardAbility) {
    Add(SOURCE, std::int32_t{deck});
    Add(INDEX, std::int32_t{index});
}

// The ability's and the target's names are copied now, so the text needs neither object for them
// later. A null ability or target leaves an empty name and an empty id.
BattleLogAbility::BattleLogAbility(const IAbilitySource* source, const AbstractFighter* target,
                                   const Ability* ability)
    : BattleLog(BattleLogType::Ability),
      abilityName(ability ? ability->DisplayName() : std::string()),
      targetName(target ? target->DisplayName : std::string()) {
    Add(SOURCE, SourceID(source));
    Add(TARGET, TargetID(target));
    Add(ABILITY, ability ? ability->ID() : std::string());
    SetDisplay(source, target, source);
}

std::optional<std::string> BattleLogAbility::Text() const {
    return GetDisplayName() + " uses " + EscapeRichText(abilityName) + " on " + EscapeRichText(targetName);
}

// The healed fighter becomes the display source, so the text reads "X heals 5 health." about the
// one who gains the health, while the healer decides the side.
BattleLogHeal::BattleLogHeal(const IAbilitySource* source, const AbstractFighter* target, std::int32_t amount)
    : BattleLog(BattleLogType::Heal), amount(amount) {
    Add(SOURCE, SourceID(source));
    Add(TARGET, TargetID(target));
    Add(HITPOINTS, amount);
    SetDisplay(target, nullptr, source);
}

std::optional<std::string> BattleLogHeal::Text() const {
    return fmt::format("{} heals {} health.", GetDisplayName(), amount);
}

// Keeps the damage shared and not copied, so the text shows what it holds when the text is built.
// HITPOINTS is fixed at construction.
BattleLogHit::BattleLogHit(const IAbilitySource* source, const AbstractFighter* target,
                           std::shared_ptr<DamageValues> damage)
    : BattleLog(BattleLogType::Hurt), source(source), damage(std::move(damage)) {
    Add(SOURCE, SourceID(source));
    Add(TARGET, TargetID(target));
    // The member is read through this, because the parameter of the same name has already been
    // moved from.
    Add(HITPOINTS, this->damage ? this->damage->hitPoints : 0);
    SetDisplay(target, nullptr, source);
}

// A critical hit of 12 gives "takes 12 damage (Critical)."; a plain hit has no suffix, and missing
// damage counts as 0.
std::optional<std::string> BattleLogHit::Text() const {
    const char* kind = "";
    if (damage && damage->damageType == DamageType::Glance) kind = " (Glance)";
    if (damage && damage->damageType == DamageType::Crit) kind = " (Critical)";
    return fmt::format("{} takes {} damage{}.", GetDisplayName(), damage ? damage->hitPoints : 0, kind);
}

// The moved fighter is the subject of the text, and the source of the push or pull decides the
// side. The cell is kept as well as logged, for use in Text.
BattleLogMove::BattleLogMove(const IAbilitySource* source, const AbstractFighter* target, Index2 cell)
    : BattleLog(BattleLogType::Move), cell(cell) {
    Add(SOURCE, SourceID(source));
    Add(TARGET, TargetID(target));
    Add(POSITION, cell);
    SetDisplay(target, nullptr, source);
}

std::optional<std::string> BattleLogMove::Text() const {
    return fmt::format("{} moves to <{},{}>", GetDisplayName(), cell.x, cell.y);
}

// The dead fighter's id goes under SOURCE, and there is no TARGET. The fighter is also its own
// side, so an ally's death counts as the player's.
BattleLogDeath::BattleLogDeath(const AbstractFighter* fighter)
    : BattleLog(BattleLogType::Death), fighter(fighter) {
    Add(SOURCE, TargetID(fighter));
    SetDisplay(fighter, nullptr, fighter);
}

std::optional<std::string> BattleLogDeath::Text() const {
    return GetDisplayName() + " has been slain!";
}

// Takes a player id and not a fighter, so no display is set.
BattleLogCheat::BattleLogCheat(const std::string& playerID) : BattleLog(BattleLogType::Cheat) {
    Add(SOURCE, playerID);
}

// ---- BattleLogger ----

void BattleLogger::Log(std::shared_ptr<BattleLog> record) {
    // Stored before the event is raised, so a handler that reads the list already finds this
    // record in it. The pointer is copied here because the event still needs it.
    logs.push_back(record);
    OnLog.Raise(record);
}

void BattleLogger::LogStartTurn(IAbilitySource* source) {
    Log(std::make_shared<BattleLogStartTurn>(source));
}
void BattleLogger::LogEndTurn(IAbilitySource* source) {
    Log(std::make_shared<BattleLogEndTurn>(source));
}
void BattleLogger::LogSkipTurn(IAbilitySource* source) {
    Log(std::make_shared<BattleLogSkipTurn>(source));
}

// The source is a deck number that the caller has already cast, while LogAbilityDiscarded takes
// the enum and casts it itself.
void BattleLogger::LogDrawAbility(std::uint8_t source, std::uint8_t index) {
    Log(std::make_shared<BattleLogAbilityDrawn>(source, index));
}

void BattleLogger::LogAbilityDiscarded(AbilityCollectionType source, std::uint8_t index) {
    Log(std::make_shared<BattleLogAbilityDiscarded>(static_cast<std::uint8_t>(source), index));
}

void BattleLogger::LogAbility(IAbilitySource* source, AbstractFighter* target, Ability* ability) {
    Log(std::make_shared<BattleLogAbility>(source, target, ability));
}

void BattleLogger::LogAbilityHurt(IAbilitySource* source, AbstractFighter* target,
                                  std::shared_ptr<DamageValues> damage) {
    Log(std::make_shared<BattleLogHit>(source, target, std::move(damage)));
}

void BattleLogger::LogAbilityHeal(IAbilitySource* source, AbstractFighter* target, std::int32_t health) {
    Log(std::make_shared<BattleLogHeal>(source, target, health));
}

void BattleLogger::LogAbilityMove(IAbilitySource* source, AbstractFighter* target, Index2 newPosition) {
    Log(std::make_shared<BattleLogMove>(source, target, newPosition));
}

void BattleLogger::LogDeath(AbstractFighter* fighter) {
    Log(std::make_shared<BattleLogDeath>(fighter));
}

void BattleLogger::LogWaveStart() {
    Log(std::make_shared<BattleLogMarker>(BattleLogType::WaveStart, std::string("Wave Start!")));
}
void BattleLogger::LogWaveEnd() {
    // Passes no text for the end of a wave, unlike the other two markers.
    Log(std::make_shared<BattleLogMarker>(BattleLogType::WaveEnd, std::nullopt));
}
void BattleLogger::LogBattleEnd() {
    Log(std::make_shared<BattleLogMarker>(BattleLogType::BattleEnd, std::string("The battle is over.")));
}
void BattleLogger::LogCheat() {
    // Uses the logger's own player id, so the caller passes nothing.
    Log(std::make_shared<BattleLogCheat>(playerID));
}

// Takes a snapshot: the type name and JSON are built now, and the result no longer depends on the
// records or their fighters.
std::vector<BattleLogWireRecord> ToWireRecords(const std::vector<std::shared_ptr<BattleLog>>& logs) {
    std::vector<BattleLogWireRecord> wire;
    wire.reserve(logs.size());
    for (const auto& record : logs)
        wire.push_back({engine::EnumName(record->LogType()), record->ValuesJson()});
    return wire;
}

// The values travel as a JSON string inside the object, not as nested fields, so a reader has to
// parse btl02 separately.
std::shared_ptr<VarnObject> BattleLogWireRecord::ToVarnObject() const {
    auto object = std::make_shared<VarnObject>();
    object->PutUtfString("btl01", type);
    object->PutUtfString("btl02", values);
    return object;
}

// Goes through the wire record, so a live record and a snapshot of it are encoded by the same code
// and the field names stay in one place.
std::shared_ptr<VarnObject> BattleLog::ToVarnObject() const {
    return BattleLogWireRecord{engine::EnumName(LogType()), ValuesJson()}.ToVarnObject();
}

// Keeps the log's order and encodes the live records directly. The pointers must not be null.
std::shared_ptr<VarnArray> ToVarnArray(const std::vector<std::shared_ptr<BattleLog>>& logs) {
    auto array = std::make_shared<VarnArray>();
    array->Reserve(logs.size());
    for (const auto& record : logs) array->AddVarnObject(record->ToVarnObject());
    return array;
}

// The same array from snapshots, for callers that no longer have the live records.
std::shared_ptr<VarnArray> ToVarnArray(const std::vector<BattleLogWireRecord>& records) {
    auto array = std::make_shared<VarnArray>();
    array->Reserve(records.size());
    for (const auto& record : records) array->AddVarnObject(record.ToVarnObject());
    return array;
}

}  // namespace corvel
