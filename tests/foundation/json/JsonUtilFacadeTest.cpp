#include "foundation/json/JsonUtilFacade.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JsonTypeNameLookup.h"
#include "foundation/json/JsonValue.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"
#include "foundation/util/TimeUtil.h"

namespace corvel {
namespace {

using engine::Fields;

CORVEL_ENUM(Rank, std::int32_t, Recruit, Officer = 5, Leader)
CORVEL_ENUM(Tier, std::int8_t, Low, High)
CORVEL_ENUM(Pronoun, std::int32_t, None, He, She, They)
CORVEL_ENUM(Status, std::int32_t, Offline, Online, Mod)

struct Progress {
    virtual ~Progress() = default;
    virtual void Describe(Fields& fields) = 0;
};

struct CountProgress : Progress {
    int count = 3;
    void Describe(Fields& fields) override { fields("count", count); }
};

struct DoneProgress : Progress {
    bool done = false;
    std::vector<std::shared_ptr<Progress>> parts;
    void Describe(Fields& fields) override {
        fields("done", done);
        fields("parts", parts);
    }
};

// Registered under no tag, to show what writing it does.
struct StrayProgress : Progress {
    void Describe(Fields&) override {}
};

struct Reward {
    virtual ~Reward() = default;
    virtual void Describe(Fields&) {}
};

struct GoldReward : Reward {};

}  // namespace

template <>
struct engine::PolymorphicTags<Progress> : JsonTagged<Progress> {};
template <>
struct engine::PolymorphicTags<Reward> : JsonTagged<Reward> {};

namespace {

struct Quest {
    std::string id = "start";
    float weight = 0.8f;
    double ratio = 1.5;
    std::int8_t small = 0;
    std::optional<std::string> note;
    Rank rank = Rank::Recruit;
    Tier tier = Tier::Low;
    std::vector<std::shared_ptr<Progress>> steps;
    OrderedMap<Rank, int> perRank;
    std::optional<DateTime> due;

    void Describe(Fields& fields) {
        fields("id", id);
        fields("weight", weight);
        fields("ratio", ratio);
        fields("small", small);
        fields("note", note);
        fields("rank", rank);
        fields("tier", tier);
        fields("steps", steps);
        fields("perRank", perRank);
        fields("due", due);
    }
};

void RegisterTestTypes() {
    JsonTypeNameLookup::AddJsonTypeInfo<CountProgress, Progress>("CountProgressData");
    JsonTypeNameLookup::AddJsonTypeInfo<DoneProgress, Progress>("BooleanProgressData");
    JsonTypeNameLookup::AddJsonTypeInfo<GoldReward, Reward>("GoldReward");
    JsonUtilFacade::SetEnumForm<Rank>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<Pronoun>(JsonEnumForm::NameOrZero);
    JsonUtilFacade::SetEnumForm<Status>(JsonEnumForm::ItemNameObject);
}

class JsonFacade : public testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST_F(JsonFacade, WritesMembersInOrderWithShortNumbersNullsAndTagsFirst) {
    Quest quest;
    quest.rank = Rank::Officer;
    quest.steps.push_back(std::make_shared<CountProgress>());
    quest.steps.push_back(nullptr);
    quest.perRank[Rank::Leader] = 2;
    quest.perRank[Rank::Recruit] = 1;
    quest.due = TimeUtil::UnixTimeStampToDateTime(1500);
    EXPECT_EQ(JsonUtilFacade::WriteToJson(quest),
              R"({"id":"start","weight":0.8,"ratio":1.5,"small":0,"note":null,"rank":"Officer","tier":0,)"
              R"("steps":[{"__serializedType":"CountProgressData","count":3},null],)"
              R"("perRank":{"Leader":2,"Recruit":1},"due":1500})");
}

}  // namespace
}  // namespace corvel
