#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/battle/FighterRecords.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

namespace corvel {

class VarnObject;

CORVEL_ENUM(BattleResultType, std::int32_t, None = 0, Win = 1, Lost = 2, Quit = 3, Disconnect = 4)
/// Which of the player's two decks; a byte on the wire.
CORVEL_ENUM(AbilityCollectionType, std::uint8_t, Player = 0, Ally = 1, None = 255)

struct BoardData {
    std::int32_t width = 0;
    std::int32_t height = 0;
    void Describe(engine::Fields& fields);
};

/// The enemies of one wave, in the order sent.
struct BattleWaveData {
    std::vector<std::shared_ptr<IFighterData>> enemies;

    BattleWaveData() = default;
    explicit BattleWaveData(std::vector<std::shared_ptr<IFighterData>> enemies)
        : enemies(std::move(enemies)) {}
    /// Each fighter of "btw01", in order; without it, throws engine::NullReferenceError.
    static std::shared_ptr<BattleWaveData> FromVarnObject(const VarnObject& object);
    void Describe(engine::Fields& fields);
};

/// A battle's content as the server sends it under "bt": which enemies come in which waves, on which board.
struct BattleContentData {
    std::optional<std::string> instanceID;
    std::optional<std::string> battleID;
    std::optional<std::string> assetID;
    std::vector<std::shared_ptr<BattleWaveData>> waves;
    /// None when the server sent no board.
    std::shared_ptr<BoardData> board = std::make_shared<BoardData>();

    /// Reads "bt": without the wave array "bt02" throws engine::NullReferenceError; without "bt03" the
    /// record has no board.
    static std::shared_ptr<BattleContentData> FromVarnObject(const VarnObject& object);
    void Describe(engine::Fields& fields);
    /// The distinct enemy records over all waves.
    std::int32_t NumEnemies() const;
};

/// The player's side at the start of a battle, as the server sends it under "bts".
struct BattleStateData {
    std::optional<std::string> battleID;
    /// The live instance of the battle; none when the answer names none.
    std::optional<InstanceRef> instanceRef;
    std::optional<std::string> instanceNodeID;
    /// The hero's abilities; none when missing.
    std::optional<std::vector<std::shared_ptr<AbilityContentData>>> playerAbilities;
    std::optional<std::vector<std::shared_ptr<CachedFighterData>>> allies;
    std::shared_ptr<CachedCharacterData> cachedCharacter = std::make_shared<CachedCharacterData>();
    /// The decks' saved order, hero first; sent back unchanged in shape with a win.
    std::optional<std::vector<std::uint8_t>> playerAbilityOrder;
    std::optional<std::vector<std::uint8_t>> allyAbilityOrder;
    /// The formation's buffs, turned into battle buffs when the allies are built.
    std::optional<std::vector<std::shared_ptr<BuffEffectData>>> formationBuffs;

    /// Reads "bts". Without "bts04", "bts05" (or with fewer than two orders in it), "bts07" or "bts08",
    /// throws engine::NullReferenceError; JSON that does not parse throws JsonError.
    static std::shared_ptr<BattleStateData> FromVarnObject(const VarnObject& object);
    void Describe(engine::Fields& fields);
};

}  // namespace corvel
