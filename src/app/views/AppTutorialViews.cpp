#include "app/views/AppTutorialViews.h"

#include <memory>

#include "assets/content/TutorialAssets.h"
#include "battle_view/scene/BattleScene.h"
#include "client/ClientViews.h"
#include "client/root/Corvel2.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/instance/InstanceScenes.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "screens/world/scenes/MapScenes.h"
#include "ui/UIManager.h"
#include "ui/tutorial/TutorialCinematic.h"
#include "ui/tutorial/TutorialText.h"
#include "ui/widgets/SmallControls.h"
#include "world/flows/InstanceUtil.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {

/// A step's asset, which start-up has loaded before the step begins. Should it not be in all the same,
/// the step does not start: the player is left with no half-built scene and no loading screen, and the
/// next log-in starts the step again.
template <class T>
std::shared_ptr<T> PreloadedOrNone(LazyAsyncAsset<T>& asset, GuidedTutorialType step) {
    try {
        if (auto loaded = asset.WaitForValue("Should have been preloaded at AutoStart")) return loaded;
        engine::Log::Error("The guided tutorial's {} step cannot start: its archive has no \"{}\".",
                           engine::EnumName(step), asset.AssetID());
    } catch (const std::exception& error) {
        engine::Log::Error("The guided tutorial's {} step cannot start: {}", engine::EnumName(step),
                           error.what());
    }
    ClientViews::Current().LiftLoadingScreen();
    return nullptr;
}

/// Plays one of the cinematic's sequences over whatever is on the screen, and then lets it go.
void PlayCinematic(const FTUETutorialAsset& ftue, bool first, std::function<void()> then) {
    auto& cinematic = ftue.InstantiateCinematic();
    const std::weak_ptr<engine::Object> life = cinematic.Owner().shared_from_this();
    auto end = [life, then = std::move(then)] {
        if (auto node = life.lock(); node && !node->IsDestroyed())
            engine::Application::Current().Destroy(static_cast<engine::Node&>(*node));
        if (then) then();
    };
    if (first)
        cinematic.ShowFirstCinematic(std::move(end));
    else
        cinematic.ShowSecondCinematic(std::move(end));
}

/// The battle step: the first cinematic plays over the tutorial battle's scene while it loads, and the
/// scripted battle begins when the cinematic ends.
void DoBattleStep() {
    const auto ftue = PreloadedOrNone(TutorialAssets::FTUETutorialAssetAsync(), GuidedTutorialType::Battle);
    if (!ftue) return;
    auto start = BattleScene::LoadTutorialBattle();
    if (!start) {
        ClientViews::Current().LiftLoadingScreen();
        return;
    }
    PlayCinematic(*ftue, true, std::move(start));
}

/// The character step: the last picture of the cinematic, then the hero wakes in the first town and is
/// shaped there.
void DoCharacterCreateStep() {
    const auto ftue =
        PreloadedOrNone(TutorialAssets::FTUETutorialAssetAsync(), GuidedTutorialType::CharacterCreate);
    if (!ftue) return;
    PlayCinematic(*ftue, false, [] {
        TutorialTracking::TrackGuidedTutorialSubStep(GuidedTutorialSubStepType::BattleEnd);
        // The window opens over whatever scene comes next, which is the town's.
        UIManager::Instance()->OnSceneChanged.AddOnce(
            [](const std::shared_ptr<GameScene>&, const std::shared_ptr<GameScene>&) {
                CustomizeAppearanceWindowUIAsset::LoadTutorial();
            });
        TownUtil::OpenTown(TownUtil::DEFAULT_TOWN);
    });
}

/// The town step: the tutorial town, where Anton waits with the tutorial's quest.
void DoTownStep() {
    const auto ftue = PreloadedOrNone(TutorialAssets::FTUETutorialAssetAsync(), GuidedTutorialType::Town);
    const auto tutorial =
        ftue ? PreloadedOrNone(TutorialAssets::TutorialAssetAsync(), GuidedTutorialType::Town) : nullptr;
    if (!tutorial) return;
    TownContentData town;
    try {
        town = ftue->GetTownContent();
    } catch (const std::exception& error) {
        engine::Log::Error("The guided tutorial's town cannot be read: {}", error.what());
        ClientViews::Current().LiftLoadingScreen();
        return;
    }
    TownScene::LoadTutorial(town, tutorial);
}

/// Hides the pre-instance window's close button once its view is there: the tutorial's instance is left
/// only by entering it.
engine::Routine HideThePreInstanceClose() {
    PreInstanceSelectDisplay* display = nullptr;
    co_yield engine::WaitUntil([&display] {
        display = engine::Application::Current().FindObjectOfType<PreInstanceSelectDisplay>();
        return display != nullptr;
    });
    if (auto* close = display->Owner().GetComponentInChildren<CloseButton>()) close->Owner().SetActive(false);
}

engine::Routine ShowTheCurrencyBarAtTheEndOfTheFrame() {
    co_yield engine::WaitForEndOfFrame{};
    if (auto* bar = CurrencyBar::Instance(); bar && UIManager::InstanceExists())
        bar->Show(UIManager::Instance()->CurrentScene());
}

/// The instance step: the highest territory, and from there the tutorial's instance, opened again at each
/// return to a territory until its map is up.
void DoInstanceStep() {
    auto* ui = UIManager::Instance();
    auto handlers = std::make_shared<engine::Lifetime>();
    ui->OnSceneChanged.Add(
        *handlers, [handlers](const std::shared_ptr<GameScene>&, const std::shared_ptr<GameScene>& current) {
            if (std::dynamic_pointer_cast<TerritoryScene>(current)) {
                InstanceUtil::OpenSoloInstanceWithContent(
                    std::string(GuidedTutorialController::TUTORIAL_INSTANCE_ID));
            } else if (std::dynamic_pointer_cast<SoloInstanceScene>(current)) {
                handlers->Renew();
                if (auto* tutorial = TutorialController::Instance())
                    engine::Scheduler::Of(engine::Application::Current())
                        .Start(*tutorial, ShowTheCurrencyBarAtTheEndOfTheFrame());
            }
        });
    ui->OnChanged.Add(*handlers, [] {
        const auto stack = UIManager::Instance()->FlattenedStack();
        if (stack.empty() || !std::dynamic_pointer_cast<PreInstanceSelectDisplayAsset>(stack.front())) return;
        if (auto* tutorial = TutorialController::Instance())
            engine::Scheduler::Of(engine::Application::Current()).Start(*tutorial, HideThePreInstanceClose());
    });
    TerritoryUtil::OpenTerritory(Corvel2::Instance().highestUnlockedTerritory());
}

}  // namespace

void AppTutorialViews::StartGuidedStep(GuidedTutorialType step) {
    if (step == GuidedTutorialType::Battle) {
        DoBattleStep();
        return;
    }
    if (step == GuidedTutorialType::CharacterCreate) {
        DoCharacterCreateStep();
        return;
    }
    if (step == GuidedTutorialType::Town) {
        DoTownStep();
        return;
    }
    if (step == GuidedTutorialType::Instance) {
        DoInstanceStep();
        return;
    }
    engine::Log::Info("The guided tutorial's {} step is not available yet.", engine::EnumName(step));
    // A player who logs in at such a step would otherwise face no scene at all.
    if (UIManager::InstanceExists() && !UIManager::Instance()->CurrentScene()) HomeUtil::GoHome();
}

namespace {

engine::Task<> ShowPopup(TriggeredTutorialType kind) {
    const auto asset = co_await TutorialAssets::TutorialAssetAsync().GetAwaiter();
    // A failure ends the task before the kind is reported, so that its screen shows it another time.
    if (!asset) throw std::runtime_error("The tutorial archive has no pop-up texts");
    const auto text = asset->GetTriggeredTutorialText(kind);
    if (!text || text->empty()) co_return;
    const bool battleHint =
        kind == TriggeredTutorialType::AbilityDetails || kind == TriggeredTutorialType::PlayerAbility;
    auto& popup = asset->InstantiateTutorialTextPopup(battleHint ? TutorialTextPopupStyle::Small
                                                                 : TutorialTextPopupStyle::Large);
    // A hint in the battle's top right corner; a screen's own text centred on the foot of the screen.
    if (battleHint)
        popup.SetPositioning({1, 1}, {-10, -10});
    else
        popup.SetPositioning({0.5f, 0}, {0, 0});
    popup.Set(*text, true);
}

}  // namespace

engine::Task<> AppTutorialViews::ShowTriggeredTutorial(TriggeredTutorialType kind) {
    return ShowPopup(kind);
}

}  // namespace corvel
