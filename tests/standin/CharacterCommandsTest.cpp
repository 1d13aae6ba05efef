#include <gtest/gtest.h>

#include "GameClient.h"
#include "SampleStandIn.h"
#include "StandIn.h"
#include "game/Player.h"

namespace corvel::standin {
namespace {

using testing::GameAnswer;
using testing::GameClient;

constexpr std::int64_t NOON = 1798804800000;
// Serves both as the look that is sent and as the one expected back, so each part must be a value
// the server accepts.
constexpr std::string_view LOOK = R"({"gender":"Female","skinID":4,"headID":1,"hairColorID":7,"hairID":8})";

/// "char_custom" as the client writes it: the name, the pronoun as JSON text, the look as JSON.
VarnObject Customize(const std::string& name, std::string_view pronoun, std::string_view look = LOOK) {
    VarnObject parameters;
    parameters.PutUtfString("char03", name);
    VarnObjectExtensions::PutJsonText(parameters, "char05", std::string(pronoun));
    VarnObjectExtensions::PutJsonText(parameters, "char02", std::string(look));
    return parameters;
}

class CharacterServer : public ::testing::Test {
protected:
    // ASSERT macros return from the function, which a constructor does not allow, so a failed
    // log-in is recorded with EXPECT. The members below are already built when this runs.
    CharacterServer() { EXPECT_EQ(client.Login("device-hero").status, 200); }

    /// The hero as the device reads it after logging in again.
    boost::json::object HeroAfterNewLogIn() {
        EXPECT_EQ(client.Login("device-hero").status, 200);
        return client.Send("profile").Json("char").as_object();
    }

    testing::TemporaryFolder folder{"character"};
    std::unique_ptr<StandIn> standIn =
        std::make_unique<StandIn>(testing::SampleStandInOptions(folder.path, [] { return NOON; }));
    GameClient client{[this](const HttpRequest& request) { return standIn->Handle(request); }};
};

TEST_F(CharacterServer, AGoodNameAPronounAndALookAreAnsweredAndKeptAfterANewLogIn) {
    const auto answer = client.Send("char_custom", Customize("Rowan7", R"("She")"));
    ASSERT_FALSE(answer.IsError()) << answer.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(answer.Json("char").at("name"), "Rowan7");

    const auto hero = HeroAfterNewLogIn();
    EXPECT_EQ(hero.at("name"), "Rowan7");
    EXPECT_EQ(hero.at("pronoun"), "She");
    // Both sides are parsed JSON, so the order of the keys does not matter.
    EXPECT_EQ(hero.at("appearance"), boost::json::parse(LOOK));
    EXPECT_EQ(hero.at("level"), 1) << "the rest of the hero is kept";
}

TEST_F(CharacterServer, RefusesWhatTheClientWouldRefuseAndChangesNothing) {
    const auto before = HeroAfterNewLogIn();
    // The cases fix the order of the checks too. "A!" breaks two rules but is told about its
    // length, so length comes before characters; "Ab!" is long enough and gets the other text. The
    // empty name has a reason of its own, 21 letters are one over the limit, and "OldBLIGHTER"
    // shows that a banned word is found inside a name whatever its case.
    const struct {
        std::string name;
        std::string_view pronoun;
        std::string_view look;
        std::string_view reason;
    } cases[] = {
        {"A!", R"("She")", LOOK, "Name cannot be shorter than 3 characters."},
        {"Ab", R"("She")", LOOK, "Name cannot be shorter than 3 characters."},
        {"Ab!", R"("She")", LOOK, "Name can only contain letters and numbers."},
        {"Row an", R"("He")", LOOK, "Name can only contain letters and numbers."},
        {"", R"("She")", LOOK, "You need to enter a name."},
        {std::string(21, 'a'), R"("They")", LOOK, "Name cannot be longer than 20 characters."},
        {"OldBLIGHTER", R"("They")", LOOK, "Invalid name entered."},
        {"Rowan", R"("None")", LOOK, "Select a pronoun."},
        {"Rowan", "0", LOOK, "Select a pronoun."},
        {"Rowan", R"("Xe")", LOOK, "Select a pronoun."},
        {"Rowan", R"("She")", R"({"gender":"None","skinID":0,"headID":0,"hairColorID":0,"hairID":0})",
         "Select a body type."},
        {"Rowan", R"("She")", R"({"gender":"Male","skinID":0,"headID":5,"hairColorID":0,"hairID":0})",
         "The appearance's headID is not one."},
    };
    for (const auto& c : cases) {
        const auto answer = client.Send("char_custom", Customize(c.name, c.pronoun, c.look));
        ASSERT_TRUE(answer.IsError()) << c.name << " " << c.pronoun;
        EXPECT_EQ(answer.ErrorCode(), ErrorCodes::BAD_REQUEST) << c.name;
        EXPECT_EQ(answer.payload->GetUtfString("err02"), c.reason) << c.name << " " << c.pronoun;
    }
    // Compared once after all the cases: a single refusal that saved part of its input would show
    // here.
    EXPECT_EQ(HeroAfterNewLogIn(), before);

    // The pronoun may also come as a number: 3 is read as They, while the 0 above counts as none
    // chosen.
    const auto allowed = client.Send("char_custom", Customize("ScunnerScunthorpe", "3"));
    ASSERT_FALSE(allowed.IsError()) << "an allowed word outweighs the banned one inside it";
    EXPECT_EQ(HeroAfterNewLogIn().at("pronoun"), "They");
}

}  // namespace
}  // namespace corvel::standin

namespace corvel::standin {
namespace {

/// "e_profile" for the character of that id.
testing::GameAnswer ProfileOf(testing::GameClient& client, const std::string& charID) {
    VarnObject parameters;
    parameters.PutUtfString("char01", charID);
    return client.Send("e_profile", parameters);
}

TEST_F(CharacterServer, AnotherPlayersProfileShowsTheSavedHeroAndTheGuildOnlyOfAMember) {
    // Another device on the same server makes a second player, with a character id of its own in
    // other.id.
    GameClient other{[this](const HttpRequest& request) { return standIn->Handle(request); }};
    ASSERT_EQ(other.Login("device-other").status, 200);
    ASSERT_FALSE(other.Send("char_custom", Customize("Brann", R"("He")")).IsError());

    auto profile = ProfileOf(client, other.id);
    ASSERT_FALSE(profile.IsError()) << profile.payload->GetUtfString("err02").value_or("");
    auto shown = profile.Json("char").as_object();
    EXPECT_EQ(shown.at("name"), "Brann");
    EXPECT_EQ(shown.at("level"), 1);
    EXPECT_EQ(shown.at("appearance"), boost::json::parse(LOOK));
    for (const auto* key : {"equipmentSlots", "stats"}) EXPECT_TRUE(shown.contains(key)) << key;
    EXPECT_FALSE(shown.contains("guildData")) << "no guild, no guild block";
    EXPECT_FALSE(shown.contains("userID")) << "only what a profile shows goes to another player";

    // Founding a guild makes this player a member. The profile is then asked for again, so the
    // guild block can be compared before and after.
    VarnObject found;
    found.PutUtfString("guildname", "Hollowmere");
    ASSERT_FALSE(other.Send("guild_crt", found).IsError());
    shown = ProfileOf(client, other.id).Json("char").as_object();
    // The whole block is compared, so a guild detail beyond the name would fail the test.
    EXPECT_EQ(shown.at("guildData"), boost::json::parse(R"({"name":"Hollowmere"})"));

    // A sample guild's member plays nowhere: the sample's name and level, a new player's look, the guild.
    shown = ProfileOf(client, "npc_maren").Json("char").as_object();
    EXPECT_EQ(shown.at("name"), "Maren");
    EXPECT_EQ(shown.at("level"), 24);
    EXPECT_TRUE(shown.contains("appearance"));
    EXPECT_EQ(shown.at("guildData"), boost::json::parse(R"({"name":"Lanternwatch"})"));

    const auto unknown = ProfileOf(client, "nobody");
    // Stops here if the profile was found after all, since the error code is only worth reading on
    // a refusal.
    ASSERT_TRUE(unknown.IsError());
    EXPECT_EQ(unknown.ErrorCode(), ErrorCodes::NOT_FOUND);
}

}  // namespace
}  // namespace corvel::standin
