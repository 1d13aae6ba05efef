/*
 * Checks how fault rules are read and what they do to requests that pass through FaultInjection.
 * Each request goes to Apply together with a callback that stands for the real handler, so the
 * returned answer, and in one test a count of calls, tells whether the fault struck before or
 * after serving. Rules pick out a POST by the command inside its binary body and a GET by its
 * path.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "faults/FaultInjection.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/util/Base64.h"

namespace corvel::standin {
namespace {

// Every command built here has the same target, so a rule can only tell them apart by the "c"
// string in the body. The payload is left empty and no token is sent, as the callbacks in these
// tests don't look at the request.
HttpRequest Command(std::string command) {
    VarnObject body;
    body.PutUtfString("c", std::move(command));
    body.PutVarnObject("p", std::make_shared<VarnObject>());
    const auto bytes = body.ToBinary();
    HttpRequest request{"POST", "/game/client", {}, {}, {}};
    request.body.assign(bytes.Bytes().begin(), bytes.Bytes().end());
    return request;
}

HttpRequest Get(std::string path) {
    return HttpRequest{"GET", std::move(path), {}, {}, {}};
}

TEST(FaultRule, ReadsEachKindAndRefusesWhatItCannotRead) {
    const struct {
        const char* text;
        FaultKind kind;
        int code;
        bool once;
    } good[] = {
        {"btl_st: drop, once", FaultKind::Drop, 0, true},
        {" profile :garble", FaultKind::Garble, 0, false},
        {"inv_getlist: error 4, once", FaultKind::Error, 4, true},
        {"/game/login: status 503", FaultKind::Status, 503, false},
    };
    for (const auto& row : good) {
        const auto rule = FaultRule::Parse(row.text);
        EXPECT_EQ(rule.kind, row.kind) << row.text;
        EXPECT_EQ(rule.code, row.code) << row.text;
        EXPECT_EQ(rule.once, row.once) << row.text;
        // Comparing a rule's text with its text after a second parse shows that ToString writes a
        // form Parse can read, whatever the spacing of the input, as in " profile :garble".
        EXPECT_EQ(FaultRule::Parse(rule.ToString()).ToString(), rule.ToString()) << row.text;
    }
    // These rows cover a missing name, an unknown kind, a missing or non-numeric code, an unknown
    // suffix and codes out of range: 42 is too short for an HTTP status, and 99999 doesn't fit the
    // 16-bit err01.
    for (const char* bad : {"drop", ": drop", "btl_st: explode", "btl_st: error", "btl_st: error x",
                            "btl_st: status 42", "btl_st: drop, twice", "btl_st: error 99999"})
        EXPECT_THROW(FaultRule::Parse(bad), std::invalid_argument) << bad;
}

TEST(FaultInjection, BreaksOnlyTheNamedRequestAndAOnceRuleOnlyOnce) {
    FaultInjection faults;
    int served = 0;
    const auto serve = [&](const HttpRequest&) {
        ++served;
        return HttpAnswer::Json(R"({"data":"AAAAAAAAAAAAAAAA"})");
    };
    faults.Add("profile: drop, once");
    faults.Add("/content/AssetBundles/*: status 502");

    EXPECT_EQ(faults.Apply(Command("inv_getlist"), serve).status, 200);
    EXPECT_TRUE(faults.Apply(Command("profile"), serve).unanswered);
    EXPECT_EQ(served, 2) << "a dropped answer's request is still served";
    EXPECT_FALSE(faults.Apply(Command("profile"), serve).unanswered);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(faults.Apply(Get("/content/AssetBundles/1/town"), serve).status, 502);
    EXPECT_EQ(served, 3) << "a refused request is not served";
    // Seen lists requests in order of arrival, faulted or not.
    EXPECT_EQ(faults.Seen(),
              (std::vector<std::string>{"inv_getlist", "profile", "profile", "/content/AssetBundles/1/town",
                                        "/content/AssetBundles/1/town"}));
    EXPECT_EQ(faults.Fired().front(), "profile: drop, once");
}

TEST(FaultInjection, AGarbledAnswerKeepsItsLengthAndHeadAndAnErrorIsTheGamesOwnForACommand) {
    FaultInjection faults;
    const std::string answer = R"({"data":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})";
    const auto serve = [&](const HttpRequest&) { return HttpAnswer::Json(answer); };
    faults.Add("profile: garble, once");
    const auto garbled = faults.Apply(Command("profile"), serve).body;
    ASSERT_EQ(garbled.size(), answer.size());
    EXPECT_EQ(garbled.substr(0, answer.size() / 2), answer.substr(0, answer.size() / 2));
    EXPECT_NE(garbled, answer);

    // The garble rule was spent by the first request, so this second rule for the same name is the
    // one that applies.
    faults.Add("profile: error 4, once");
    const auto refused = faults.Apply(Command("profile"), serve);
    ASSERT_EQ(refused.status, 200);
    const auto data = boost::json::parse(refused.body).as_object().at("data").as_string();
    const auto bytes = Base64::Decode(std::string_view(data.data(), data.size()));
    ASSERT_TRUE(bytes);
    const auto envelope = VarnObject::FromByteArray(std::span<const std::uint8_t>(*bytes));
    EXPECT_EQ(envelope.GetUtfString("c"), "profile");
    EXPECT_EQ(envelope.GetVarnObject("p")->GetShort("err01"), 4);

    faults.Add("/server-config: error 4, once");
    EXPECT_EQ(faults.Apply(Get("/server-config"), serve).status, 500) << "4 is no HTTP status";
}

}  // namespace
}  // namespace corvel::standin
