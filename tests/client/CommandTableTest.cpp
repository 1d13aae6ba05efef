/*
 * Exercises the path from a server answer to game state: the response table that maps command
 * names to handlers, the start bundle it unpacks, and the connection flow that fetches an address,
 * logs in and requests that bundle. Table tests hand objects straight to OnServerResponse and
 * watch the events and the Corvel2 state. Connection tests go through the fake transport, where
 * each stage has to be answered and then given frames before the next request appears. The last
 * tests cover the server clock and the stored login.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ClientFixture.h"
#include "client/platform/LoginConfig.h"
#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerConnectionFlow.h"
#include "client/server/ServerResponseHandler.h"
#include "client/time/TimeSyncTimer.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemContentRecords.h"
#include "data/time/ServerTime.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/TimeUtil.h"

namespace corvel::testing {
namespace {

// Builds a content part with one element for each codex entry. The hash is derived from the
// entry's ID, so a test can tell that the right element reached the right entry.
std::shared_ptr<VarnObject> Content() {
    auto entries = std::make_shared<VarnArray>();
    for (const auto* entry : Codex::GetCodexEntries()) {
        auto element = std::make_shared<VarnObject>();
        element->PutUtfString("js01", entry->ClientID());
        element->PutUtfString("js02", "{}");
        element->PutUtfString("js03", "hash-" + entry->ClientID());
        entries->AddVarnObject(std::move(element));
    }
    auto content = std::make_shared<VarnObject>();
    content->PutVarnArray("js00", std::move(entries));
    return content;
}

// The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes. The
// level is fixed at 4, which tests rely on.
std::shared_ptr<VarnObject> Profile(std::string name) {
    auto profile = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*profile, "char", R"({"name":")" + name + R"(","level":4})");
    return profile;
}

// An answer that holds nothing but an error code, so handlers receive it without a reason. The
// code is stored explicitly as a Short.
std::shared_ptr<VarnObject> Error(std::int16_t code) {
    auto answer = std::make_shared<VarnObject>();
    answer->PutObj("err01", code, VarnDataType::Short);
    return answer;
}

using CommandTable = ClientTest;

TEST_F(CommandTable, TheStartBundleUnpacksPriorityPartsFirstAndSkipsWhatItDoesNotKnow) {
    auto* table = Server::Response();
    std::vector<std::string> seen;
    table->OnGetContent.Add([&seen] { seen.push_back("content"); });
    table->OnGetProfileError.Add([&seen](std::int16_t code, const ServerResponseHandler::Reason& reason) {
        seen.push_back("profile error " + std::to_string(code) + (reason ? " with reason" : ""));
    });
    table->OnGetQuests.Add([&seen](const std::vector<QuestStateData>&) { seen.push_back("quests"); });
    table->OnStartup.Add([&seen] { seen.push_back("started"); });
    auto bundle = std::make_shared<VarnObject>();
    bundle->PutVarnObject("unknown_part", std::make_shared<VarnObject>());
    bundle->PutUtfString("not_an_object", "x");
    // The parts go in with quests first and content last, the reverse of the order expected below,
    // so the result cannot come from simply walking the bundle as it was filled.
    bundle->PutVarnObject("get_quests", Payload("queststates", "[]"));
    bundle->PutVarnObject("profile", Error(7));
    bundle->PutVarnObject("content", Content());
    table->OnServerResponse("start", bundle);
    // The failed profile is reported in its turn and does not keep the quests or the start from
    // following. The unknown part and the plain text leave no trace.
    EXPECT_EQ(seen, (std::vector<std::string>{"content", "profile error 7", "quests", "started"}));
    EXPECT_EQ(Codex::FindEntry(Codex::GetCodexEntries()[0]->ClientID())->DataHash(),
              "hash-" + Codex::GetCodexEntries()[0]->ClientID());
}

TEST_F(CommandTable, ABundleWithoutContentFailsInsteadOfStartingAnEmptyGame) {
    auto* table = Server::Response();
    std::vector<std::string> failures;
    int started = 0;
    table->OnStartupFailed.Add([&failures](const std::string& reason) { failures.push_back(reason); });
    table->OnStartup.Add([&started] { ++started; });
    auto withoutContent = std::make_shared<VarnObject>();
    withoutContent->PutVarnObject("profile", Profile("Ada"));
    auto withErrorContent = std::make_shared<VarnObject>();
    withErrorContent->PutVarnObject("content", Error(5));
    // A missing content part and one that holds only an error are treated alike: the call throws
    // and OnStartupFailed is raised as well, giving two failures and no start.
    EXPECT_THROW(table->OnServerResponse("start", withoutContent), std::runtime_error);
    EXPECT_THROW(table->OnServerResponse("start", withErrorContent), std::runtime_error);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(started, 0);
}

TEST_F(CommandTable, SuccessAnswersWithoutWhatTheHandlerReadsRaiseTheParseError) {
    auto* table = Server::Response();
    std::vector<std::pair<std::string, int>> errors;
    // Makes one handler per command. The inner lambda copies the name because the parameter is
    // gone by the time an error is raised, while the list is shared by reference.
    auto record = [&errors](std::string name) {
        return [&errors, name](std::int16_t code, const ServerResponseHandler::Reason&) {
            errors.emplace_back(name, code);
        };
    };
    table->OnGetProfileError.Add(record("profile"));
    table->OnEquipToCharacterError.Add(record("equip"));
    table->OnShopCalendarError.Add(record("shp_cal"));
    table->OnGetQuestsError.Add(record("get_quests"));
    table->OnUnlockAllyError.Add(record("ally_unlk"));
    // An empty object has no error code, so it is taken for a success and fails only when the
    // handler looks for its data. That is why the errors carry -400 and not a code from the
    // server.
    for (const char* command : {"profile", "equip", "shp_cal", "get_quests", "ally_unlk"})
        table->OnServerResponse(command, std::make_shared<VarnObject>());
    EXPECT_EQ(errors, (std::vector<std::pair<std::string, int>>{{"profile", -400},
                                                                {"equip", -400},
                                                                {"shp_cal", -400},
                                                                {"get_quests", -400},
                                                                {"ally_unlk", -400}}));
}

TEST_F(CommandTable, AStatPointAnswerThatCannotBeReadRaisesItsErrorAndChangesNothing) {
    auto sp = std::make_shared<CurrencyContentData>();
    sp->itemID = "sp";
    // Puts the currency "sp" in the codex, the one that the answers below refer to by item type
    // and ID.
    Codex::CurrencyBook().SetContent({{"sp", sp}});
    auto* table = Server::Response();
    table->OnServerResponse("profile", Profile("Ada"));
    std::vector<std::string> heard;
    table->OnSpendStatPoints.Add([&heard] { heard.push_back("spent"); });
    table->OnSpendStatPointsError.Add(
        [&heard](std::int16_t code, const ServerResponseHandler::Reason& reason) {
            heard.push_back(std::to_string(code) + " " + reason.value_or("<none>"));
        });
    // Level and points are pasted in as raw JSON, so a caller can pass a number such as -100 or,
    // with its own quotes, a text such as "many".
    const auto answer = [](std::string level, std::string points) {
        auto payload = std::make_shared<VarnObject>();
        VarnObjectExtensions::PutJsonText(*payload, "char", R"({"name":"Bea","level":)" + level + "}");
        VarnObjectExtensions::PutJsonText(
            *payload, "itm",
            R"({"__serializedType":"ItemStateData","itemRef":{"itemType":"Currency","itemID":"sp"},"quantity":)" +
                points + "}");
        return payload;
    };
    // Each row spoils one value: negative points, a negative level, then points that are not a
    // number. The first element names std::pair so that the type of the list can be deduced for
    // the others.
    for (const auto& [level, points] : {std::pair{"5", "-100"}, {"-5", "3"}, {"5", "\"many\""}}) {
        heard.clear();
        table->OnServerResponse("char_spn_stats", answer(level, points));
        EXPECT_EQ(heard, std::vector<std::string>{"-400 The game could not read the server's answer."})
            << level << " " << points;
        // In the first row the character part is valid on its own, yet the hero must still be Ada.
        // So the whole answer has to be readable before any part of it is applied.
        EXPECT_EQ(Corvel2::Instance().character().GetName(), "Ada");
        EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), 0);
    }
    heard.clear();
    // The same answer with two good values, 5 and 3, is applied in full, which shows that the rows
    // above failed because of their values and not because of their shape.
    table->OnServerResponse("char_spn_stats", answer("5", "3"));
    EXPECT_EQ(heard, std::vector<std::string>{"spent"});
    EXPECT_EQ(Corvel2::Instance().character().Level(), 5);
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), 3);
}

TEST_F(CommandTable, AProfileAnswerSetsTheHeroAndAnErrorLeavesItAlone) {
    auto* table = Server::Response();
    table->OnServerResponse("profile", Profile("Ada"));
    EXPECT_EQ(Corvel2::Instance().character().GetName(), "Ada");
    EXPECT_EQ(Corvel2::Instance().character().Level(), 4);
    table->OnServerResponse("profile", Error(7));
    // The payload is a valid profile, so only the unregistered command keeps Bea from replacing
    // Ada.
    table->OnServerResponse("no_such_command", Profile("Bea"));
    EXPECT_EQ(Corvel2::Instance().character().GetName(), "Ada");
}

TEST_F(CommandTable, InitTwiceKeepsOneSubscriptionAndNineteenRows) {
    auto* server = Server::Instance();
    auto* table = Server::Response();
    table->Init(server);
    // Repeating Init must neither add rows nor subscribe again. With a second subscription the
    // single Raise below would count two profiles.
    table->Init(server);
    EXPECT_EQ(table->HandlerCount(), 19u);
    int profiles = 0;
    table->OnGetProfile.Add([&profiles](const CharacterData&) { ++profiles; });
    server->OnExtensionResponseEvent.Raise("profile", Profile("Ada"));
    EXPECT_EQ(profiles, 1);
}

TEST_F(CommandTable, TheConnectionFlowFailsWhenTheConnectionIsLostBeforeTheBundle) {
    Corvel2::Instance().loginConfig = LoginConfig{"hero", ""};
    auto* server = Server::Instance();
    server->OnConnectionLostEvent.Add([](const ServerErrorCode&) {});
    auto* flow = ServerConnectionFlow::Instance();
    std::optional<bool> completed;
    flow->OnServerConnectionComplete.Add([&completed](bool success) { completed = success; });
    // The flow runs up to its first wait inside this call, so the address request is already there
    // without a frame.
    auto run = AsyncUtil::RunAsynchronously(flow->Run());
    ASSERT_EQ(transport->gets.size(), 1u);
    // Finding the text at position 0 makes this a prefix check; whatever follows "v=" is left
    // open.
    EXPECT_EQ(transport->gets[0]->url.rfind("http://config.test/server.json?v=", 0), 0u);
    transport->gets[0]->Answer(R"({"hostname":"http://127.0.0.1","port":47811})");
    // Stops as soon as the post appears and gives up after three frames, leaving the assertion
    // below to report a missing one.
    for (int frame = 0; frame < 3 && transport->posts.empty(); ++frame) Frame();
    ASSERT_EQ(transport->posts.size(), 1u);
    EXPECT_EQ(transport->posts[0]->url, "http://127.0.0.1:47811/game/login");
    auto session = Payload("t", "secret-token");
    session->PutUtfString("id", "p1");
    transport->posts[0]->Answer(Envelope("", session));
    for (int frame = 0; frame < 3 && transport->posts.size() < 2; ++frame) Frame();
    ASSERT_EQ(transport->LastCommand(), "start");
    transport->posts.back()->Fail("502 Bad Gateway");
    for (int frame = 0; frame < 5 && !completed; ++frame) Frame();
    // An optional without a value is not equal to false, so this also proves that the completion
    // event was raised.
    EXPECT_EQ(completed, false);
    EXPECT_TRUE(run.IsFaulted());
}

TEST_F(CommandTable, ALogInAfterALostConnectionSaysSoOnceTheBundleIsReadAndNotWhenItFails) {
    Corvel2::Instance().loginConfig = LoginConfig{"hero", ""};
    auto* server = Server::Instance();
    server->OnConnectionLostEvent.Add([](const ServerErrorCode&) {});
    int reconnections = 0;
    server->OnReconnected.Add([&reconnections] { ++reconnections; });
    // Plays one log-in from address to bundle and lets the caller decide how the bundle request
    // ends. An ASSERT in here leaves only the lambda, so the test itself carries on after a
    // failure.
    const auto logInAgain = [&](const std::function<void(FakeWebRequest&)>& answerTheBundle) {
        const auto before = transport->posts.size();
        server->ForceLogin();
        if (transport->gets.size() == 1) {
            transport->gets[0]->Answer(R"({"hostname":"http://127.0.0.1","port":47811})");
            for (int frame = 0; frame < 3 && transport->posts.size() == before; ++frame) Frame();
        }
        ASSERT_EQ(transport->LastCommand(), "") << "the log-in goes first";
        auto session = Payload("t", "secret-token");
        session->PutUtfString("id", "p1");
        transport->posts.back()->Answer(Envelope("", session));
        // A round adds two posts, the log-in and then the request for the bundle. Starting from
        // none, the wait ends once there are 2.
        for (int frame = 0; frame < 3 && transport->posts.size() < before + 2; ++frame) Frame();
        ASSERT_EQ(transport->LastCommand(), "start");
        answerTheBundle(*transport->posts.back());
        // A fixed number of frames, because a failed round raises nothing here that the loop could
        // wait for.
        for (int frame = 0; frame < 5; ++frame) Frame();
    };
    logInAgain([](FakeWebRequest& bundle) { bundle.Fail("502 Bad Gateway"); });
    EXPECT_EQ(reconnections, 0) << "a failed log-in reconnects nothing";
    logInAgain([](FakeWebRequest& bundle) {
        auto parts = std::make_shared<VarnObject>();
        // An empty content part is enough for the log-in to count as finished; leaving the part
        // out would make the bundle fail.
        parts->PutVarnObject("content", std::make_shared<VarnObject>());
        bundle.Answer(Envelope("start", parts));
    });
    EXPECT_EQ(reconnections, 1);
}

TEST_F(CommandTable, AnAddressAskedForEarlyIsReadOnceByTheFlowAndTheLogInStillWaitsForIt) {
    // A null answer selects the failing transfer, so such a row must have a failure text, which is
    // dereferenced without a check.
    const struct {
        const char* answer;
        std::optional<std::string> failure;
        bool loggedIn;
    } cases[] = {
        {nullptr, "503 Service Unavailable", false},
        {R"({"hostname":"http://127.0.0.1","port":47811})", std::nullopt, true},
    };
    for (const auto& [answer, failure, loggedIn] : cases) {
        // Both rows share one transport, so the records are emptied to let the counts below start
        // from zero.
        transport->gets.clear();
        transport->posts.clear();
        Corvel2::Instance().loginConfig = LoginConfig{"hero", ""};
        auto* server = Server::Instance();
        // The second row also shows that a failed early request is not kept: asking again after it
        // sends a new one.
        server->PrefetchConfiguration();
        server->PrefetchConfiguration();
        ASSERT_EQ(transport->gets.size(), 1u) << "one request, however often it is asked for";
        Frame();
        if (answer)
            transport->gets[0]->Answer(answer);
        else
            transport->gets[0]->Fail(*failure);
        std::optional<bool> completed;
        auto* flow = ServerConnectionFlow::Instance();
        flow->OnServerConnectionComplete.Add([&completed](bool success) { completed = success; });
        AsyncUtil::RunAsynchronously(flow->Run());
        // The refused row ends this wait through completion, the other through its log-in post.
        for (int frame = 0; frame < 3 && transport->posts.empty() && !completed; ++frame) Frame();
        EXPECT_EQ(transport->gets.size(), 1u) << "the flow read the early answer";
        ASSERT_EQ(transport->posts.size(), loggedIn ? 1u : 0u);
        if (loggedIn) {
            EXPECT_EQ(transport->posts[0]->url, "http://127.0.0.1:47811/game/login");
        } else {
            EXPECT_EQ(completed, false);
            EXPECT_FALSE(server->IsConnected());
        }
        // The next row needs a new flow, and the handler added to this one refers to a local that
        // ends with the loop body.
        ServerConnectionFlow::ClearInstance();
    }
}

TEST_F(CommandTable, AConfigurationThatNamesAnotherSchemeIsRefused) {
    std::optional<bool> configured;
    AsyncUtil::RunAsynchronously(Server::Instance()->Configure([&configured](bool ok) { configured = ok; }));
    // The address is well-formed JSON with a host and a port, so the file scheme is what gets it
    // refused.
    transport->gets[0]->Answer(R"({"hostname":"file:///etc","port":1})");
    for (int frame = 0; frame < 3 && !configured; ++frame) Frame();
    EXPECT_EQ(configured, false);
    EXPECT_FALSE(Server::Instance()->IsConnected());
}

TEST_F(CommandTable, TheTimeAnswerSetsTheClockBackByHalfTheRoundTrip) {
    auto request = std::make_shared<CurrentServerTimeRequest>();
    // Twenty frames of 0.025 seconds make a round trip of 500 ms, half of which is the 250
    // subtracted below.
    for (int frame = 0; frame < 20; ++frame) Frame(0.025);
    auto answer = std::make_shared<VarnObject>();
    // The request's own send time is echoed back, since the round trip is measured from it.
    answer->PutFloat("cli0", request->RequestParameters().GetFloat("cli0"));
    answer->PutLong("serv0", 1'600'000'000'000);
    request->HandleResponse(*answer);
    // No frame is stepped after the answer, so the clock still shows exactly the value that was
    // set, 1'599'999'999'750.
    EXPECT_EQ(TimeUtil::DateTimeToMilliseconds(ServerTime::Now()), 1'600'000'000'000 - 250);
}

TEST_F(CommandTable, TheDigestStaysOutOfThePreferencesFile) {
    LoginConfig config{"hero", ""};
    config.HashedPassword("hunter2");
    // The digest depends on the user name as well as the password, so the same password under
    // another name is not expected to match.
    EXPECT_EQ(config.Password, LoginConfig::CreatePasswordHash("hero", "hunter2"));
    config.Save();
    EXPECT_EQ(LoginConfig::Load().Password, config.Password);
    LogIn("secret-token");
    const auto& preferences = engine::PlatformServices::Of(app).preferences->File();
    std::ifstream file(preferences);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Finding the user name proves that the file was written and read, without which the missing
    // digest on the next line would mean nothing.
    EXPECT_NE(text.find("hero"), std::string::npos);
    EXPECT_EQ(text.find(config.Password), std::string::npos);
    // Covers what was logged since the fixture was built, including the log-in above, whose token
    // must not appear either.
    for (const auto& line : logged) {
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
        EXPECT_EQ(line.find(config.Password), std::string::npos) << line;
    }
    LoginConfig::Clear();
    EXPECT_EQ(LoginConfig::Load().Username, "");
}

}  // namespace
}  // namespace corvel::testing
