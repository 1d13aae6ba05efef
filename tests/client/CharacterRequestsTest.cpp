#include <gtest/gtest.h>

#include "client/requests/CharacterRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "support/InProcessStandIn.h"

namespace corvel::testing {
namespace {

class CustomizeCharacter : public ::testing::Test {
protected:
    /// Sends the request to the stand-in and steps frames until it is answered; the error code, or 0.
    std::int16_t Send(const std::shared_ptr<CustomizeCharacterRequest>& request) {
        bool answered = false;
        std::int16_t code = 0;
        auto token = std::make_shared<int>();
        request->OnAnyResponse.Add(token, [&answered] { answered = true; });
        // Both handlers write to locals of this call by reference, so they must not run after it
        // returns. The code stays 0 unless OnError is raised.
        request->OnError.Add(
            token, [&code](std::int16_t error, const std::optional<std::string>&) { code = error; });
        Server::Instance()->SendRequest(request);
        // Giving up is recorded as a failure but does not end the call, which then still returns
        // 0. A result of 0 therefore means success only together with this expectation.
        EXPECT_TRUE(session.RunUntil([&] { return answered; })) << "char_custom was never answered";
        return code;
    }

    StandInSession session{nullptr};
};

TEST_F(CustomizeCharacter, SendsTheNameThenThePronounAsQuotedJsonThenTheLook) {
    const auto payload = CustomizeCharacterRequest::AssembleRequestPayloadVarn(
        "Rowan", Pronoun::They, AppearanceData(Gender::Female, 1, 2, 3, 4));
    EXPECT_EQ(payload->GetKeys(), (std::vector<std::string>{"char03", "char05", "char02"}));
    EXPECT_EQ(payload->GetUtfString("char03"), "Rowan");
    // The pronoun is stored as JSON, so its text includes the quotes, while the name above is a
    // plain string.
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(*payload, "char05"), "\"They\"");
    // The four numbers differ, so two swapped look fields would show up here.
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(*payload, "char02"),
              R"({"gender":"Female","skinID":1,"headID":2,"hairColorID":3,"hairID":4})");
}

TEST_F(CustomizeCharacter, TheServerKeepsTheChosenHeroAndTheAnswerReplacesThePlayersCharacter) {
    const AppearanceData look(Gender::Male, 10, 4, 11, 0);
    auto request = std::make_shared<CustomizeCharacterRequest>("Brisk42", Pronoun::She, look);
    int customized = 0;
    request->OnCustomizeAppearance.Add(request, [&customized] { ++customized; });
    ASSERT_EQ(Send(request), 0);
    EXPECT_EQ(customized, 1);
    const auto& character = Corvel2::Instance().character();
    EXPECT_EQ(character.Name, "Brisk42");
    EXPECT_EQ(character.Pronoun, Pronoun::She);
    EXPECT_EQ(character.Appearance, look);
}

TEST_F(CustomizeCharacter, ANameOrPronounThatTheWindowWouldRefuseIsRefusedByTheServerToo) {
    // A copy, so the check after the loop still compares with the name from before the refused
    // requests.
    const auto name = Corvel2::Instance().character().Name;
    const struct {
        const char* name;
        Pronoun pronoun;
    } cases[] = {{"A!", Pronoun::They}, {"Ab", Pronoun::He}, {"Rowan", Pronoun::None}};
    for (const auto& c : cases) {
        auto request = std::make_shared<CustomizeCharacterRequest>(
            c.name, c.pronoun, AppearanceData(Gender::Neutral, 0, 0, 0, 0));
        EXPECT_EQ(Send(request), 1) << c.name;
    }
    EXPECT_EQ(Corvel2::Instance().character().Name, name);
}

}  // namespace
}  // namespace corvel::testing
