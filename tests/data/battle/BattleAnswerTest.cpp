/*
 * Checks how battle answers in VarnObject form become battle records, and how effect records are
 * written to JSON and read back. Small builders produce fighters, stats and a complete state
 * answer under the short server keys. The reading tests compare the parsed records with those
 * values, and the refusal tests start from the same complete answer and spoil one part at a time.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/battle/BattleRecords.h"
#include "engine/core/Object.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/json/JsonError.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {
namespace {

// A hit ability as the server writes it inside "fgh10" and "bts01".
constexpr const char* STRIKE = R"([{"abilityID":"strike","displayName":"Strike","coolDown":2,
  "abilityComponents":[{"__serializedType":"TargetedEffectsData",
    "targetingData":{"__serializedType":"TeamTargetingData","teamTarget":1},
    "effects":[{"__serializedType":"PhysicalDamageEffectData","damMod":1.5}]}]}])";

// In this object "stt01" is health and "stt02" is physical attack, stored as 32-bit values.
std::shared_ptr<VarnObject> Stats(std::int32_t health, std::int32_t attack) {
    auto stats = std::make_shared<VarnObject>();
    stats->PutInt("stt01", health);
    stats->PutInt("stt02", attack);
    return stats;
}

// Builds a fighter with all the keys these tests read. Position, stats, shape and abilities are
// JSON text inside string values, so parsing one goes through both formats.
std::shared_ptr<VarnObject> Fighter(const std::string& id, const std::string& type) {
    auto fighter = std::make_shared<VarnObject>();
    fighter->PutUtfString("fgh01", "goblin");
    fighter->PutUtfString("fgh02", type);
    fighter->PutUtfString("fgh03", id);
    fighter->PutUtfString("fgh04", "Goblin");
    fighter->PutInt("fgh06", 3);
    fighter->PutUtfString("fgh07", R"({"x":2,"y":1})");
    // Current health, kept different from the 400 in the stats below so that a mix-up between the
    // two would show.
    fighter->PutInt("fgh08", 350);
    fighter->PutInt("fgh11", 1);
    fighter->PutUtfString("stt", R"({"level":3,"health":400,"physicalAttack":20})");
    fighter->PutUtfString("fgh09", R"({"width":2,"height":1,"pivot":{"x":0,"y":0},
      "indexes":[{"x":0,"y":0},{"x":1,"y":0}]})");
    fighter->PutUtfString("fgh10", STRIKE);
    return fighter;
}

std::shared_ptr<VarnArray> ArrayOf(std::initializer_list<std::shared_ptr<VarnObject>> objects) {
    auto array = std::make_shared<VarnArray>();
    for (const auto& object : objects) array->AddVarnObject(object);
    return array;
}

// A complete answer that parses without error. Tests that need a broken one change a copy, so a
// failure can be traced to the one change.
VarnObject StateAnswer() {
    VarnObject state;
    state.PutUtfString("bt01", "b1");
    state.PutUtfString("instref", R"({"instanceType":"Solo","mongoID":"65a1"})");
    state.PutUtfString("instn01", "n4");
    state.PutUtfString("bts01", STRIKE);
    state.PutVarnArray("bts04", ArrayOf({Fighter("a1", "Ally")}));
    auto orders = std::make_shared<VarnArray>();
    // The position in the array decides whose order it is: first the player's abilities, then the
    // allies'. The second is empty but still has to be there.
    orders->AddByteArray({2, 0, 1});
    orders->AddByteArray({});
    state.PutVarnArray("bts05", orders);
    state.PutUtfString("bts07", R"([{"__serializedType":"BuffEffectData","buffType":"Stun","duration":2}])");
    auto character = std::make_shared<VarnObject>();
    auto slots = std::make_shared<VarnObject>();
    // The slot keys are numbered: "slot00" is read as the Head slot and "slot11" as OffHand.
    slots->PutUtfString("slot00", "helm");
    slots->PutUtfString("slot11", "shield");
    character->PutVarnObject("slots", slots);
    auto slotStats = std::make_shared<VarnObject>();
    slotStats->PutVarnObject("slot00", Stats(10, 4));
    character->PutVarnObject("slosta", slotStats);
    // Five billion does not fit in 32 bits, so this value shows that character stats are kept as
    // 64-bit numbers.
    character->PutLong("stt02", 5'000'000'000);
    character->PutLong("stt05", 7);
    state.PutVarnObject("bts08", character);
    return state;
}

TEST(BattleAnswer, ReadsTheContentWavesFightersAndBoard) {
    VarnObject content;
    content.PutUtfString("inst01", "crypt");
    content.PutUtfString("bt01", "b1");
    content.PutVarnArray("bt02", ArrayOf({}));
    auto waves = std::make_shared<VarnArray>();
    // Waves of different sizes, 3 and 2 enemies, so that NumEnemies must add up to 5 over all
    // waves.
    for (const auto& ids :
         {std::vector<std::string>{"e1", "e2", "e3"}, std::vector<std::string>{"e4", "e5"}}) {
        auto wave = std::make_shared<VarnObject>();
        auto enemies = std::make_shared<VarnArray>();
        for (const auto& id : ids) enemies->AddVarnObject(Fighter(id, "Fighter"));
        wave->PutVarnArray("btw01", enemies);
        waves->AddVarnObject(wave);
    }
    // Takes the place of the empty array stored under the same key above, as the two waves found
    // below confirm.
    content.PutVarnArray("bt02", waves);
    content.PutUtfString("bt03", R"({"width":5,"height":3})");
    content.PutUtfString("bt05", "crypt_bg");

    const auto record = BattleContentData::FromVarnObject(content);
    EXPECT_EQ(record->instanceID, "crypt");
    EXPECT_EQ(record->assetID, "crypt_bg");
    ASSERT_EQ(record->waves.size(), 2u);
    EXPECT_EQ(record->NumEnemies(), 5);
    ASSERT_TRUE(record->board);
    EXPECT_EQ(record->board->width, 5);
    EXPECT_EQ(record->board->height, 3);

    // The first enemy of the second wave is "e4", which holds only if waves and enemies keep the
    // order of the answer.
    const auto& enemy = *record->waves[1]->enemies[0];
    EXPECT_EQ(enemy.FighterID(), "e4");
    EXPECT_EQ(enemy.FighterType(), CachedFighterType::Fighter);
    EXPECT_EQ(enemy.Position(), (Index2{2, 1}));
    EXPECT_EQ(enemy.CurrentHealth(), 350);
    EXPECT_EQ(enemy.TotalHealth(), 400);  // From the stats, not from "fgh08".
    EXPECT_EQ(enemy.StartingCooldown(), 1);
    EXPECT_EQ(enemy.Shape()->indexes.size(), 2u);
    ASSERT_EQ(enemy.Abilities()->size(), 1u);
    const auto& strike = *enemy.Abilities()->front();
    EXPECT_EQ(strike.coolDown, 2);
    ASSERT_EQ(strike.abilityComponents.size(), 1u);
    // The component is held through a base pointer, so the cast checks that "__serializedType"
    // selected the concrete type. The targeting data and the effect are checked the same way.
    const auto* effects = dynamic_cast<const TargetedEffectsData*>(strike.abilityComponents[0].get());
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(dynamic_cast<const TeamTargetingData*>(effects->targetingData.get()), nullptr);
    ASSERT_EQ(effects->effects.size(), 1u);
    EXPECT_NE(dynamic_cast<const PhysicalDamageEffectData*>(effects->effects[0].get()), nullptr);

    VarnObject bare;
    // An empty wave list is enough for a valid record, but the key itself is required: without it
    // the read throws, as the refusal test shows. The board is optional and stays null.
    bare.PutVarnArray("bt02", ArrayOf({}));
    const auto empty = BattleContentData::FromVarnObject(bare);
    EXPECT_EQ(empty->NumEnemies(), 0);
    EXPECT_EQ(empty->board, nullptr);
}

TEST(BattleAnswer, ReadsTheStateDecksCharacterAndFormationBuffs) {
    const auto state = BattleStateData::FromVarnObject(StateAnswer());
    ASSERT_TRUE(state->instanceRef);
    // The reference arrives as JSON text, with the instance type given by name.
    EXPECT_EQ(*state->instanceRef, (InstanceRef(InstanceType::Solo, "65a1")));
    EXPECT_EQ(state->instanceNodeID, "n4");
    ASSERT_TRUE(state->playerAbilities);
    EXPECT_EQ(state->playerAbilities->front()->abilityID, "strike");
    ASSERT_EQ(state->allies->size(), 1u);
    EXPECT_EQ(state->allies->front()->FighterType(), CachedFighterType::Ally);
    EXPECT_EQ(state->playerAbilityOrder, (std::vector<std::uint8_t>{2, 0, 1}));
    // An empty byte array gives an order that is present and has no entries.
    EXPECT_EQ(state->allyAbilityOrder, std::vector<std::uint8_t>{});
    ASSERT_EQ(state->formationBuffs->size(), 1u);
    EXPECT_EQ(state->formationBuffs->front()->buffType, BuffType::Stun);

    const auto& character = *state->cachedCharacter;
    EXPECT_EQ(*character.EquipmentSlots()->GetEquipmentID(EquipmentSlotType::Head), "helm");
    EXPECT_EQ(*character.EquipmentSlots()->GetEquipmentID(EquipmentSlotType::OffHand), "shield");
    // The total comes from the equipment stats, where "slot00" adds 4 attack. The next line asks
    // for the same stat of the character and gets the separate value of five billion.
    EXPECT_EQ(character.EquipmentStats()->GetStatTotal(StatType::PhysicalAttack), 4);
    EXPECT_EQ(character.GetCharacterStatValue(StatType::PhysicalAttack), 5'000'000'000);
    EXPECT_EQ(character.GetCharacterStatValue(StatType::MagicDefense), 7);
    // No value was sent for this stat, and asking for it gives 0 instead of an error.
    EXPECT_EQ(character.GetCharacterStatValue(StatType::PhysicalDefense), 0);
}

TEST(BattleAnswer, AFighterWithoutOptionalKeysKeepsItsDefaults) {
    VarnObject bare;
    bare.PutUtfString("fgh02", "2");  // A number in the text names the kind too.
    const auto fighter = CachedFighterData::FromVarnObject(bare);
    EXPECT_EQ(fighter->FighterType(), CachedFighterType::Ally);
    EXPECT_EQ(fighter->DisplayName(), std::nullopt);
    EXPECT_EQ(fighter->Level(), 0);
    EXPECT_EQ(fighter->Position(), (Index2{0, 0}));
    EXPECT_TRUE(fighter->Shape()->indexes.empty());
    // Defaults differ by field: the shape is an object without cells that can be used directly,
    // while the abilities are null and have to be checked before use.
    EXPECT_EQ(fighter->Abilities(), nullptr);
    // Stats that were not sent do not stop the fighter from being read. The error comes later,
    // when a value that depends on them is asked for.
    EXPECT_THROW(fighter->TotalHealth(), engine::NullReferenceError);
}

TEST(BattleAnswer, RefusesAnswersThatLackWhatABattleNeeds) {
    // The kind has to match a known name exactly: an empty text, "ally" in lower case and an
    // unknown name are all refused.
    for (const char* type : {"", "ally", "Dragon"}) {
        VarnObject fighter;
        fighter.PutUtfString("fgh02", type);
        EXPECT_THROW(CachedFighterData::FromVarnObject(fighter), std::invalid_argument) << type;
    }
    EXPECT_THROW(CachedFighterData::FromVarnObject(VarnObject()), std::invalid_argument);
    EXPECT_THROW(BattleContentData::FromVarnObject(VarnObject()), engine::NullReferenceError);

    // Each of these keys is required. The loop copies the full answer entry by entry and leaves
    // out one key, so that its absence is the sole difference.
    for (const char* key : {"bts04", "bts05", "bts07", "bts08"}) {
        const VarnObject full = StateAnswer();
        VarnObject state;
        for (const auto& entry : full.Entries())
            if (entry.key != key) state.Put(entry.key, entry.value);
        EXPECT_THROW(BattleStateData::FromVarnObject(state), engine::NullReferenceError) << key;
    }
    VarnObject oneOrder = StateAnswer();
    auto orders = std::make_shared<VarnArray>();
    // With one order in the array the allies' order is absent, which is refused, unlike the empty
    // order in the full answer.
    orders->AddByteArray({0});
    oneOrder.PutVarnArray("bts05", orders);
    EXPECT_THROW(BattleStateData::FromVarnObject(oneOrder), engine::NullReferenceError);

    VarnObject badJson = StateAnswer();
    // Broken JSON inside a string value surfaces as JsonError, so callers can tell it from an
    // absent key.
    badJson.PutUtfString("bts01", "[{");
    EXPECT_THROW(BattleStateData::FromVarnObject(badJson), JsonError);
}

using BattleRecordJson = testing::DataTest;

// Two enumerations are written in two ways: buffType as the name "Stun", teamTarget as the number
// 1 for Opponent.
TEST_F(BattleRecordJson, WritesTagsFirstAndEnumerationsByNameButTeamTargetsAsNumbers) {
    auto buff = std::make_shared<BuffEffectData>();
    buff->buffType = BuffType::Stun;
    auto team = std::make_shared<TeamTargetingData>();
    team->teamTarget = TeamTargetType::Opponent;
    TargetedEffectsData component;
    component.targetingData = team;
    component.effects = {buff};

    const std::string json = JsonUtilFacade::WriteToJson(component);
    // The opening brace is part of the searched text, which proves that the tag is the first
    // member of its object.
    EXPECT_NE(json.find(R"({"__serializedType":"TeamTargetingData")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("teamTarget":1)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"({"__serializedType":"BuffEffectData")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("buffType":"Stun")"), std::string::npos) << json;

    // Reading the text back must restore the concrete effect type behind the base pointer, and the
    // buff type from its name.
    const auto back = JsonUtilFacade::ReadFromJson<TargetedEffectsData>(json);
    ASSERT_EQ(back.effects.size(), 1u);
    const auto* readBuff = dynamic_cast<const BuffEffectData*>(back.effects[0].get());
    ASSERT_NE(readBuff, nullptr);
    EXPECT_EQ(readBuff->buffType, BuffType::Stun);
}

}  // namespace
}  // namespace corvel
