/*
 * Rebuilds battle content and battle state from keyed VarnObjects. Nested objects and arrays are
 * walked here, while parts stored as JSON text go through JsonUtilFacade, so the enum forms must
 * be registered first. A missing required part throws NullReferenceError and no record is
 * returned; optional parts are skipped. The Describe methods list the same records under readable
 * keys for field-based reading and writing.
 */
#include "data/battle/BattleRecords.h"

#include <string_view>
#include <unordered_set>

#include "engine/core/Object.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

namespace {

// Never returns null, so callers can dereference the result at once.
std::shared_ptr<VarnArray> RequiredArray(const VarnObject& object, std::string_view key) {
    auto array = object.GetVarnArray(key);
    if (!array) throw engine::NullReferenceError("A battle record lacks the array " + std::string(key) + ".");
    return array;
}

std::shared_ptr<VarnObject> RequiredObject(const VarnObject& object, std::string_view key) {
    auto child = object.GetVarnObject(key);
    if (!child)
        throw engine::NullReferenceError("A battle record lacks the object " + std::string(key) + ".");
    return child;
}

// Keeps the order of the array. An empty array gives an empty list, but a single empty entry
// rejects the whole list.
std::vector<std::shared_ptr<CachedFighterData>> ReadFighters(const VarnArray& array) {
    std::vector<std::shared_ptr<CachedFighterData>> fighters;
    fighters.reserve(static_cast<std::size_t>(array.Size()));
    for (int i = 0; i < array.Size(); ++i) {
        auto fighter = array.GetVarnObject(i);
        if (!fighter) throw engine::NullReferenceError("A battle record holds an empty fighter.");
        fighters.push_back(CachedFighterData::FromVarnObject(*fighter));
    }
    return fighters;
}

}  // namespace

void BoardData::Describe(engine::Fields& fields) {
    fields("width", width);
    fields("height", height);
}

std::shared_ptr<BattleWaveData> BattleWaveData::FromVarnObject(const VarnObject& object) {
    auto wave = std::make_shared<BattleWaveData>();
    // The array is needed only until ReadFighters returns; the loop keeps the returned list alive,
    // so its pointers can be moved out.
    for (auto& fighter : ReadFighters(*RequiredArray(object, "btw01")))
        wave->enemies.push_back(std::move(fighter));
    return wave;
}

void BattleWaveData::Describe(engine::Fields& fields) {
    fields("enemies", enemies);
}

void BattleContentData::Describe(engine::Fields& fields) {
    fields("instanceID", instanceID);
    fields("battleID", battleID);
    fields("assetID", assetID);
    fields("waves", waves);
    fields("board", board);
}

std::shared_ptr<BattleContentData> BattleContentData::FromVarnObject(const VarnObject& object) {
    auto content = std::make_shared<BattleContentData>();
    content->instanceID = object.GetUtfString("inst01");
    content->battleID = object.GetUtfString("bt01");
    const auto waves = RequiredArray(object, "bt02");
    for (int i = 0; i < waves->Size(); ++i) {
        auto wave = waves->GetVarnObject(i);
        if (!wave) throw engine::NullReferenceError("A battle holds an empty wave.");
        content->waves.push_back(BattleWaveData::FromVarnObject(*wave));
    }
    // Cleared first, so content without bt03 ends with no board at all. Callers have to allow for
    // null.
    content->board = nullptr;
    if (auto board = VarnObjectExtensions::GetJsonText(object, "bt03")) {
        content->board = std::make_shared<BoardData>();
        // Fills the new board in place through the fields its Describe names.
        JsonUtilFacade::ReadJsonInto(*board, *content->board);
    }
    content->assetID = object.GetUtfString("bt05");
    return content;
}

// Counts fighter objects by address, not by content. Waves holding A, B and then A, null give 2,
// since A is shared and null is skipped; two separate but equal fighters would count as 2.
std::int32_t BattleContentData::NumEnemies() const {
    std::unordered_set<const IFighterData*> distinct;
    for (const auto& wave : waves) {
        if (!wave) continue;
        for (const auto& enemy : wave->enemies)
            if (enemy) distinct.insert(enemy.get());
    }
    return static_cast<std::int32_t>(distinct.size());
}

// Needs bts04, bts05, bts07 and bts08. The instance reference and the player abilities are
// optional and keep their defaults when absent.
std::shared_ptr<BattleStateData> BattleStateData::FromVarnObject(const VarnObject& object) {
    auto state = std::make_shared<BattleStateData>();
    state->battleID = object.GetUtfString("bt01");
    if (auto instance = VarnObjectExtensions::GetJsonText(object, "instref"))
        state->instanceRef = JsonUtilFacade::ReadFromJson<InstanceRef>(*instance);
    state->instanceNodeID = object.GetUtfString("instn01");
    if (auto abilities = VarnObjectExtensions::GetJsonText(object, "bts01")) {
        state->playerAbilities =
            JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<AbilityContentData>>>(*abilities);
    }
    state->allies = ReadFighters(*RequiredArray(object, "bts04"));
    const auto orders = RequiredArray(object, "bts05");
    // Checked before the two reads below, which use fixed places: entry 0 is the player's order
    // and entry 1 the allies'. Further entries are ignored.
    if (orders->Size() < 2)
        throw engine::NullReferenceError("A battle state holds fewer than two deck orders.");
    // An entry without bytes becomes an empty order instead of an error.
    state->playerAbilityOrder = orders->GetByteArray(0).value_or(Bytes());
    state->allyAbilityOrder = orders->GetByteArray(1).value_or(Bytes());
    // This FromVarnObject fills an existing object, unlike the static ones above, so the character
    // has to be created first.
    state->cachedCharacter = std::make_shared<CachedCharacterData>();
    state->cachedCharacter->FromVarnObject(*RequiredObject(object, "bts08"));
    const auto buffs = VarnObjectExtensions::GetJsonText(object, "bts07");
    // The text itself is required even when there are no buffs; an empty JSON list is the way to
    // say so.
    if (!buffs) throw engine::NullReferenceError("A battle state lacks the formation buffs (bts07).");
    state->formationBuffs =
        JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<BuffEffectData>>>(*buffs);
    return state;
}

void BattleStateData::Describe(engine::Fields& fields) {
    fields("battleID", battleID);
    fields("instanceRef", instanceRef);
    fields("instanceNodeID", instanceNodeID);
    fields("playerAbilities", playerAbilities);
    fields("allies", allies);
    fields("cachedCharacter", cachedCharacter);
    fields("playerAbilityOrder", playerAbilityOrder);
    fields("allyAbilityOrder", allyAbilityOrder);
    fields("formationBuffs", formationBuffs);
}

}  // namespace corvel
