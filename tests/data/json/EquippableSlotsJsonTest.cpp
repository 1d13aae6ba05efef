/*
 * Checks how EquippableSlots is written to and read from JSON, both as a root value and as a
 * member of a larger record. Holder supplies that second case: its Describe names the one field
 * through which the reader reaches the slots. The tests cover the written text, empty input and
 * rejected input.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/battle/Stats.h"
#include "foundation/json/JsonError.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {
namespace {

// The key passed to Describe is the one the JSON must use, so it has to match the texts in the
// tests below.
struct Holder {
    EquippableSlots equipmentSlots;
    void Describe(engine::Fields& fields) { fields("equipmentSlots", equipmentSlots); }
};

class EquippableSlotsJsonTest : public testing::DataTest {};

TEST_F(EquippableSlotsJsonTest, IsTheBareMapFromSlotNameToEquipmentID) {
    EquippableSlots slots;
    slots.SetEquipmentID(EquipmentSlotType::Head, "12");
    slots.SetEquipmentID(EquipmentSlotType::MainHand, "40");
    const auto json = JsonUtilFacade::WriteToJson(slots);
    EXPECT_EQ(json, R"({"Head":"12","MainHand":"40"})");
    EXPECT_EQ(JsonUtilFacade::ReadFromJson<EquippableSlots>(json), slots);
    EXPECT_EQ(JsonUtilFacade::WriteToJson(EquippableSlots()), "{}");
}

TEST_F(EquippableSlotsJsonTest, NullOrAnEmptyObjectReadsAsEmptySlots) {
    Holder holder;
    // The Ring entry is set beforehand so that null has something to clear. With an empty holder
    // the test would also pass if null were ignored.
    holder.equipmentSlots.SetEquipmentID(EquipmentSlotType::Ring, "7");
    JsonUtilFacade::ReadJsonInto(R"({"equipmentSlots": null})", holder);
    EXPECT_EQ(holder.equipmentSlots, EquippableSlots());
    EXPECT_EQ(JsonUtilFacade::ReadFromJson<Holder>(R"({"equipmentSlots": {}})").equipmentSlots,
              EquippableSlots());
}

TEST_F(EquippableSlotsJsonTest, AnUnknownSlotOrANonObjectIsAReaderError) {
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Holder>(R"({"equipmentSlots": {"Tail": "1"}})"), JsonError);
    // The array holds a valid slot name, so it is the shape that is refused and not the name.
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Holder>(R"({"equipmentSlots": ["Head"]})"), JsonError);
}

}  // namespace
}  // namespace corvel
