#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "app/Boot.h"
#include "client/root/Corvel2.h"
#include "client/tracking/TrackingController.h"
#include "data/character/Character.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/Base64.h"
#include "screens/character/profile/StatPointDistributor.h"
#include "screens/mail/MailWindows.h"
#include "screens/quests/LevelUpWindow.h"
#include "social/guild/mail/MailCache.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/JsonFiles.h"
#include "support/Reading.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel::testing {
namespace {

using standin::HttpAnswer;
using Replacement = std::function<HttpAnswer(HttpAnswer)>;

constexpr const char* OKAY = "MessageBox/Frame/Body/Buttons/Okay";
constexpr const char* INFO = "PlayerProfile/Frame/Pages/InfoTab";
constexpr const char* SPEND = "StatPointDistributor/Frame";
constexpr const char* CUSTOMIZE = "CustomizeAppearance/Frame";
// Compared whole with a box's plain text, so a change of one character in the game's wording fails
// every row that uses it.
constexpr const char* UNREADABLE = "The game could not read the server's answer. (code: -400)";

// ---- Answers in place of the real ones ----

VarnObject Opened(const HttpAnswer& served) {
    // The body is a JSON object whose "data" string is Base64 over a binary VarnObject. The
    // decoded result is dereferenced at once, so this is only for answers that the server really
    // sealed in that form.
    const auto envelope = boost::json::parse(served.body).as_object();
    const auto& data = envelope.at("data").as_string();
    return VarnObject::FromByteArray(*Base64::Decode(std::string_view(data.data(), data.size())));
}

// The inverse of Opened. It builds a fresh envelope with "data" alone, so anything else in the
// served body is not carried over.
HttpAnswer Sealed(const VarnObject& answer) {
    const auto bytes = answer.ToBinary();
    return HttpAnswer::Json(
        boost::json::serialize(boost::json::object{{"data", Base64::Encode(bytes.Bytes())}}));
}

/// The real answer with the JSON text under the payload's key rewritten.
Replacement ChangingText(std::string key, std::function<std::string(std::string)> change) {
    // Captures by copy, because the replacement is kept in the table and runs long after this call
    // has returned.
    return [key, change](HttpAnswer served) {
        auto answer = Opened(served);
        auto payload = answer.GetVarnObject("p");
        // A missing key reads as the text "null", which still parses; a change that then expects
        // an object or array fails instead of quietly altering nothing.
        const auto text = VarnObjectExtensions::GetJsonText(*payload, key).value_or("null");
        // The change works on raw text, so it may leave something that is not JSON at all, as the
        // row with the cut-off "items" list does.
        VarnObjectExtensions::PutJsonText(*payload, key, change(text));
        return Sealed(answer);
    };
}

/// The real answer with the JSON value under the payload's key changed.
Replacement ChangingJson(std::string key, std::function<void(boost::json::value&)> change) {
    // Parses, changes and serializes, so the outcome is always well-formed JSON with a wrong value
    // or shape. For malformed text use ChangingText directly.
    return ChangingText(std::move(key), [change](std::string text) {
        auto value = boost::json::parse(text);
        change(value);
        return boost::json::serialize(value);
    });
}

/// The real answer with each item of the save result under "invsr" changed.
Replacement ChangingSavedItems(std::function<void(boost::json::object& item)> change) {
    return ChangingJson("invsr", [change](boost::json::value& result) {
        // The change is called for every item; one meant for a single currency has to filter for
        // itself, as the gold row does with IsCurrency.
        for (auto& item : result.at("items").as_array()) change(item.as_object());
    });
}

Replacement WithLevel(std::int64_t level) {
    return ChangingJson("char", [level](boost::json::value& hero) { hero.as_object()["level"] = level; });
}

// Type and id must both match. Items in the server's answers keep the two under "itemRef", and an
// item without that key makes `at` throw.
bool IsCurrency(const boost::json::object& item, std::string_view id) {
    const auto& ref = item.at("itemRef").as_object();
    return ref.at("itemType") == "Currency" && ref.at("itemID") == boost::json::string_view(id);
}

// ---- What the player sees ----

/// The messages of the error boxes up, topmost first, as the player reads them.
std::vector<std::string> Boxes() {
    std::vector<std::string> messages;
    // The check lets tests poll this before the UI manager exists; there are then simply no boxes.
    // Windows on the error stack that are not message boxes are skipped, and markup is stripped so
    // that rows can hold plain text.
    if (UIManager::InstanceExists())
        for (const auto& window : UIManager::Instance()->ErrorStack())
            if (const auto box = std::dynamic_pointer_cast<MessageBoxUIAsset>(window))
                messages.push_back(engine::RichText::Parse(box->MessageText()).PlainText());
    return messages;
}

int Count(const std::vector<std::string>& requests, std::string_view name) {
    return static_cast<int>(std::ranges::count(requests, name));
}

/// Lets the seconds pass in frames of a sixtieth, as a player who does nothing would see them.
void Idle(GameDriver& driver, double seconds) {
    // Four seconds are 240 frames; a fraction of a frame is cut off.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        // Gives other threads a moment of real time between frames. The 240 frames of four game
        // seconds take at least 120 ms by the clock, not four seconds.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        driver.Frame();
    }
}

// Needs the cover gone as well as the scene's name, since the scene can be current while the
// loading screen still lies over it. Returns false on a timeout, so callers must assert it.
bool InTown(GameDriver& driver) {
    return driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); },
                            "the town, its loading screen faded out", GameDriver::LONG_WAIT);
}

std::int64_t Held(std::string_view currency) {
    return Corvel2::Instance().inventory().GetCurrency(currency);
}

// ---- The player's steps to the request ----

void SpendAStatPoint(GameDriver& driver) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test therefore
    // looks at HasFatalFailure after the steps. The same holds for the other step functions.
    ASSERT_TRUE(InTown(driver));
    driver.Click("CurrencyBar/Portrait");
    ASSERT_NE(driver.WaitFor(std::string(INFO) + "/Facts/SpendPoints"), nullptr);
    driver.WaitUntilIdle("the hero's window");
    driver.Click(std::string(INFO) + "/Facts/SpendPoints");
    ASSERT_NE(driver.WaitFor(std::string(SPEND) + "/Stats/Health/More"), nullptr);
    driver.WaitUntilIdle("the stat points' window");
    driver.Click(std::string(SPEND) + "/Stats/Health/More");
    // The added point must have shown before Confirm is clicked, so that the request carries a
    // spending.
    driver.WaitUntilIdle("the point to show");
    driver.Click(std::string(SPEND) + "/Foot/Confirm");
}

void ClaimTheWelcome(GameDriver& driver) {
    ASSERT_TRUE(InTown(driver));
    driver.Click("CurrencyBar/Mail");
    ASSERT_NE(driver.WaitFor("Mail/Frame/List"), nullptr);
    engine::Node* line = nullptr;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            // Looks up both the cached mail and the drawn rows on each poll, as the rows may come
            // later than the data. The position in the cache is taken as the row's index, so this
            // relies on the list being drawn in cache order.
            const auto& mail = MailCache::Current()->CachedMail();
            const auto found = std::ranges::find(mail, std::string("welcome"), &Mail::MailID);
            const auto rows = RowsOf(driver, "Mail/Frame/List/Rows");
            const auto index = static_cast<std::size_t>(found - mail.begin());
            // The end check comes first because a missing "welcome" still yields an index, equal
            // to the mail's size.
            if (found != mail.end() && index < rows.size()) line = rows[index];
            return line != nullptr;
        },
        "the welcome's line"));
    driver.WaitUntilIdle("the mail's rows");
    driver.ClickAt(driver.ScreenPointOf(*line->Find("View")));
    ASSERT_NE(driver.WaitFor("MailMessage/Frame/Buttons/Claim"), nullptr);
    driver.WaitUntilIdle("the welcome's message");
    driver.Click("MailMessage/Frame/Buttons/Claim");
}

void NameTheHero(GameDriver& driver) {
    // The battle's end is told first by the cinematic's last picture, which a tap takes away.
    ASSERT_NE(driver.WaitFor("TutorialCinematic/Panel3/Plate/Line", GameDriver::LONG_WAIT), nullptr);
    driver.WaitUntilStill("the cinematic's picture");
    driver.ClickAt({640, 300});
    ASSERT_NE(driver.WaitFor(std::string(CUSTOMIZE) + "/Continue", GameDriver::LONG_WAIT), nullptr);
    // The window can be found while the cover is still up, and clicks need it gone.
    ASSERT_TRUE(driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the cover to go",
                                 GameDriver::LONG_WAIT));
    driver.WaitUntilIdle("Your Hero");
    driver.Click(std::string(CUSTOMIZE) + "/Choices/NameRow/NameInput");
    driver.Type("Aberwyn");
    driver.Click(std::string(CUSTOMIZE) + "/Choices/PronounRow/Buttons/She");
    driver.WaitUntilIdle("the pronoun to be chosen");
    driver.Click(std::string(CUSTOMIZE) + "/Continue");
}

void ArriveInTown(GameDriver& driver) {
    ASSERT_TRUE(InTown(driver));
}

// Puts 500 "exp" at the head of the new player's items, so the hero starts with experience to turn
// into levels. That is why the "char_use_exp" rows need no step beyond arriving in town. Items in
// this file hold type and id directly, without an "itemRef".
void AddExperienceFirst(boost::json::value& player) {
    auto& items = player.at("items").as_array();
    items.insert(items.begin(),
                 boost::json::object{{"itemType", "Currency"}, {"itemID", "exp"}, {"quantity", 500}});
}

// ---- The table ----

struct HostileAnswer {
    const char* what;
    // Used twice: to choose the answer that is replaced and to count how often the game asked.
    const char* request;
    Replacement replace;
    /// The player's steps, from launch to the request.
    std::function<void(GameDriver&)> act;
    /// The one box that the player is shown, or none.
    const char* box;
    /// How often the request may go out, the player's own asking included.
    int asked = 1;
    /// What else must hold once the answer has come; the box is still up.
    std::function<void(GameDriver&)> check = nullptr;
    /// The new player's file changed, and where the new player starts.
    std::function<void(boost::json::value& player)> newPlayer = nullptr;
    const char* start = "";
    /// The player's next steps once the box is put away, which must still lead somewhere.
    std::function<void(GameDriver&)> after = nullptr;
};
// googletest finds this by argument-dependent lookup and prints the row's description in a
// failure, not its raw bytes.
void PrintTo(const HostileAnswer& row, std::ostream* out) {
    *out << row.what;
}

// The rows are filled by position: after the box come asked, check, newPlayer, start and after. A
// row that needs a later field must spell out the ones before it; trailing ones left out take
// their defaults.
const HostileAnswer ROWS[] = {
    {"-100 stat points in the answer to a spending of them", "char_spn_stats",
     ChangingJson("itm", [](boost::json::value& item) { item.as_object()["quantity"] = -100; }),
     SpendAStatPoint, UNREADABLE, 1,
     [](GameDriver& driver) {
         auto* window = driver.App().FindObjectOfType<StatPointDistributor>();
         ASSERT_NE(window, nullptr) << "the window stays, with the choice to confirm again";
         // Ten before the spending and ten after: neither the point spent nor the -100 may reach
         // the inventory.
         EXPECT_EQ(Held("sp"), 10) << "the points are as they were";
     },
     nullptr, "",
     [](GameDriver& driver) {
         driver.Click(std::string(SPEND) + "/Foot/Confirm");
         // Two requests in all, one from the row's steps and one from this click. The first box
         // was put away beforehand, so a box here belongs to the second answer.
         EXPECT_TRUE(driver.WaitUntil(
             [&] { return Count(driver.Server()->Requests(), "char_spn_stats") == 2 && !Boxes().empty(); },
             "the confirmation to go again"));
     }},
    {"a level of 2^31 - 1 for the experience held", "char_use_exp", WithLevel(2'147'483'647), ArriveInTown,
     "The experience you gained could not be turned into levels.", 1,
     [](GameDriver&) { EXPECT_EQ(Corvel2::Instance().character().Level(), 1); }, AddExperienceFirst},
    {"a level of -5 for the experience held", "char_use_exp", WithLevel(-5), ArriveInTown,
     "The experience you gained could not be turned into levels.", 1,
     [](GameDriver&) { EXPECT_EQ(Corvel2::Instance().character().Level(), 1); }, AddExperienceFirst},
    {"a level of 1,000,000 for the experience held", "char_use_exp", WithLevel(1'000'000), ArriveInTown,
     nullptr, 1,
     [](GameDriver& driver) {
         ASSERT_TRUE(driver.WaitUntil([&] { return driver.App().FindObjectOfType<LevelUpWindowRoot>(); },
                                      "the level-up window"));
         const auto& events = AnalyticsClients::Current().events;
         const auto levels =
             std::ranges::count_if(events, [](const auto& event) { return event.first == "level_up"; });
         // The hero goes from level 1 to 1,000,000 in one answer, yet the number of "level_up"
         // events must stop at the cap.
         EXPECT_EQ(levels, LevelUpWindowRoot::MAX_LEVELS_REPORTED);
     },
     AddExperienceFirst},
    {"a claim naming an item that the game does not know", "mal_gti",
     ChangingSavedItems(
         [](boost::json::object& item) { item["itemRef"].as_object()["itemID"] = "no_such_coin"; }),
     ClaimTheWelcome, UNREADABLE},
    {"a claim whose inventory update is not JSON", "mal_gti",
     ChangingText("invsr", [](std::string) { return "{\"items\": ["; }), ClaimTheWelcome, UNREADABLE},
    {"a claim of -2^31 gold", "mal_gti", ChangingSavedItems([](boost::json::object& item) {
         // The lowest 32-bit value; the LL suffix makes the literal 64 bits wide. Other items of
         // the claim stay as served.
         if (IsCurrency(item, "gold")) item["quantity"] = -2'147'483'648LL;
     }),
     ClaimTheWelcome, UNREADABLE, 1,
     [](GameDriver& driver) {
         // The stored amount and the drawn text are checked apart, since either could change
         // without the other.
         EXPECT_EQ(Held("gold"), 1500);
         EXPECT_EQ(TextOf(driver, "CurrencyBar/Amounts/Gold/Amount"), "1500");
     }},
    {"a hero of the body type \"Alien\" in the answer to the shaping", "char_custom",
     ChangingJson("char",
                  [](boost::json::value& hero) { hero.at("appearance").as_object()["gender"] = "Alien"; }),
     NameTheHero, UNREADABLE, 1, nullptr, nullptr, "character-step"},
    {"a mailbox with one record of the wrong type", "mal_gt",
     ChangingJson("mal",
                  [](boost::json::value& mail) {
                      // Only the second record is spoiled, its title an object where text belongs.
                      // The row expects no box and two listed rows, so one bad record must not
                      // cost the others.
                      mail.as_array()[1].as_object()["title"] = boost::json::object{{"text", "not a title"}};
                  }),
     [](GameDriver& driver) {
         ASSERT_TRUE(InTown(driver));
         driver.Click("CurrencyBar/Mail");
         ASSERT_NE(driver.WaitFor("Mail/Frame/List"), nullptr);
         driver.WaitUntilIdle("the mail's rows");
     },
     nullptr, 2,
     [](GameDriver& driver) {
         EXPECT_EQ(RowsOf(driver, "Mail/Frame/List/Rows").size(), 2u) << "the other two are listed";
         EXPECT_EQ(driver.Find("Mail/Frame/List/NoMail"), nullptr);
     }},
};

/// The sample world without its log-in calendar, its new player changed, in a folder of its own.
class ChangedWorld {
public:
    explicit ChangedWorld(const std::function<void(boost::json::value&)>& change) {
        // Together with the process id this gives each instance its own folder, even when several
        // test processes run side by side.
        static int made = 0;
        folder = std::filesystem::temp_directory_path() /
                 fmt::format("corvel-hero-faults-{}-{}", getpid(), ++made);
        // Clears what an earlier process with the same id may have left, so the copy starts from
        // nothing.
        std::filesystem::remove_all(folder);
        std::filesystem::copy(SampleWorldWithoutDailyRewards(), folder,
                              std::filesystem::copy_options::recursive);
        auto player = ReadJson(folder / "new-player.json");
        change(player);
        WriteJson(folder / "new-player.json", player);
    }
    ~ChangedWorld() {
        std::error_code ignored;
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test run.
        std::filesystem::remove_all(folder, ignored);
    }
    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
};

class HeroFaultJourney : public ::testing::TestWithParam<HostileAnswer> {};

TEST_P(HeroFaultJourney, AnAnswerThatCannotBeHandledLeavesAWayOnWithAtMostOneBox) {
    const auto& row = GetParam();
    // Declared before the driver so that it is destroyed after it: the folder must exist for as
    // long as the game and its server may read from it.
    std::unique_ptr<ChangedWorld> world;
    auto options = GameLaunch();
    if (row.newPlayer) {
        world = std::make_unique<ChangedWorld>(row.newPlayer);
        options.standInWorld = world->Folder();
    }
    options.standInStart = row.start;
    GameDriver driver(options);
    driver.AllowErrors();
    // In place before the steps, so that the very first asking they cause already meets the
    // changed answer.
    driver.Server()->ReplaceAnswer(row.request, row.replace, false);
    row.act(driver);
    if (HasFatalFailure()) return;
    // Counts afresh at each call, so the same lambda serves for the wait and for the later limit.
    const auto heard = [&] { return Count(driver.Server()->Requests(), row.request); };
    ASSERT_TRUE(driver.WaitUntil([&] { return heard() > 0; }, "the request", GameDriver::LONG_WAIT));
    if (row.box)
        ASSERT_TRUE(driver.WaitUntil([] { return !Boxes().empty(); }, "the box", GameDriver::LONG_WAIT));
    // Time for a retry or a second box to turn up. Without it the checks below could pass before
    // the game had done anything wrong.
    Idle(driver, 4);
    // Shows that the replaced answer was really served; otherwise a row expecting no box could
    // pass without testing anything.
    EXPECT_FALSE(driver.Server()->FiredFaults().empty());
    // An upper limit, not an exact count: the mailbox row allows two askings but passes with one.
    EXPECT_LE(heard(), row.asked) << "asked again by itself";
    EXPECT_FALSE(LoadingScreen::IsShowing()) << "the loading screen is held for good";
    // Compares the whole list, so a second box fails as surely as a wrong text.
    EXPECT_EQ(Boxes(), row.box ? std::vector<std::string>{row.box} : std::vector<std::string>{});
    if (row.check) row.check(driver);
    // Rows without a box end here; an `after` step runs only in rows that have one.
    if (!row.box) return;
    driver.Snapshot("box");
    driver.Click(OKAY);
    ASSERT_TRUE(driver.WaitUntil([] { return Boxes().empty(); }, "the box to go"));
    // Sixty more frames, in which a box that comes back once dismissed would be seen.
    Idle(driver, 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(LoadingScreen::IsShowing());
    if (row.after) row.after(driver);
}

// googletest allows only letters, digits and underscores in these names, so the rows go by index,
// not description. A row put in the middle shifts the names of those after it.
INSTANTIATE_TEST_SUITE_P(ToTheHerosRequests, HeroFaultJourney, ::testing::ValuesIn(ROWS),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

// Spoils the start bundle itself, so no player's steps are needed: loading alone must bring the
// box. The item list lies two levels down, under "p" and then "inv_getlist", which is why the
// single-key helpers above do not serve here.
TEST(HeroFaultStart, StatPointsBelowZeroInTheStartBundleAreRefusedWithTheSevereBoxAndNotAskedAgain) {
    GameDriver driver(GameLaunch());
    driver.AllowErrors();
    // The item list of the start bundle, in the part of its own request.
    driver.Server()->ReplaceAnswer(
        "start",
        [](HttpAnswer served) {
            auto answer = Opened(served);
            const auto items = answer.GetVarnObject("p")->GetVarnObject("inv_getlist");
            auto list = boost::json::parse(VarnObjectExtensions::GetJsonText(*items, "itms").value_or("[]"));
            for (auto& item : list.as_array())
                if (IsCurrency(item.as_object(), "sp")) item.as_object()["quantity"] = -7;
            VarnObjectExtensions::PutJsonText(*items, "itms", boost::json::serialize(list));
            return Sealed(answer);
        },
        false);
    ASSERT_TRUE(driver.WaitUntil([] { return !Boxes().empty(); }, "the box", GameDriver::LONG_WAIT));
    Idle(driver, 4);
    // Has to be an ASSERT, as the lines below read the first element.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].starts_with("A severe error has occurred:")) << Boxes()[0];
    EXPECT_NE(Boxes()[0].find("below none"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(Count(driver.Server()->Requests(), "start"), 1);
}

// Starts the game with a data folder in which no cache folder can be made, and expects it to reach
// the town all the same. The log must mention the unkept archives exactly once, and no line may
// report a failed download, so a cache that cannot be written must not pass for a network fault.
TEST(ReadOnlyDataFolderJourney, TheGameReachesTheTownWithoutACacheAndSaysSoOnce) {
    // Filled in by the launch hook through a reference and read again at the end, so it is
    // declared outside the hook and before the driver.
    std::filesystem::path folder;
    GameDriver driver(GameLaunch([&folder](BootOptions& boot, GameDriver& game) {
        folder = game.Scratch() / "read-only";
        std::filesystem::create_directories(folder);
        // The super-user writes through a folder's mode; a file where the cache folder would go stops it too.
        if (::geteuid() == 0)
            std::ofstream(folder / "cache") << "in the way";
        else
            std::filesystem::permissions(folder, std::filesystem::perms(0555));
        boot.dataDir = folder;
    }));
    driver.AllowErrors();  // The install id and the preferences cannot be kept either, and say so.
    ASSERT_TRUE(InTown(driver));
    const auto said = std::ranges::count_if(driver.LogLines(), [](const std::string& line) {
        return line.find("Archives cannot be kept") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
    for (const auto& line : driver.LogLines())
        EXPECT_EQ(line.find("could not be downloaded"), std::string::npos) << line;
    // Gives the owner full access again, so that the folder is no longer write-protected when the
    // test ends.
    std::filesystem::permissions(folder, std::filesystem::perms(0700));
}

}  // namespace
}  // namespace corvel::testing
