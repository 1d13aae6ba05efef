// A long session through the hero's and the town's windows, in an order drawn from a fixed seed, on a
// clock that runs minutes ahead between the steps so that the archives that nobody asked for in a while
// are let go, as in half an hour of play. Every figure on the screen is checked after each step.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assets/archives/AssetManager.h"
#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/AvatarDisplay.h"
#include "assets/avatars/AvatarEquipment.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/mail/MailWindows.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using namespace road;

/// What each figure on the screen lacks of the parts that figures of its body drew when first seen: a
/// paper doll's own layers (not what it wears, which the item sets change) and its face, a skeletal
/// figure's picture.
class FigureWatch {
public:
    /// One line for each figure that lacks a part, naming the parts.
    std::vector<std::string> Missing(GameDriver& driver) {
        std::vector<std::string> missing;
        for (auto* display : driver.App().FindObjectsOfType<AvatarDisplay>()) {
            auto* figure = display->Figure();
            if (!figure || !display->Ready() || !figure->ActiveInHierarchy()) continue;
            auto* look = figure->GetComponentInChildren<AvatarAppearance>(engine::Search::IncludeInactive);
            if (!look) continue;
            ++figuresSeen;
            const auto drawn = OwnParts(*figure);
            const auto [expected, first] = baseline.try_emplace(look->Gender(), drawn);
            std::vector<std::string> lost;
            for (const auto& part : expected->second)
                if (!drawn.contains(part)) lost.push_back(part);
            if (first && drawn.size() < 12) lost.push_back(fmt::format("all but {} parts", drawn.size()));
            if (!lost.empty())
                missing.push_back(fmt::format("{}: no {}", Place(*display), fmt::join(lost, ", ")));
        }
        for (auto* skeleton : driver.App().FindObjectsOfType<engine::SkeletonAnimation>()) {
            if (!skeleton->Owner().ActiveInHierarchy() || !skeleton->Data()) continue;
            ++figuresSeen;
            if (!skeleton->CurrentTexture() || !skeleton->CurrentMesh() ||
                skeleton->CurrentMesh()->indices.empty())
                missing.push_back(Place(*skeleton) + ": no picture");
        }
        return missing;
    }
    int FiguresSeen() const { return figuresSeen; }

private:
    /// The last few parts of the component's path, from its window down.
    static std::string Place(const engine::Component& component) {
        const std::string path = component.Owner().Path();
        auto start = path.size();
        for (int parts = 0; parts < 5 && start != std::string::npos && start > 0; ++parts)
            start = path.rfind('/', start - 1);
        return start == std::string::npos ? path : path.substr(start + 1);
    }

    /// The names of the doll's layers that show a picture of its own, the face among them.
    static std::set<std::string> OwnParts(engine::Node& figure) {
        std::set<const engine::SpriteRenderer*> worn;
        if (auto* equipment = figure.GetComponentInChildren<AvatarEquipment>(engine::Search::IncludeInactive))
            for (auto* layer : equipment->Layers()) worn.insert(layer);
        auto* look = figure.GetComponentInChildren<AvatarAppearance>(engine::Search::IncludeInactive);
        // The hair's pictures are the style's and head gear hides them; the face is checked on its own.
        for (auto* layer : {look->HairFront(), look->HairBack()}) worn.insert(layer);
        std::set<std::string> parts;
        for (auto* layer :
             figure.GetComponentsInChildren<engine::SpriteRenderer>(engine::Search::IncludeInactive))
            if (!worn.contains(layer) && layer->Sprite()) parts.insert(layer->Owner().Name());
        return parts;
    }

    std::map<Gender, std::set<std::string>> baseline;
    int figuresSeen = 0;
};

class LongSession {
public:
    LongSession(GameDriver& driver, std::uint64_t seed) : driver(driver), random(seed) {
        // The archives' expiry runs on a clock of the session's own, which the steps move on; it may be
        // read after the session, as the game closes.
        AssetManager::Instance()->SetClock(
            [start = std::chrono::system_clock::now(), elapsed = elapsed] { return start + *elapsed; });
    }

    void Play(std::chrono::seconds realTime, int leastSteps) {
        const std::vector<std::pair<const char*, void (LongSession::*)()>> steps = {
            {"item set", &LongSession::ChooseAnItemSet},      {"bag", &LongSession::LookInTheBag},
            {"overflow", &LongSession::LookAtTheOverflow},    {"mail", &LongSession::ReadTheMail},
            {"NPC", &LongSession::TalkToTheWarden},           {"quest log", &LongSession::OpenTheQuestLog},
            {"pre-instance", &LongSession::LookAtTheWolfden},
        };
        const auto deadline = std::chrono::steady_clock::now() + realTime;
        while (stepsTaken < leastSteps || std::chrono::steady_clock::now() < deadline) {
            const auto& [name, step] = steps[static_cast<std::size_t>(random.Range(0, int(steps.size())))];
            current = fmt::format("step {} ({}), {} min into the session", stepsTaken + 1, name,
                                  std::chrono::duration_cast<std::chrono::minutes>(*elapsed).count());
            (this->*step)();
            if (::testing::Test::HasFatalFailure()) return;
            Check("after it");
            LetMinutesPass();
            ++stepsTaken;
            if (!broken.empty()) return;  // The first step that breaks a figure is the one to read.
        }
    }

    const std::vector<std::string>& Broken() const { return broken; }
    int StepsTaken() const { return stepsTaken; }
    /// How often a doll's archive was let go, and how many figures were looked at after the first time.
    int DollReleases() const { return dollReleases; }
    int FiguresAfterARelease() const { return figuresAfterARelease; }
    std::chrono::minutes SessionLength() const {
        return std::chrono::duration_cast<std::chrono::minutes>(*elapsed);
    }

private:
    /// One to four minutes of play pass on the session's clock; the frames until the archive manager's
    /// next pass over the expired archives let them go.
    void LetMinutesPass() {
        const auto before = AssetManager::Instance()->AvailableBundleKeys();
        *elapsed += std::chrono::seconds(random.Range(60, 240));
        const auto frame = driver.App().Time().frame;
        driver.Frames(int(AssetManager::EXPIRY_PASS_FRAMES - frame % AssetManager::EXPIRY_PASS_FRAMES) + 1);
        const auto after = AssetManager::Instance()->AvailableBundleKeys();
        for (const auto& name : before)
            if (std::find(after.begin(), after.end(), name) == after.end() && name.starts_with("avatar_"))
                ++dollReleases;
    }

    void Check(const char* when) {
        const int before = watch.FiguresSeen();
        for (const auto& part : watch.Missing(driver))
            broken.push_back(fmt::format("{}, {}: {}", current, when, part));
        if (dollReleases > 0) figuresAfterARelease += watch.FiguresSeen() - before;
    }

    void Settle() {
        WaitUntilSettled(driver, "the loading screen");
        // A box that a step raised (a piece that could not go on, a reward's items) is read and closed.
        for (int i = 0; i < 6; ++i) {
            if (driver.Find("MessageBox/Frame/Body/Buttons/Okay"))
                driver.Click("MessageBox/Frame/Body/Buttons/Okay");
            else if (driver.Find("ItemsReceived/Frame/Continue"))
                driver.Click("ItemsReceived/Frame/Continue");
            else
                break;
            driver.Frames(30);
        }
    }

    void Close(const std::string& window) {
        driver.Click(window + "/Frame/CloseButton");
        driver.WaitUntil([&] { return driver.Find(window + "/Frame") == nullptr; }, window + " to close");
        // A player's next tap, often on the close button of the window beneath, comes later than the second
        // press of a double click, which the game drops.
        driver.PassTime(0.5);
    }

    /// The hero's window, its figure looked at on the equipment tab, then the tab asked for.
    void OpenProfile(const char* tab) {
        driver.Click("CurrencyBar/Portrait");
        for (const std::string shown : {"TabEquipment", tab}) {
            ASSERT_NE(driver.WaitFor("PlayerProfile/Frame/Pages/Tabs/" + shown), nullptr);
            driver.Click("PlayerProfile/Frame/Pages/Tabs/" + shown);
            Settle();
            driver.Frames(30);
            Check("with the hero's window open");
        }
    }

    void ChooseAnItemSet() {
        OpenProfile("TabEquipment");
        auto* page = driver.App().FindObjectOfType<PlayerProfileEquipmentContent>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(driver.WaitUntil([&] { return page->Loadouts().has_value(); }, "the item sets"));
        Settle();
        driver.Click("PlayerProfile/Frame/Pages/EquipmentTab/SetRow/Sets");
        ASSERT_NE(driver.WaitFor("ItemSetSelector/Frame/Select"), nullptr);
        driver.Frames(30);
        const auto* options = driver.Find("ItemSetSelector/Frame/List/Viewport/Options");
        ASSERT_NE(options, nullptr);
        const auto rows = options->Children();
        ASSERT_FALSE(rows.empty());
        const auto& row = rows[static_cast<std::size_t>(random.Range(0, int(rows.size())))];
        driver.ClickAt(driver.ScreenPointOf(*row->FindInSubtree("Name")));
        driver.Frames(20);
        driver.Click("ItemSetSelector/Frame/Select");
        driver.WaitUntil([&] { return driver.Find("ItemSetSelector/Frame") == nullptr; },
                         "the sets to close");
        Settle();
        driver.Frames(30);
        Check("in the new item set");
        Close("PlayerProfile");
    }

    void LookInTheBag() {
        OpenProfile("TabBag");
        const std::string tile = "PlayerProfile/Frame/Pages/BagTab/Bag/Items/Grid/Tile";
        ASSERT_NE(driver.WaitFor(tile), nullptr);
        driver.Click(tile);
        driver.WaitUntil(
            [&] { return driver.Find("EquipmentItemInfo/Frame") || driver.Find("ItemInfo/Frame"); },
            "the item's window");
        driver.Frames(30);
        Check("with an item open");
        Close(driver.Find("EquipmentItemInfo/Frame") ? "EquipmentItemInfo" : "ItemInfo");
        Close("PlayerProfile");
    }

    void LookAtTheOverflow() {
        OpenProfile("TabBag");
        const std::string overflow = "PlayerProfile/Frame/Pages/BagTab/Bag/Controls/Overflow";
        ASSERT_NE(driver.WaitFor(overflow), nullptr);
        driver.Click(overflow);
        driver.Frames(30);
        if (driver.Find("ItemOverflow/Frame")) {  // Only while something is held above its limit.
            Check("with the overflow open");
            Close("ItemOverflow");
        }
        Close("PlayerProfile");
    }

    void ReadTheMail() {
        driver.Click("CurrencyBar/Mail");
        ASSERT_NE(driver.WaitFor("Mail/Frame/List"), nullptr);
        driver.Frames(30);
        const auto lines = RowsOf(driver, "Mail/Frame/List/Rows");
        if (!lines.empty()) {
            const auto* line = lines[static_cast<std::size_t>(random.Range(0, int(lines.size())))];
            driver.ClickAt(driver.ScreenPointOf(*line->Find("View")));
            ASSERT_NE(driver.WaitFor("MailMessage/Frame/Body"), nullptr);
            driver.Frames(30);
            Check("with a message open");
            Close("MailMessage");
        }
        Close("Mail");
    }

    engine::Node* Warden() {
        for (auto* button : driver.App().FindObjectsOfType<TownButton>())
            if (button->Data() && button->Data()->displayName == "Warden Holt" &&
                button->Owner().ActiveInHierarchy())
                return &button->Owner();
        return nullptr;
    }

    /// Answers the open dialogue at random until it closes.
    void TalkUntilTheDialogueEnds() {
        for (int line = 0; line < 12; ++line) {
            auto* dialogue = driver.App().FindObjectOfType<DialogueWindow>();
            if (!dialogue) return;
            Settle();
            driver.Frames(30);
            Check("in the dialogue");
            std::vector<engine::Node*> answers;
            for (const auto& button : dialogue->Buttons())
                if (button && button->Owner().ActiveInHierarchy())
                    if (auto* label = button->Owner().FindInSubtree("Label")) answers.push_back(label);
            if (answers.empty()) return;
            auto* answer = answers[static_cast<std::size_t>(random.Range(0, int(answers.size())))];
            driver.ClickAt(driver.ScreenPointOf(*answer));
            driver.Frames(30);
        }
    }

    void TalkToTheWarden() {
        auto* warden = Warden();
        ASSERT_NE(warden, nullptr);
        driver.ClickAt(driver.ScreenPointOf(*warden));
        driver.WaitUntil([&] { return driver.Find("NPCWindow/Frame") && !LoadingScreen::IsShowing(); },
                         "the warden's window", GameDriver::LONG_WAIT);
        // On the first visit his greeting comes over it.
        Settle();
        TalkUntilTheDialogueEnds();
        ASSERT_NE(driver.WaitFor("NPCWindow/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
        Settle();
        driver.Frames(30);
        Check("in the warden's window");
        // Talk on one of his quests, when one offers it.
        if (auto* window = driver.App().FindObjectOfType<NPCWindow>()) {
            for (const auto& [id, tile] : window->QuestTiles()) {
                auto* talk = tile ? tile->Owner().FindInSubtree("Talk") : nullptr;
                if (!talk || !talk->ActiveInHierarchy()) continue;
                driver.ClickAt(driver.ScreenPointOf(*talk));
                driver.WaitUntil([&] { return driver.App().FindObjectOfType<DialogueWindow>() != nullptr; },
                                 "the quest's dialogue", GameDriver::LONG_WAIT);
                TalkUntilTheDialogueEnds();
                break;
            }
        }
        Settle();
        TalkUntilTheDialogueEnds();
        if (driver.Find("NPCWindow/Frame")) Close("NPCWindow");
    }

    void OpenTheQuestLog() {
        driver.Click("Strip/Quests");
        ASSERT_NE(driver.WaitFor("QuestTracker/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
        driver.Frames(60);
        // A quest that asked only for the log to be opened gives its reward over it, once.
        if (driver.Find("QuestLoot/Frame/Accept")) {
            Settle();
            Check("with a quest's reward");
            driver.Click("QuestLoot/Frame/Accept");
            driver.WaitUntil([&] { return driver.Find("QuestLoot/Frame") == nullptr; }, "the reward to go");
        }
        Settle();
        Check("in the quest log");
        Close("QuestTracker");
    }

    void LookAtTheWolfden() {
        ClickBack(driver);
        ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
        driver.Click("Territory/Node_wolfden");
        ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr);
        Settle();
        driver.Frames(30);
        Check("in the pre-instance window");
        Close("PreInstanceSelect");
        driver.Click("Territory/Node_burdens_rest");
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    }

    GameDriver& driver;
    engine::Random random;
    FigureWatch watch;
    const std::shared_ptr<std::chrono::system_clock::duration> elapsed =
        std::make_shared<std::chrono::system_clock::duration>(0);
    std::string current;
    std::vector<std::string> broken;
    int stepsTaken = 0;
    int dollReleases = 0;
    int figuresAfterARelease = 0;
};

TEST(HeroLongSessionJourney, EveryFigureKeepsItsPartsThroughALongSessionInWhichIdleArchivesAreLetGo) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    LongSession session(driver, 29);
    session.Play(std::chrono::seconds(90), 12);
    EXPECT_EQ(session.Broken(), std::vector<std::string>{});
    EXPECT_GE(session.DollReleases(), 1)
        << "no doll's archive was let go in " << session.SessionLength().count() << " minutes of "
        << session.StepsTaken() << " steps";
    if (session.Broken().empty())
        EXPECT_GE(session.FiguresAfterARelease(), 10) << "too few figures were looked at afterwards";
}

}  // namespace
}  // namespace corvel::testing
