// A visit to the town's NPC: his window with the first-time dialogue over it, the figure and the town
// behind; an answer, a quest accepted and its start dialogue, and the quest's tile afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "assets/archives/AssetManager.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "journeys/town/TownSteps.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "quests/dialogue/ConversationState.h"
#include "screens/items/ItemTile.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "support/Reading.h"
#include "support/StandInServer.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/widgets/ScrollWidgets.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {
namespace {

using road::WaitForScreen;
using town::OpenDialogue;
using town::TitleOf;

void WaitForQuiet(GameDriver& driver) {
    driver.WaitUntil([] { return LoadingCoverGone(); }, "the loading screen to go", GameDriver::LONG_WAIT);
    driver.WaitUntilIdle("the screen to settle");
}

/// Where a dialogue shows, its text panel starts right of the room that its speaker's figure keeps free of
/// text, so that the panel never covers the figure.
void ExpectThePanelBesideTheSpeaker(GameDriver& driver, const std::string& shot) {
    const auto* dialogue = driver.Find("Dialogue");
    if (!dialogue || !driver.App().FindObjectOfType<DialogueWindow>()) return;
    const auto* figure = driver.Find("Speaker/Figure");
    const auto* panel = driver.Find("Dialogue/Row/Text/Frame");
    ASSERT_TRUE(figure && panel) << shot;
    const auto regions = figure->GetComponentsInChildren<TextUnsafeRegion>();
    ASSERT_FALSE(regions.empty()) << shot << ": the speaker marks no room of its own";
    float figureRight = std::numeric_limits<float>::lowest();
    for (const auto* region : regions)
        for (const auto& corner : region->GetCornersInLocalSpaceOf(*dialogue))
            figureRight = std::max(figureRight, corner.x);
    const float panelLeft = dialogue->InverseTransformPoint(panel->Rect()->GetWorldCorners().Min()).x;
    EXPECT_GE(panelLeft, figureRight) << shot << ": the text panel covers the speaker";
    // However wide the screen, the panel keeps a reading width rather than a bar across it.
    const float panelRight = dialogue->InverseTransformPoint(panel->Rect()->GetWorldCorners().Max()).x;
    EXPECT_LE(panelRight - panelLeft, 1000) << shot << ": the text panel runs too wide";
}

void LookAtEveryShape(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {1600, 720}}) {
        driver.SetScreen({width, height});
        const std::string shot = name + "-" + std::to_string(width);
        EXPECT_EQ(driver.Snapshot(shot), std::vector<std::string>{}) << name;
        ExpectThePanelBesideTheSpeaker(driver, shot);
    }
    driver.SetScreen({1280, 720});
}

/// Presses the dialogue's answer that reads the text.
void Answer(GameDriver& driver, DialogueWindow& dialogue, std::string_view text) {
    for (const auto& button : dialogue.Buttons()) {
        if (!button) continue;
        auto* label = button->Owner().FindInSubtree("Label");
        if (TextOf(label) != text) continue;
        // A player's pause after the press before: the game drops the second press of a quick double
        // click whose first closed a window, and the answers of one dialogue after another stand alike.
        driver.PassTime(0.5);
        driver.ClickAt(driver.ScreenPointOf(*label));
        return;
    }
    ADD_FAILURE() << "no answer \"" << text << "\"";
}

NPCQuestTile* TileOf(NPCWindow& window, const std::string& questID) {
    const auto found = window.QuestTiles().find(questID);
    return found == window.QuestTiles().end() ? nullptr : found->second.Get();
}

bool ButtonShown(NPCQuestTile& tile, std::string_view name) {
    const auto* button = tile.Owner().FindInSubtree(name);
    return button && button->ActiveInHierarchy();
}

/// A rectangle in world space.
struct Area {
    glm::vec2 min{0}, max{0};
    bool Inside(const Area& outer, float slack) const {
        return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack && max.x <= outer.max.x + slack &&
               max.y <= outer.max.y + slack;
    }
    bool Meets(const Area& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

Area AreaOf(const engine::Node& node) {
    const auto corners = node.Rect()->GetWorldCorners();
    return {glm::vec2(corners.Min()), glm::vec2(corners.Max())};
}

/// Each quest card shows every reward of its quest whole: inside the card, cut by no mask and under none
/// of its buttons.
void ExpectEveryRewardShownWhole(NPCWindow& window) {
    int cards = 0;
    for (const auto& [id, tile] : window.QuestTiles()) {
        if (!tile || !tile->Owner().ActiveInHierarchy()) continue;
        ++cards;
        const auto quest = QuestController::Current()->questStorage().ByID(id);
        ASSERT_TRUE(quest && quest->Content()) << id;
        const auto& card = tile->Owner();
        const auto shown = card.GetComponentsInChildren<ItemQtyRefTile>();
        EXPECT_EQ(shown.size(), quest->Content()->rewards.size()) << id;
        std::vector<Area> buttons;
        for (const char* name : {"Talk", "Accept", "Complete", "GoNow"})
            if (const auto* button = card.FindInSubtree(name); button && button->ActiveInHierarchy())
                buttons.push_back(AreaOf(*button));
        for (const auto* reward : shown) {
            const Area area = AreaOf(reward->Owner());
            const std::string name = id + "/" + reward->Owner().Path();
            EXPECT_TRUE(area.Inside(AreaOf(card), 0.5f)) << name << " lies outside its card";
            for (const auto* at = reward->Owner().Parent(); at && at != &card; at = at->Parent())
                if (at->GetComponent<engine::RectMask2D>())
                    EXPECT_TRUE(area.Inside(AreaOf(*at), 0.5f)) << name << " is cut by " << at->Path();
            for (const auto& button : buttons)
                EXPECT_FALSE(area.Meets(button)) << name << " lies under a button";
        }
    }
    EXPECT_GT(cards, 0);
}

/// The day's reward greets the player on arrival: Continue, then each items received window on top.
void CollectTheDaysReward(GameDriver& driver) {
    ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "the day's reward on arrival";
    driver.WaitUntilIdle("the day's reward");
    driver.Click("DailyLogin/Frame/Continue");
    driver.WaitUntil([&] { return driver.Find("DailyLogin/Frame") == nullptr; }, "the daily window to close");
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue"), nullptr) << "the day's items";
    for (int window = 0; window < 4 && driver.Find("ItemsReceived/Frame/Continue"); ++window) {
        const auto before = driver.App().FindObjectsOfType<ItemsReceivedWindow>().size();
        driver.WaitUntilIdle("the rows and their pictures");
        // Continue stands where the press before it stood, which closed a window: the game drops a
        // second press there that comes as quickly as a double click's, so the player's pause comes first.
        driver.PassTime(0.5);
        driver.Click("ItemsReceived/Frame/Continue");
        driver.WaitUntil(
            [&] { return driver.App().FindObjectsOfType<ItemsReceivedWindow>().size() < before; },
            "the items received to close");
    }
    EXPECT_EQ(driver.Find("ItemsReceived/Frame"), nullptr);
    WaitForQuiet(driver);
}

// Set up again after the screen changed shape (a quest's news shows or hides places), the places landed
// where the town had stood at first, thousands of pixels off a wide screen.
TEST(TownNPCJourney, PlacesSetUpAgainOnAScreenOfAnotherShapeStayWhereTheTownShowsThem) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.WaitUntilStill("the town");
    for (const glm::ivec2 screen : {glm::ivec2{2400, 1080}, glm::ivec2{960, 720}}) {
        SCOPED_TRACE(screen.x);
        driver.SetScreen(screen);
        driver.WaitUntilStill("the town at this shape");
        std::vector<std::pair<TownButton*, glm::vec2>> shown;
        for (auto* place : driver.App().FindObjectsOfType<TownButton>())
            if (place->Owner().ActiveInHierarchy())
                shown.emplace_back(place, driver.ScreenPointOf(place->Owner()));
        ASSERT_FALSE(shown.empty());
        for (auto& [place, at] : shown) place->Reset();
        driver.WaitUntilStill("the places set up again");
        for (auto& [place, at] : shown) {
            const glm::vec2 now = driver.ScreenPointOf(place->Owner());
            EXPECT_NEAR(now.x, at.x, 1) << place->Owner().Path();
            EXPECT_NEAR(now.y, at.y, 1) << place->Owner().Path();
        }
        EXPECT_EQ(driver.CoveredPlaces(), std::vector<std::string>{});
    }
}

TEST(TownNPCJourney, WardenHoltGreetsOnTheFirstVisitAndAQuestAcceptedThroughItsDialogueIsStarted) {
    GameDriver driver(GameLaunch(nullptr, DailyRewards::On));
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    CollectTheDaysReward(driver);
    LookAtEveryShape(driver, "town");

    ASSERT_NE(TownPlace(driver, "Warden Holt"), nullptr);
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Warden Holt")));
    auto* first = OpenDialogue(driver);
    ASSERT_NE(first, nullptr);
    auto* npcWindow = driver.App().FindObjectOfType<NPCWindow>();
    ASSERT_NE(npcWindow, nullptr) << "the dialogue opened without the NPC's window";
    EXPECT_EQ(TitleOf(driver, "NPCWindow"), "Warden Holt Quests");
    EXPECT_EQ(TitleOf(driver, "Dialogue"), "Warden Holt:");
    EXPECT_EQ(first->CurrentNPCID(), std::optional<std::string>("warden_holt"));
    EXPECT_EQ(TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")),
              "Welcome to Burden's Rest, traveller. Mind the wolves.");
    EXPECT_TRUE(driver.Find("Speaker/Figure")->ChildCount() > 0) << "no figure";
    EXPECT_NE(driver.Find("Dialogue/Backdrop/Picture"), nullptr) << "no town behind";
    LookAtEveryShape(driver, "first-dialogue");

    Answer(driver, *first, "Thank you.");
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<DialogueWindow>() == nullptr; },
                     "the dialogue to close");
    WaitForQuiet(driver);
    ASSERT_NE(driver.Find("NPCWindow/Frame/Portrait/Figure"), nullptr) << "the NPC window shows no figure";
    auto* wolves = TileOf(*npcWindow, "the_wolfden");
    ASSERT_NE(wolves, nullptr);
    EXPECT_EQ(TextOf(wolves->Owner().FindInSubtree("QuestName")), "The Wolfden");
    EXPECT_TRUE(ButtonShown(*wolves, "Accept"));
    ExpectEveryRewardShownWhole(*npcWindow);
    LookAtEveryShape(driver, "npc-window");

    driver.ClickAt(driver.ScreenPointOf(*wolves->Owner().FindInSubtree("Accept")));
    auto* start = OpenDialogue(driver);
    ASSERT_NE(start, nullptr) << "Accept opened no start dialogue";
    EXPECT_EQ(
        TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")).rfind("Ash wolves have been taking sheep", 0),
        0u);
    LookAtEveryShape(driver, "start-dialogue");
    Answer(driver, *start, "I will.");
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<DialogueWindow>() == nullptr; },
                     "the start dialogue to close", GameDriver::LONG_WAIT);
    WaitForQuiet(driver);

    const auto quest = QuestController::Current()->questStorage().ByID("the_wolfden");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->Phase, QuestProgressionPhase::Started);
    ASSERT_NE(driver.App().FindObjectOfType<NPCWindow>(), nullptr);
    EXPECT_FALSE(ButtonShown(*wolves, "Accept"));
    EXPECT_TRUE(ButtonShown(*wolves, "Talk"));
    EXPECT_EQ(ButtonShown(*wolves, "GoNow"), quest->Content()->startDeepLink != nullptr);
    ExpectEveryRewardShownWhole(*driver.App().FindObjectOfType<NPCWindow>());
    LookAtEveryShape(driver, "quest-started");

    // An acceptance at an NPC whose quest it is not matches no quest and is dropped: the loading screen
    // goes and the dialogue closes, with the quest as it was.
    driver.Click("NPCWindow/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<NPCWindow>() == nullptr; },
                     "the window to close");
    const auto holt = Codex::NPCBook().Lookup("warden_holt");
    auto ask = std::make_shared<DialogueContentData>();
    ask->id = "weigh_a_pouch";
    ask->dialogues.push_back(
        {"ask", "warden_holt", "Will you weigh a pouch for Mother Brisk?", {{"accept_quest", "Yes."}}});
    ASSERT_NE(DialogueWindowAsset::CreateAndShowInScene(holt, ask, "a_fair_trade"), nullptr);
    auto* wrongNPC = OpenDialogue(driver);
    ASSERT_NE(wrongNPC, nullptr);
    Answer(driver, *wrongNPC, "Yes.");
    EXPECT_TRUE(driver.WaitUntil(
        [&] {
            return driver.App().FindObjectOfType<DialogueWindow>() == nullptr && !LoadingScreen::IsShowing();
        },
        "the dropped acceptance to let the loading screen go", GameDriver::LONG_WAIT));
    EXPECT_EQ(QuestController::Current()->questStorage().ByID("a_fair_trade")->Phase,
              QuestProgressionPhase::Unlocked);

    // A dialogue without a quest says so; one the book does not hold, or one without a node, opens nothing
    // and holds nothing.
    ASSERT_NE(DialogueWindowAsset::CreateAndShowInScene(holt, ask, std::nullopt), nullptr);
    auto* noQuest = OpenDialogue(driver);
    ASSERT_NE(noQuest, nullptr);
    Answer(driver, *noQuest, "Yes.");
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
    EXPECT_EQ(TextOf(driver.Find("MessageBox/Frame/Body/Message")), "There was no quest to accept!");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    EXPECT_EQ(DialogueWindowAsset::CreateAndShowInScene(holt, "no_such_dialogue", std::nullopt), nullptr);
    auto silent = std::make_shared<DialogueContentData>();
    silent->id = "holt_silent";
    EXPECT_EQ(DialogueWindowAsset::CreateAndShowInScene(holt, silent, std::nullopt), nullptr)
        << "a dialogue without a node opens nothing";
    driver.WaitUntilIdle("whatever the dialogues bring");
    EXPECT_FALSE(LoadingScreen::IsShowing());

    // The NPC window's acceptance is still on its way when the dialogue's own comes: the dialogue waits for
    // the quest to start, then lets the loading screen go, and the quest is taken once.
    const auto brisk = Codex::NPCBook().Lookup("mother_brisk");
    ASSERT_NE(DialogueWindowAsset::CreateAndShowInScene(brisk, ask, "a_fair_trade"), nullptr);
    auto* trade = OpenDialogue(driver);
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(
        Corvel2::Instance().Part<ConversationState>()->AcceptQuestFromNPC("mother_brisk", "a_fair_trade"));
    ASSERT_GT(QuestController::Current()->ServerRequestsPending(), 0) << "the first acceptance went";
    const auto yes = std::ranges::find_if(trade->Buttons(), [](const auto& button) {
        return button && TextOf(button->Owner().FindInSubtree("Label")) == "Yes.";
    });
    ASSERT_NE(yes, trade->Buttons().end());
    (*yes)->CallOnClick();  // In the same frame, before any answer can come.
    EXPECT_TRUE(LoadingScreen::IsShowing()) << "the dialogue's acceptance waits";
    EXPECT_TRUE(driver.WaitUntil(
        [&] {
            return driver.App().FindObjectOfType<DialogueWindow>() == nullptr && !LoadingScreen::IsShowing();
        },
        "the acceptance on its way to let the loading screen go", GameDriver::LONG_WAIT));
    EXPECT_EQ(QuestController::Current()->questStorage().ByID("a_fair_trade")->Phase,
              QuestProgressionPhase::Started);
    driver.WaitUntilIdle("whatever the second acceptance brings");
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "the second acceptance was refused";

    // The miller is a picture rather than a doll; she speaks both nodes, so her figure stays.
    const auto anwen = Codex::NPCBook().Lookup("miller_anwen");
    ASSERT_NE(DialogueWindowAsset::CreateAndShowInScene(anwen, "anwen_first", std::nullopt), nullptr);
    auto* miller = OpenDialogue(driver);
    ASSERT_NE(miller, nullptr);
    EXPECT_EQ(TitleOf(driver, "Dialogue"), "Miller Anwen:");
    const auto* figure = driver.Find("Speaker/Figure");
    ASSERT_EQ(figure->ChildCount(), 1u);
    const auto* picture = figure->Children().front().get();
    LookAtEveryShape(driver, "picture-dialogue");
    Answer(driver, *miller, "What thing?");
    driver.WaitUntilIdle("the next line");
    EXPECT_EQ(TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")).rfind("Nobody who went up the stairs", 0),
              0u);
    ASSERT_EQ(figure->ChildCount(), 1u);
    EXPECT_EQ(figure->Children().front().get(), picture) << "the same speaker's figure was made again";
    Answer(driver, *miller, "Farewell.");
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.App().FindObjectOfType<DialogueWindow>() == nullptr; },
                                 "the miller's dialogue to close"));

    // A second visit greets no more: the window opens alone.
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Warden Holt")));
    ASSERT_NE(driver.WaitFor("NPCWindow/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    WaitForQuiet(driver);
    EXPECT_EQ(driver.App().FindObjectOfType<DialogueWindow>(), nullptr)
        << "the first-time dialogue came again";
}

/// How many times the stand-in has been asked for Warden Holt's archive.
std::size_t FetchesOfHoltsPicture(GameDriver& driver) {
    const auto requests = driver.Server()->Requests();
    return static_cast<std::size_t>(
        std::ranges::count(requests, std::string("/content/AssetBundles/Linux/npc_npc_warden_holt")));
}

/// Leaves the town by its gate and comes back to it from the territory.
void LeaveTheTownAndComeBack(GameDriver& driver) {
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Leave Town")));
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_burdens_rest");
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.WaitUntil([&] { return TownPlace(driver, "Warden Holt") != nullptr; }, "Warden Holt's place");
    WaitForQuiet(driver);
}

// When the server failed to send Warden Holt's picture, his place and his window still served, but the
// picture was not asked for again until the game was started anew, and his dialogue stood on a blank sky
// though his record names the town behind him.
TEST(TownNPCJourney, AGiverWhosePictureFailedToComeStillServesAndHisPictureIsAskedAgainAfterAWait) {
    auto options = GameLaunch();
    options.faults = {"/content/AssetBundles/Linux/npc_npc_warden_holt: error 4, once"};
    GameDriver driver(options);
    // The archives' waits run on a clock of the test's own.
    const auto elapsed = std::make_shared<std::chrono::system_clock::duration>(0);
    AssetManager::Instance()->SetClock(
        [start = std::chrono::system_clock::now(), elapsed] { return start + *elapsed; });
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // The quests' answer to the arrival shows his place.
    driver.WaitUntil([&] { return TownPlace(driver, "Warden Holt") != nullptr; }, "Warden Holt's place",
                     GameDriver::LONG_WAIT);
    WaitForQuiet(driver);
    ASSERT_EQ(driver.Server()->FiredFaults().size(), 1u) << "his picture was not asked for";
    EXPECT_EQ(driver.Snapshot("town-without-his-picture"), std::vector<std::string>{});

    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Warden Holt")));
    auto* first = OpenDialogue(driver);
    ASSERT_NE(first, nullptr) << "his place opens nothing";
    WaitForQuiet(driver);
    EXPECT_NE(driver.Find("Dialogue/Backdrop/Picture"), nullptr) << "no town behind";
    EXPECT_EQ(driver.Snapshot("dialogue-without-his-picture"), std::vector<std::string>{});
    Answer(driver, *first, "Thank you.");
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<DialogueWindow>() == nullptr; },
                     "the dialogue to close");
    ASSERT_NE(driver.WaitFor("NPCWindow/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    WaitForQuiet(driver);
    driver.Click("NPCWindow/Frame/CloseButton");
    driver.WaitForGone("NPCWindow/Frame");
    WaitForQuiet(driver);

    // Shown again at once, the place does not ask again; after the wait it does, and the picture comes.
    LeaveTheTownAndComeBack(driver);
    EXPECT_EQ(FetchesOfHoltsPicture(driver), 1u) << "asked again within the wait";
    *elapsed += AssetManager::FIRST_REFETCH_WAIT;
    LeaveTheTownAndComeBack(driver);
    EXPECT_EQ(FetchesOfHoltsPicture(driver), 2u) << "not asked again after the wait";
    EXPECT_EQ(AssetManager::Instance()->DownloadErrors().count("npc_npc_warden_holt"), 0u);
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Warden Holt")));
    ASSERT_NE(driver.WaitFor("NPCWindow/Frame/Portrait/Figure", GameDriver::LONG_WAIT), nullptr)
        << "his window shows no figure once his picture has come";
    WaitForQuiet(driver);
    EXPECT_EQ(FetchesOfHoltsPicture(driver), 2u);
}

}  // namespace
}  // namespace corvel::testing
