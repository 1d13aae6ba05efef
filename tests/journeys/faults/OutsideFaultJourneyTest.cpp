#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <zlib.h>
#include <boost/json.hpp>

#include "StandIn.h"
#include "app/startup/AutoStart.h"
#include "client/server/Server.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/Base64.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel::testing {
namespace {

using standin::HttpAnswer;
using Replacement = std::function<HttpAnswer(HttpAnswer)>;

constexpr const char* MESSAGE = "MessageBox/Frame/Body/Message";
constexpr const char* OKAY = "MessageBox/Frame/Body/Buttons/Okay";

int Count(const std::vector<std::string>& requests, std::string_view name) {
    return static_cast<int>(std::ranges::count(requests, name));
}

/// The error boxes that stand over everything.
int BoxesUp() {
    if (!UIManager::InstanceExists()) return 0;
    int boxes = 0;
    for (const auto& window : UIManager::Instance()->ErrorStack())
        if (std::dynamic_pointer_cast<MessageBoxUIAsset>(window)) ++boxes;
    return boxes;
}

/// The messages of the error boxes up, topmost first.
std::string BoxMessages() {
    std::vector<std::string> messages;
    if (UIManager::InstanceExists())
        for (const auto& window : UIManager::Instance()->ErrorStack())
            if (const auto box = std::dynamic_pointer_cast<MessageBoxUIAsset>(window))
                messages.push_back(box->MessageText());
    return fmt::format("{}", fmt::join(messages, " | "));
}

/// Lets the seconds pass in frames of a sixtieth, as a player who does nothing would see them.
void Idle(GameDriver& driver, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        driver.Frame();
    }
}

bool InTown(GameDriver& driver) {
    return driver.WaitUntil(
        [] {
            return Server::Instance()->IsLoggedIn() && CurrentSceneName() == "Town" &&
                   !LoadingScreen::IsShowing();
        },
        "the town", GameDriver::LONG_WAIT);
}

// ---- Answers in place of the real ones ----

VarnObject Opened(const HttpAnswer& served) {
    const auto envelope = boost::json::parse(served.body).as_object();
    const auto& data = envelope.at("data").as_string();
    return VarnObject::FromByteArray(*Base64::Decode(std::string_view(data.data(), data.size())));
}

HttpAnswer WithData(std::string data) {
    return HttpAnswer::Json(boost::json::serialize(boost::json::object{{"data", std::move(data)}}));
}

HttpAnswer WithBytes(const std::vector<std::uint8_t>& bytes) {
    return WithData(Base64::Encode(bytes));
}

HttpAnswer Sealed(const VarnObject& answer) {
    const auto bytes = answer.ToBinary();
    return WithData(Base64::Encode(bytes.Bytes()));
}

/// The real answer with its payload changed.
Replacement Changing(std::function<void(VarnObject& payload)> change) {
    return [change = std::move(change)](HttpAnswer served) {
        auto answer = Opened(served);
        auto payload = answer.GetVarnObject("p");
        change(*payload);
        return Sealed(answer);
    };
}

/// The real answer with one JSON text of the payload rewritten: under `key` of the part `part`, or of
/// the payload itself when no part is named.
Replacement ChangingJson(std::string part, std::string key, std::function<std::string(std::string)> change) {
    return Changing([part, key, change](VarnObject& payload) {
        auto* holder = &payload;
        std::shared_ptr<VarnObject> inner;
        if (!part.empty()) holder = (inner = payload.GetVarnObject(part)).get();
        auto text = VarnObjectExtensions::GetJsonText(*holder, key).value_or("");
        VarnObjectExtensions::PutJsonText(*holder, key, change(std::move(text)));
    });
}

/// The hero's level in the start bundle's profile written as the text given.
Replacement StartWithLevel(std::string level) {
    return ChangingJson("profile", "char", [level](std::string json) {
        return std::regex_replace(json, std::regex(R"("level":\s*-?[0-9]+)"), "\"level\":" + level,
                                  std::regex_constants::format_first_only);
    });
}

void Put(std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> more) {
    bytes.insert(bytes.end(), more);
}

/// A binary object with one key "a", its type byte first, whose value is what follows.
void PutObjectWithOneKey(std::vector<std::uint8_t>& bytes) {
    Put(bytes, {static_cast<std::uint8_t>(VarnDataType::VarnObject), 0, 1, 0, 1, 'a'});
}

/// {"c": "start", "p": {"a": {"a": ...}}}, nested the given number of times.
std::vector<std::uint8_t> DeepBody(int depth) {
    std::vector<std::uint8_t> bytes;
    Put(bytes,
        {static_cast<std::uint8_t>(VarnDataType::VarnObject), 0, 2, 0, 1, 'c',
         static_cast<std::uint8_t>(VarnDataType::UtfString), 0, 5, 's', 't', 'a', 'r', 't', 0, 1, 'p'});
    for (int level = 0; level < depth; ++level) PutObjectWithOneKey(bytes);
    Put(bytes, {static_cast<std::uint8_t>(VarnDataType::Null)});
    return bytes;
}

/// {"c": command, "p": {key: a byte array that claims 2^31 bytes and holds four}}.
std::vector<std::uint8_t> ClaimingBody(std::string_view command, std::string_view key) {
    std::vector<std::uint8_t> bytes;
    Put(bytes,
        {static_cast<std::uint8_t>(VarnDataType::VarnObject), 0, 2, 0, 1, 'c',
         static_cast<std::uint8_t>(VarnDataType::UtfString), 0, static_cast<std::uint8_t>(command.size())});
    bytes.insert(bytes.end(), command.begin(), command.end());
    Put(bytes, {0, 1, 'p', static_cast<std::uint8_t>(VarnDataType::VarnObject), 0, 1, 0,
                static_cast<std::uint8_t>(key.size())});
    bytes.insert(bytes.end(), key.begin(), key.end());
    Put(bytes, {static_cast<std::uint8_t>(VarnDataType::ByteArray), 0x80, 0, 0, 0, 1, 2, 3, 4});
    return bytes;
}

void PutText(std::vector<std::uint8_t>& bytes, std::string_view text) {
    Put(bytes, {static_cast<std::uint8_t>(text.size() >> 8), static_cast<std::uint8_t>(text.size())});
    bytes.insert(bytes.end(), text.begin(), text.end());
}

/// The real log-in answer with a token of 40,000 bytes, longer than the client's encoder would ever write.
HttpAnswer WithLongToken(HttpAnswer served) {
    const auto payload = Opened(served).GetVarnObject("p");
    const auto text = static_cast<std::uint8_t>(VarnDataType::UtfString);
    std::vector<std::uint8_t> bytes;
    Put(bytes, {static_cast<std::uint8_t>(VarnDataType::VarnObject), 0, 2});
    PutText(bytes, "c");
    Put(bytes, {text});
    PutText(bytes, "__login__");
    PutText(bytes, "p");
    Put(bytes, {static_cast<std::uint8_t>(VarnDataType::VarnObject), 0, 3});
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"id", *payload->GetUtfString("id")},
                                     {"serv1", *payload->GetUtfString("serv1")},
                                     {"t", std::string(40'000, 'a')}}) {
        PutText(bytes, key);
        Put(bytes, {text});
        PutText(bytes, value);
    }
    return WithBytes(bytes);
}

std::string Nested(char open, char close, int depth) {
    return std::string(static_cast<std::size_t>(depth), open) +
           std::string(static_cast<std::size_t>(depth), close);
}

HttpAnswer CaptivePortal(HttpAnswer) {
    return {200, "text/html; charset=utf-8",
            "<html><body><h1>Sign in to the hotel's network</h1></body></html>"};
}

// ---- A failed start-up ----

struct FailedStartUp {
    const char* what;
    /// The request that fails, by the name that the stand-in's rules use.
    const char* request;
    /// A rule of the stand-in's fault switch, or an answer in place of the real one.
    const char* rule = nullptr;
    Replacement replace = {};
    /// What the box's message says.
    const char* message = "";
};

/// Launches with the request failing every time it is made.
std::unique_ptr<GameDriver> LaunchFailing(const FailedStartUp& row) {
    auto options = GameLaunch();
    if (row.rule) options.faults = {row.rule};
    auto driver = std::make_unique<GameDriver>(std::move(options));
    driver->AllowErrors();
    if (row.replace) driver->Server()->ReplaceAnswer(row.request, row.replace, false);
    return driver;
}

TEST(FailedStartUp, ShowsOneBoxThatNamesTheFailureAndRunsAgainOnlyWhenThePlayerPressesOK) {
    const FailedStartUp rows[] = {
        {"a 503 to the log-in", "/game/login", "/game/login: status 503", {}, "Request couldn't be parsed!"},
        {"a 500 to the log-in", "/game/login", "/game/login: status 500", {}, "An error occured! (500"},
        {"a captive portal's page for the log-in", "/game/login", nullptr, CaptivePortal,
         "An error occured! (Unreadable answer: not JSON)"},
        {"a refused start",
         "start",
         "start: error 4",
         {},
         "The server could not do that just now. (code: 4)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto driver = LaunchFailing(row);
        ASSERT_TRUE(driver->WaitUntil([] { return BoxesUp() > 0; }, "the box", GameDriver::LONG_WAIT));
        const int asked = Count(driver->Server()->Requests(), row.request);
        Idle(*driver, 8);
        EXPECT_LE(Count(driver->Server()->Requests(), row.request), asked + 1)
            << "asked again before the player pressed OK";
        EXPECT_EQ(BoxesUp(), 1) << BoxMessages();
        EXPECT_NE(TextOf(*driver, MESSAGE).find(row.message), std::string::npos) << TextOf(*driver, MESSAGE);
        if (row.rule && row.rule == std::string_view("/game/login: status 503"))
            driver->Snapshot("log-in-failed");
        // Once the server is itself again, the press runs the start-up again, into the game.
        driver->Server()->ClearFaults();
        driver->Click(OKAY);
        EXPECT_TRUE(InTown(*driver)) << "the start-up did not run again";
        EXPECT_EQ(BoxesUp(), 0);
    }
}

TEST(FailedStartUp, RefusesABadValueInTheStartBundleWithTheSevereBoxAndDoesNotAskAgain) {
    for (const char* level : {"-2147483649", "2147483648", "1e999", "NaN", "\"seven\""}) {
        SCOPED_TRACE(fmt::format("the hero's level is {}", level));
        const auto driver = LaunchFailing({"a bad level", "start", nullptr, StartWithLevel(level)});
        ASSERT_TRUE(driver->WaitUntil([] { return BoxesUp() > 0; }, "the box", GameDriver::LONG_WAIT));
        Idle(*driver, 8);
        EXPECT_EQ(Count(driver->Server()->Requests(), "start"), 1);
        EXPECT_EQ(Count(driver->Server()->Requests(), "/game/login"), 1);
        EXPECT_EQ(BoxesUp(), 1);
        EXPECT_TRUE(TextOf(*driver, MESSAGE).starts_with("A severe error has occurred:"))
            << TextOf(*driver, MESSAGE);
        EXPECT_NE(driver->App().FindObjectOfType<AutoStart>(), nullptr) << "the start-up stays where it is";
        if (level == std::string_view("NaN")) driver->Snapshot("severe-error");
    }
}

// ---- Long frames ----

class LongFrames : public ::testing::TestWithParam<double> {};

TEST_P(LongFrames, MoveTheServerClockTheTimeOutsAndTheSpinnerByTheWholeFrame) {
    const double seconds = GetParam();
    GameDriver driver(GameLaunch());
    ASSERT_TRUE(InTown(driver));

    const auto before = ServerTime::Now();
    driver.Frame(seconds);
    EXPECT_EQ(ServerTime::Now().Ticks() - before.Ticks(),
              static_cast<std::int64_t>(seconds * 1000) * DateTime::TICKS_PER_MILLISECOND)
        << "the server's clock fell behind";
    EXPECT_LE(driver.App().Time().deltaTime, engine::Application::MAX_GAME_DELTA + 1e-6)
        << "game time is still cut";

    // A request that never gets an answer gives up after three attempts of five seconds each.
    driver.AllowErrors();
    driver.Server()->InjectFault("profile: drop");
    bool lost = false;
    const auto owner = std::make_shared<int>();
    Server::Instance()->OnConnectionLostEvent.Add(owner, [&lost](const ServerErrorCode&) { lost = true; });
    Server::Instance()->SendRequest("profile");
    double waited = 0;
    while (!lost && waited < 60) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        driver.Frame(seconds);
        waited += seconds;
    }
    EXPECT_TRUE(lost);
    EXPECT_GE(waited, Server::TIMEOUT * Server::MAX_RETRIES);
    // Each attempt ends on the first frame past its time.
    EXPECT_LE(waited, (Server::TIMEOUT + seconds) * Server::MAX_RETRIES + seconds)
        << "the time-outs ran slow";
    Server::Instance()->OnConnectionLostEvent.RemoveOwner(owner.get());

    // The spinner comes in at half a unit a second once the cover is black.
    auto& cover = LoadingScreen::Instance();
    const auto token = LoadingScreen::Token::CreateNew("long frames");
    LoadingScreen::Show(token);
    for (int frame = 0; frame < 10 && !cover.IsSolidBlack(); ++frame) driver.Frame(seconds);
    ASSERT_TRUE(cover.IsSolidBlack());
    const float spun = cover.SpinnerTime();
    driver.Frame(seconds);
    EXPECT_FLOAT_EQ(cover.SpinnerTime(), std::min(1.0f, spun + 0.5f * static_cast<float>(seconds)));
    LoadingScreen::Release(token);
}

INSTANTIATE_TEST_SUITE_P(HalfASecondAndTwo, LongFrames, ::testing::Values(0.5, 2.0));

// ---- A second copy of the game ----

/// Logs in to the stand-in on the account of the game running, as a second copy of it would.
void LogInElsewhere(GameDriver& driver) {
    standin::HttpRequest login;
    login.method = "POST";
    login.path = "/game/login";
    VarnObject body;
    body.PutUtfString("u", Server::Instance()->UserName());
    const auto bytes = body.ToBinary();
    login.body.assign(bytes.Bytes().begin(), bytes.Bytes().end());
    ASSERT_EQ(driver.StandIn()->Handle(login).status, 200);
}

TEST(SecondCopy, OnTheSameAccountEndsTheFirstOnesSessionWithOneBoxWhoseOKLogsInAgain) {
    GameDriver driver(GameLaunch());
    ASSERT_TRUE(InTown(driver));
    driver.AllowErrors();
    LogInElsewhere(driver);
    Server::Instance()->SendRequest("profile");
    ASSERT_TRUE(driver.WaitUntil([] { return BoxesUp() > 0; }, "the box"));
    // What the game sends before the player has answered fails the same way, and says nothing new.
    Server::Instance()->SendRequest("profile");
    Idle(driver, 2);
    EXPECT_EQ(BoxesUp(), 1) << BoxMessages();
    EXPECT_NE(TextOf(driver, MESSAGE).find("No auth token set!"), std::string::npos) << BoxMessages();
    driver.Click(OKAY);
    EXPECT_TRUE(InTown(driver));
    EXPECT_EQ(BoxesUp(), 0) << BoxMessages();
}

// ---- Hostile answers ----

/// The first book of the start bundle's content rewritten.
Replacement StartWithFirstBook(std::function<void(VarnObject& book)> change) {
    return Changing([change](VarnObject& payload) {
        const auto content = payload.GetVarnObject("content");
        const auto books = content ? content->GetVarnArray("js00") : nullptr;
        if (!books || books->Size() == 0) throw std::runtime_error("the start bundle holds no book");
        change(*books->GetVarnObject(0));
    });
}

Replacement StartWithFirstBookText(std::function<std::string(std::string)> change) {
    return StartWithFirstBook([change](VarnObject& book) {
        auto text = VarnObjectExtensions::GetJsonText(book, "js02").value_or("");
        VarnObjectExtensions::PutJsonText(book, "js02", change(std::move(text)));
    });
}

/// 512 MiB of blanks, packed a mebibyte at a time: half a mebibyte, made without holding the blanks.
const std::vector<std::uint8_t>& InflatesTo512MiB() {
    static const auto packed = [] {
        z_stream stream{};
        if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("no deflater");
        const std::string blanks(std::size_t{1} << 20, ' ');
        std::vector<std::uint8_t> out;
        std::vector<std::uint8_t> chunk(std::size_t{1} << 16);
        for (int mebibyte = 0; mebibyte < 512; ++mebibyte) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blanks.data()));
            stream.avail_in = static_cast<uInt>(blanks.size());
            const int flush = mebibyte == 511 ? Z_FINISH : Z_NO_FLUSH;
            do {
                stream.next_out = chunk.data();
                stream.avail_out = static_cast<uInt>(chunk.size());
                deflate(&stream, flush);
                out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return out;
    }();
    return packed;
}

HttpAnswer Answer(std::string_view command, std::shared_ptr<VarnObject> payload) {
    VarnObject answer;
    answer.PutUtfString("c", std::string(command));
    answer.PutVarnObject("p", std::move(payload));
    return Sealed(answer);
}

struct HostileAnswer {
    const char* what;
    const char* request;
    Replacement replace;
};

TEST(HostileAnswers, LeaveTheClientAliveAndAskingForTheSameCommandAtMostFiveTimesInEightSeconds) {
    const HostileAnswer rows[] = {
        {"a binary body 200,000 levels deep", "start",
         [](HttpAnswer) { return WithBytes(DeepBody(200'000)); }},
        {"a length of 2^31", "start", [](HttpAnswer) { return WithBytes(ClaimingBody("start", "content")); }},
        {"a book 1,000,000 levels deep", "start",
         StartWithFirstBookText([](std::string) { return Nested('[', ']', 1'000'000); })},
        {"a book that inflates to 512 MiB", "start",
         StartWithFirstBook([](VarnObject& book) { book.PutByteArray("js02", InflatesTo512MiB()); })},
        {"an empty bundle", "start",
         [](HttpAnswer) { return Answer("start", std::make_shared<VarnObject>()); }},
        {"a log-in envelope 1,000,000 levels deep", "/game/login",
         [](HttpAnswer) { return HttpAnswer::Json("{\"data\":" + Nested('[', ']', 1'000'000) + "}"); }},
        {"a NaN clock", "time", Changing([](VarnObject& payload) {
             payload.PutObj("serv0", std::numeric_limits<double>::quiet_NaN(), VarnDataType::Double);
         })},
        {"a mail list of null", "mal_gt", ChangingJson("", "mal", [](std::string) { return "null"; })},
        {"a refused start", "start",
         [](HttpAnswer) {
             auto refusal = std::make_shared<VarnObject>();
             refusal->PutObj("err01", std::int16_t{4}, VarnDataType::Short);
             refusal->PutUtfString("err02", "Not now.");
             return Answer("start", refusal);
         }},
        {"a book with 2^31", "start", StartWithFirstBookText([](std::string json) {
             return std::regex_replace(json, std::regex(R"(:\s*[0-9]+)"), ":2147483648",
                                       std::regex_constants::format_first_only);
         })},
        {"a level of NaN", "start", StartWithLevel("NaN")},
        {"a string for a number", "start", StartWithLevel("\"seven\"")},
        {"a profile of the wrong kind", "start",
         ChangingJson("profile", "char", [](std::string) { return "[1, 2, 3]"; })},
        {"an HTML log-in page", "/game/login", CaptivePortal},
        {"empty JSON", "/game/login", [](HttpAnswer) { return HttpAnswer::Json("{}"); }},
        {"data that is not base64", "start", [](HttpAnswer) { return WithData("%%% not base64 %%%"); }},
        {"a 40,000-byte token", "/game/login", WithLongToken},
        {"a mail list claiming 2^31 entries", "mal_gt",
         [](HttpAnswer) { return WithBytes(ClaimingBody("mal_gt", "mal")); }},
        {"a clock of -2^63", "time", Changing([](VarnObject& payload) {
             payload.PutLong("serv0", std::numeric_limits<std::int64_t>::min());
         })},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        GameDriver driver(GameLaunch());
        driver.AllowErrors();
        driver.Server()->ReplaceAnswer(row.request, row.replace, false);
        const auto heard = [&] { return Count(driver.Server()->Requests(), row.request); };
        ASSERT_TRUE(driver.WaitUntil([&] { return heard() > 0; }, "the request", GameDriver::LONG_WAIT));
        Idle(driver, 8);
        EXPECT_LE(heard(), 5) << "asked too often before the player did anything";
        EXPECT_FALSE(driver.Server()->FiredFaults().empty());
    }
}

}  // namespace
}  // namespace corvel::testing
