/*
 * Takes one typed command constant through both directions: arguments go out under the listed
 * keys, and a list in the answer comes back as Pin objects through OnAnswer. No server or
 * transport takes part, since HandleResponse is called directly with a hand-made answer. A second
 * request gets an error answer and shares the counters of the first, so the totals at the end
 * cover both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/requests/Command.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "foundation/binary/VarnDataWrapper.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel {
namespace {

struct Pin {
    std::string title;
    std::int32_t pins = 0;
    void Describe(engine::Fields& fields) {
        fields("title", title);
        fields.Optional("pins", pins);
    }
};

// The first type is what the answer is read into. The other four pair by position with the four
// keys, so types and keys must stay in the same order.
inline constexpr Command<std::vector<Pin>, std::string, std::int32_t, std::int64_t, bool> LIST_PINS{
    "pin_lst", {"town", "page", "since", "all"}, "pins"};

TEST(Commands, PutEachParameterUnderItsKeyAndRaiseTheListUnderTheAnswersKey) {
    engine::Application app(engine::Application::Options{{}, 1, true});
    // 5,000,000,000 does not fit in 32 bits, so a value narrowed on its way to "since" would come
    // back changed.
    auto request = LIST_PINS.Request("burdens_rest", 2, 5'000'000'000, true);
    EXPECT_EQ(request->Command(), "pin_lst");
    const auto& sent = request->RequestParameters();
    EXPECT_EQ(sent.GetUtfString("town"), "burdens_rest");
    EXPECT_EQ(sent.GetInt("page"), 2);
    EXPECT_EQ(sent.GetLong("since"), 5'000'000'000);
    EXPECT_TRUE(sent.GetBool("all"));

    std::vector<std::string> heard;
    int errors = 0;
    request->OnAnswer.Add([&](const std::vector<Pin>& answer) {
        for (const auto& pin : answer) heard.push_back(pin.title + ":" + std::to_string(pin.pins));
    });
    request->OnError.Add([&](std::int16_t, const ClientRequestWithResponseHandler::Reason&) { ++errors; });
    VarnObject answer;
    VarnObjectExtensions::PutSerializedObject(answer, "pins", std::vector<Pin>{{"Wolves", 3}, {"Market", 0}});
    request->HandleResponse(answer);
    EXPECT_EQ(heard, (std::vector<std::string>{"Wolves:3", "Market:0"}));
    EXPECT_EQ(errors, 0);

    auto refused = LIST_PINS.Request("burdens_rest", 1, 0, false);
    refused->OnAnswer.Add([&](const std::vector<Pin>&) { heard.push_back("answer"); });
    refused->OnError.Add([&](std::int16_t, const ClientRequestWithResponseHandler::Reason&) { ++errors; });
    VarnObject error;
    error.PutObj("err01", std::int16_t{3}, VarnDataType::Short);
    refused->HandleResponse(error);
    EXPECT_EQ(errors, 1) << "a refusal is no answer";
    // Still the two pins of the first request: the refusal added nothing.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace corvel
