#include <gtest/gtest.h>

#include "foundation/binary/ObjectDumpFormatter.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {
namespace {

TEST(ObjectDumpFormatter, LaysOutAnObjectWithALineAndTabsPerLevel) {
    VarnObject single;
    single.PutInt("n", 7);
    EXPECT_EQ(single.ToString(), "\n\t(Int) n: 7\n");

    auto inner = std::make_shared<VarnObject>();
    inner->PutInt("x", 1);
    auto list = std::make_shared<VarnArray>();
    list->AddObject(true, VarnDataType::Bool);
    list->Add(VarnDataWrapper());
    list->AddVarnObject(inner);
    auto other = std::make_shared<VarnObject>();
    other->PutUtfString("s", "q");

    VarnObject object;
    object.PutInt("n", 7);
    object.PutVarnArray("l", list);
    object.PutVarnObject("o", other);
    object.PutObj("e", std::vector<std::int32_t>{1, -1}, VarnDataType::IntArray);
    object.PutObj("f", std::vector<bool>{true, false}, VarnDataType::BoolArray);
    object.PutFloat("h", 1.5f);
    object.Put("z", VarnDataWrapper());

    // A nested array is laid out by the object around it; a nested object brings its own layout.
    EXPECT_EQ(object.ToString(),
              "\n\t(Int) n: 7"
              "\n\t(VarnArray) l: \n\t\t(Bool) True\n\t\t(Null) NULL\n\t\t(VarnObject) \n\t(Int) x: 1\n\n\t"
              "\n\t(VarnObject) o: \n\t(UtfString) s: q\n"
              "\n\t(IntArray) e: [1,-1]"
              "\n\t(BoolArray) f: [True,False]"
              "\n\t(Float) h: 1.5"
              "\n\t(Null) z: \n");
    EXPECT_EQ(list->ToString(), "{(Bool) True;(Null) NULL;(VarnObject) \n\t(Int) x: 1\n}");
    EXPECT_EQ(VarnArray().ToString(), "{}");
    EXPECT_EQ(VarnObject().ToString(), "\n\t\n");
}

TEST(ObjectDumpFormatter, CopiesBracesAndDividersInsideTextsAsTheyAre) {
    auto list = std::make_shared<VarnArray>();
    list->AddObject(std::string("}}"), VarnDataType::UtfString);
    VarnObject object;
    object.PutUtfString("chat", "a}b{;c}");
    object.PutUtfStringArray("names", {"{", "}"});
    object.PutVarnArray("l", list);
    EXPECT_EQ(object.ToString(),
              "\n\t(UtfString) chat: a}b{;c}\n\t(UtfStringArray) names: [{,}]\n\t(VarnArray) l: "
              "\n\t\t(UtfString) }}\n\t\n");
}

TEST(ObjectDumpFormatter, FillsAndTabs) {
    EXPECT_EQ(ObjectDumpFormatter::StrFill('-', 3), "---");
    EXPECT_EQ(ObjectDumpFormatter::StrFill('-', 0), "");
    EXPECT_EQ(ObjectDumpFormatter::StrFill('-', -2), "");
    EXPECT_EQ(ObjectDumpFormatter::GetFormatTabs(2), "\t\t");
}

}  // namespace
}  // namespace corvel
