/*
 * Runs the guided tutorial's scripted battle, from its lessons to the dragon scene that closes it.
 * BattleUpdate waits for Start, then goes through three cards: it points at one, enables that card
 * alone and waits through the attack until the player may choose again. The helpers turn cards,
 * enemies and counters into screen places that are looked up anew at each call, so the hands
 * follow their targets. When the battle is complete, TutorialBattleCompleteStrategy supplies
 * CompleteTutorialBattlePhase, which plays the dragon's fire, fades the HUD and starts the next
 * guided tutorial.
 */
#include "battle_view/scene/TutorialBattle.h"

#include <functional>

#include "assets/content/TutorialAssets.h"
#include "battle/core/Battle.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/hud/BaseAbilityButton.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/scene/BattleSceneController.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Selectable.h"
#include "foundation/async/AsyncUtil.h"
#include "quests/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"

namespace corvel {

namespace {

// Given to WaitForValue as the reason why the tutorial assets are expected to be in already.
constexpr std::string_view PRELOADED = "Should have been preloaded at AutoStart";

void ReportSubStep(GuidedTutorialSubStepType subStep) {
    TutorialTracking::TrackGuidedTutorialSubStep(subStep);
}

// Without a main camera the answer is (0, 0), which callers treat like any other place.
glm::vec2 ToScreen(const glm::vec3& world) {
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return {0, 0};
    const glm::ivec2 screen = engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize();
    return glm::vec2(camera->View(screen).WorldToScreenPoint(world));
}

glm::ivec2 ScreenSize() {
    return engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize();
}

glm::vec2 ScreenCentre() {
    const glm::ivec2 screen = ScreenSize();
    // The division is between integers, so the centre falls on a whole pixel: a width of 1081
    // gives 540.
    return {screen.x / 2, screen.y / 2};
}

/// The middle of where the node is laid out, in screen pixels: its rectangle's centre, seen through the main
/// camera unless it lies on a screen overlay, whose world space is the screen's.
glm::vec2 MiddleOnScreen(const engine::Node& node) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    // A node without a rectangle counts by its own position.
    const glm::vec3 middle = rect ? rect->GetWorldCorners().Center() : node.WorldPosition();
    auto* canvas = engine::Canvas::Of(node);
    if (canvas && canvas->RootCanvas().Mode() == engine::CanvasMode::ScreenSpaceOverlay)
        return glm::vec2(middle);
    return ToScreen(middle);
}

/// A place for a hand that follows its target while it can be found, and keeps the last place found when
/// the target goes; (0, 0) when it was never found.
TutorialPointer::Place Following(std::function<std::optional<glm::vec2>()> find, glm::vec2 offset = {0, 0}) {
    // Shared, because copying the returned function must not split its memory: all copies remember
    // the same last place.
    auto last = std::make_shared<glm::vec2>(0, 0);
    // Looked for once right away, so that a target which goes before the hand first asks has still
    // left its place.
    if (const auto found = find()) *last = *found;
    return [find = std::move(find), last, offset] {
        if (const auto found = find()) *last = *found;
        // The offset is added on the way out and never stored, so it does not build up from call
        // to call.
        return glm::vec3(*last + offset, 0);
    };
}

/// Screen pixels: the rectangle that a hand covers over the whole of a pass between the two points.
struct ScreenArea {
    glm::vec2 min{0};
    glm::vec2 max{0};
    bool Overlaps(const ScreenArea& other) const {
        // The comparisons are strict: areas that merely share an edge do not overlap.
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// The box round both ends of the pass, widened by the hand's size on either side of its pivot. For
// a pass from x = 100 to 300 with a hand 40 wide, its pivot at 0.5 and a scale of 2, it runs from
// 60 to 340. A hand without a rectangle adds nothing to the box.
ScreenArea SweptBy(const TutorialPointer& pointer, glm::vec2 start, glm::vec2 end) {
    const auto* hand = pointer.Gauntlet().GetComponent<engine::RectTransform>();
    const glm::vec2 size = hand ? hand->Size() : glm::vec2(0);
    const glm::vec2 pivot = hand ? hand->Pivot() : glm::vec2(0.5f);
    const float scale = engine::Canvas::ScaleFor(static_cast<float>(ScreenSize().y));
    return {glm::min(start, end) - size * pivot * scale,
            glm::max(start, end) + size * (glm::vec2(1) - pivot) * scale};
}

/// Keeps the pop-up where the script puts it, in the top right corner, unless the hand's pass would lie
/// under it: then it stands just left of the hand, at the same height, so that neither covers the other.
/// Runs while the pop-up lasts, so that it moves again when the screen changes shape.
engine::Routine KeepBesideTheHand(engine::Ref<TutorialText> popup,
                                  std::function<std::optional<ScreenArea>()> handArea) {
    // In canvas units from the screen's top right corner, like GAP; the scale turns both into
    // pixels. CreateTutorialText starts the pop-up at the same offset.
    constexpr glm::vec2 CORNER{-10, -10};
    constexpr float GAP = 8;
    while (auto* shown = popup.Get()) {
        auto& rect = shown->PopupRect();
        const float scale = engine::Canvas::ScaleFor(static_cast<float>(ScreenSize().y));
        const glm::vec2 screen(ScreenSize());
        const glm::vec2 size = rect.Size() * scale;
        // The hand is tested against the pop-up's place in the corner, not against where it stands
        // now. Otherwise stepping aside would end the overlap, and the pop-up would jump back and
        // forth from frame to frame.
        const ScreenArea corner{screen + CORNER * scale - size, screen + CORNER * scale};
        glm::vec2 offset = CORNER;
        if (const auto hand = handArea(); hand && hand->Overlaps(corner)) {
            // The pop-up's right edge goes GAP left of the hand, but never so far that its left
            // edge comes closer than 10 units to the screen's left. At scale 1 and a width of 300,
            // a hand starting at 500 gives 492; one starting at 200 gives 310, not 192.
            const float right = std::max(hand->min.x - GAP * scale, size.x - CORNER.x * scale);
            // Back to canvas units, counted from the right edge of the screen: 492 on a screen
            // 1000 wide is -508 at scale 1.
            offset.x = (right - screen.x) / scale;
        }
        // Positioned only on a change, so a pop-up at rest is left alone each frame.
        if (rect.AnchoredPosition() != offset) shown->SetPositioning({1, 1}, offset);
        co_yield engine::NextFrame{};
    }
}

/// Ends once a phase that `isKind` takes has been entered during the player's team turn. Every other
/// phase entered after it clears the mark, so an attack that moves on within the frame is waited for
/// again.
engine::Routine WaitForPhaseEnd(std::weak_ptr<Battle> watched,
                                std::function<bool(const IBattlePhase&)> isKind) {
    const auto battle = watched.lock();
    if (!battle) co_return;
    auto done = std::make_shared<bool>(false);
    // Lives in the routine's frame, so the handler goes when the routine ends and finished waits
    // do not pile up on the battle.
    engine::Lifetime waiting;
    // Captured raw, since a shared pointer inside a handler of the battle's own event would make
    // the battle hold itself alive.
    Battle* raw = battle.get();
    // Only entries heard from here on count: a phase that is already running when the wait begins
    // does not end it.
    battle->OnEnterPhase().Add(waiting, [done, raw, isKind](const BattlePhasePtr& phase) {
        if (phase && isKind(*phase)) {
            const auto* turn = raw->CurrentTurn();
            *done = turn && turn->TurnType() == TeamType::Player;
        } else {
            *done = false;
        }
    });
    co_yield engine::WaitUntil([done, watched] { return *done || watched.expired(); });
}

// Names the awaited phase by its type; dynamic_cast lets derived phases through as well. With a
// null controller the weak pointer is empty and the routine ends at once.
template <class T>
engine::Routine WaitForPhaseEnd(BattleController* battleController) {
    return WaitForPhaseEnd(
        battleController ? battleController->Model() : nullptr,
        [](const IBattlePhase& phase) { return dynamic_cast<const T*>(&phase) != nullptr; });
}

// Inactive emitters are included, so parts of an effect that start switched off get the same
// order.
void SetParticleOrder(engine::Node& effect, int order) {
    for (auto* emitter :
         effect.GetComponentsInChildren<engine::ParticleEmitter>(engine::Search::IncludeInactive))
        emitter->SetSortingOrder(order);
}

}  // namespace

// ---- The end of the first battle ----

std::shared_ptr<AbstractBattlePhase> TutorialBattleCompleteStrategy::CompleteBattle(corvel::Battle& battle,
                                                                                    bool) {
    // Ability effects are ended first, so that none plays on into the closing scene. The second
    // argument is not consulted: the tutorial closes in the same way whatever it says.
    AbilityEffectFlow::ForceKillAll();
    return std::make_shared<CompleteTutorialBattlePhase>(&battle);
}

CompleteTutorialBattlePhase::CompleteTutorialBattlePhase(corvel::Battle* battle)
    : CompleteTutorialBattlePhase(battle, TutorialAssets::FTUETutorialAssetAsync().WaitForValue(PRELOADED)) {}

// Makes the dragon unseen, waits for the breath in its animation, burns for FIRE_SECONDS, then
// fades the HUD and moves the tutorial on. Each piece of the art may be absent, and the sequence
// still reaches its end without it.
BattleRoutine CompleteTutorialBattlePhase::OnRun() {
    battle->Board().SetLocked(true);
    auto* scene = engine::Application::Current().FindObjectOfType<BattleSceneController>();
    engine::Node* place = scene ? &scene->Owner() : nullptr;
    std::shared_ptr<engine::Node> dragon, mouth, fire;
    engine::SkeletonAnimation* figure = nullptr;
    if (ftueTutorialAsset && ftueTutorialAsset->redDragon) {
        dragon = engine::Instantiate(*ftueTutorialAsset->redDragon, place);
        dragon->SetActive(true);
        figure = dragon->GetComponent<engine::SkeletonAnimation>();
        if (figure) {
            // Kept from view over the first pause, so that the dragon is not seen before its
            // animation has been set going.
            figure->SetRendererEnabled(false);
            // The orders 50, 51 and 52 rank the dragon, its mouth and the fire among themselves.
            figure->SetSortingOrder(50);
        }
        dragon->SetLocalPosition({2, 0, 0});
        if (figure && figure->State()) figure->State()->SetAnimation(0, "all_anim", false);
        if (ftueTutorialAsset->redDragonMouth) {
            // Made as a child of the dragon, as the fire is, so that both move along with it.
            mouth = engine::Instantiate(*ftueTutorialAsset->redDragonMouth, dragon.get());
            SetParticleOrder(*mouth, 51);
            mouth->SetActive(false);
        }
        if (ftueTutorialAsset->redDragonFire) {
            fire = engine::Instantiate(*ftueTutorialAsset->redDragonFire, dragon.get());
            SetParticleOrder(*fire, 52);
            fire->SetActive(false);
        }
    }
    co_yield Pause{};

    if (figure) figure->SetRendererEnabled(true);
    auto ready = std::make_shared<bool>(false);
    // The track's handler holds the art weakly, so it neither keeps destroyed nodes alive nor acts
    // on them.
    const std::weak_ptr<engine::Node> dragonLife = dragon, mouthLife = mouth;
    const auto breathe = [ready, dragonLife, mouthLife] {
        // An animation that raises the event more than once lights the mouth and roars only the
        // first time.
        if (*ready) return;
        if (const auto lit = mouthLife.lock()) lit->SetActive(true);
        *ready = true;
        if (const auto live = dragonLife.lock())
            if (auto* roar = live->GetComponent<engine::AudioSource>()) roar->Play();
    };
    // Ends with this routine's frame, and the track's handler with it.
    engine::Lifetime listening;
    if (figure && figure->Data() && figure->Data()->HasEvent(FIRE_EVENT) && figure->State()) {
        if (const auto track = figure->State()->GetCurrent(0))
            track->OnEvent.Add(listening, [breathe](engine::TrackEntry&, const std::string& name) {
                if (name == FIRE_EVENT) breathe();
            });
        else
            breathe();
    } else {
        // A dragon without the breath's event would hold the battle's end for ever: it breathes now.
        breathe();
    }
    while (!*ready) co_yield Pause{};

    if (fire) fire->SetActive(true);
    auto& app = engine::Application::Current();
    // Measured in unscaled time, so that a changed game speed neither stretches nor shortens the
    // fire.
    const double lit = app.Time().unscaledTime;
    while (app.Time().unscaledTime - lit < FIRE_SECONDS) co_yield Pause{};

    if (auto* hud = app.FindObjectOfType<BattleUICanvas>()) {
        // The fade is an engine::Routine and this is a BattleRoutine, so the fade runs on the
        // scheduler and is polled from here.
        const auto fading = engine::Scheduler::Of(app).Start(*hud, hud->FadeOut());
        while (fading.IsRunning()) co_yield Pause{};
    }

    for (const auto& made : {dragon, mouth, fire})
        if (made) app.Destroy(*made);
    // Comes after the dragon's nodes are given up for destruction, so the next step does not start
    // with them still in use.
    if (auto* tutorial = TutorialController::Instance())
        tutorial->GuidedTutorial().CompleteAndStartNext(GuidedTutorialType::Battle);
    co_yield Pause{};
    // The battle never ends of itself: the next step's scenes replace it.
    for (;;) co_yield Pause{};
}

// ---- The script ----

TutorialBattleControllerUpdateStrategy::TutorialBattleControllerUpdateStrategy()
    : tutorialAsset(TutorialAssets::TutorialAssetAsync().WaitForValue(PRELOADED)) {}

// Inactive panels are included, so that one shown later cannot open an ally's details in the
// middle of the script.
void TutorialBattleControllerUpdateStrategy::DisableAllyButtons(BattleUICanvas* battleUI) {
    if (!battleUI) return;
    for (auto* panel : battleUI->Owner().GetComponentsInChildren<AllyPanel>(engine::Search::IncludeInactive))
        if (auto* button = panel->GetComponent<engine::Button>()) button->SetEnabled(false);
}

// A missing card group, or a card that the group does not have, is passed over.
void TutorialBattleControllerUpdateStrategy::EnableAbilityButton(AbilityButtonGroup* allyAbilities,
                                                                 std::string_view contentID, bool enabled) {
    if (!allyAbilities) return;
    if (auto* button = allyAbilities->GetAbilityButton(contentID)) button->SetEnabled(enabled);
}

// Looks only in the first wave whose view is active and stops there, so an enemy with the same
// TemplateID in a later wave is not returned. Null means that the enemy is not on show.
FighterController* TutorialBattleControllerUpdateStrategy::GetFighterController(
    BattleController* battleController, std::string_view contentID) {
    if (!battleController) return nullptr;
    for (const auto& wave : battleController->WaveControllers()) {
        auto* shown = wave.Get();
        if (!shown || !shown->Owner().ActiveInHierarchy()) continue;
        for (const auto& enemy : shown->Enemies()) {
            auto* view = enemy.Get();
            if (view && view->Model() && view->Model()->TemplateID == contentID) return view;
        }
        return nullptr;
    }
    return nullptr;
}

// Falls back step by step, from the visible counter to its panel to the enemy itself. There is no
// value only when the enemy is not found, and then Following keeps the last place.
std::optional<glm::vec2> TutorialBattleControllerUpdateStrategy::GetCooldownCounterPosition(
    BattleController* battleController, std::string_view contentID) {
    auto* enemy = GetFighterController(battleController, contentID);
    if (!enemy) return std::nullopt;
    auto* panel =
        enemy->Owner().GetComponentInChildren<CoolDownCountersPanel>(engine::Search::IncludeInactive);
    if (!panel) return ToScreen(enemy->Owner().WorldPosition());
    // The number itself, which the panel lines up at its right; the panel while it shows none.
    for (auto* counter : panel->Counters())
        if (counter && counter->Owner().ActiveInHierarchy()) return MiddleOnScreen(counter->Owner());
    return MiddleOnScreen(panel->Owner());
}

std::optional<glm::vec2> TutorialBattleControllerUpdateStrategy::GetBoardPosition(
    BattleController* battleController, std::string_view contentID) {
    auto* enemy = GetFighterController(battleController, contentID);
    if (!enemy) return std::nullopt;
    // The enemy's cell where the board lays it out in the world, which the board turns to lie flat.
    auto* board = enemy->BoardController();
    // The cell is read from the model at each call, so the hand goes along when the enemy changes
    // its position. Without a tile the enemy's own place serves.
    auto* tile = board ? board->GetTile(std::optional<Index2>(enemy->Model()->Position)) : nullptr;
    return ToScreen(tile ? tile->Owner().WorldPosition() : enemy->Owner().WorldPosition());
}

std::optional<glm::vec2> TutorialBattleControllerUpdateStrategy::GetAbilityButtonPosition(
    AbilityButtonGroup* allyAbilities, std::string_view contentID) {
    auto* button = allyAbilities ? allyAbilities->GetAbilityButton(contentID) : nullptr;
    if (!button) return std::nullopt;
    return MiddleOnScreen(button->Owner());
}

// The reference is resolved at each look, so a destroyed card group gives no place and the hand
// stays at the last one. contentID is captured as a view: its text must outlive the returned
// place, as the script's own constants do.
TutorialPointer::Place TutorialBattleControllerUpdateStrategy::AbilityButtonPlace(
    engine::Ref<AbilityButtonGroup> allyAbilities, std::string_view contentID) {
    return Following(
        [allyAbilities, contentID] { return GetAbilityButtonPosition(allyAbilities.Get(), contentID); });
}

TutorialPointer::Place TutorialBattleControllerUpdateStrategy::BoardPlace(
    engine::Ref<BattleController> battleController, std::string_view contentID) {
    return Following(
        [battleController, contentID] { return GetBoardPosition(battleController.Get(), contentID); });
}

TutorialPointer::Place TutorialBattleControllerUpdateStrategy::CooldownCounterPlace(
    engine::Ref<BattleController> battleController, std::string_view contentID, glm::vec2 offset) {
    // Following adds the offset after the projection, so it is in screen pixels and does not
    // shrink with the camera's distance.
    return Following([battleController,
                      contentID] { return GetCooldownCounterPosition(battleController.Get(), contentID); },
                     offset);
}

// Reads the screen's size at each call, so the place stays central when the window changes shape.
TutorialPointer::Place TutorialBattleControllerUpdateStrategy::ScreenCentrePlace() {
    return [] { return glm::vec3(ScreenCentre(), 0); };
}

// With destroyWhenDone false the pop-up outlasts its text, which DemonstrateDefence needs in order
// to put a second text into the same one.
TutorialText& TutorialBattleControllerUpdateStrategy::CreateTutorialText(std::string_view text,
                                                                         bool destroyWhenDone) const {
    auto& popup = tutorialAsset->InstantiateTutorialTextPopup(TutorialTextPopupStyle::Small);
    popup.SetPositioning({1, 1}, {-10, -10});
    popup.Set(std::string(text), destroyWhenDone);
    return popup;
}

// Shows the hand and waits until it has completed repeatCount passes or is gone. The calls in this
// script pass 0, which is met from the start (0 >= 0): the hand keeps playing while the script
// moves on. With 2 the script would stay for two passes.
engine::Routine TutorialBattleControllerUpdateStrategy::WaitForPointer(TutorialPointer* pointer,
                                                                       TutorialPointer::Place startPos,
                                                                       TutorialPointer::Place endPos,
                                                                       bool canDismiss, bool createTrail,
                                                                       int repeatCount) {
    if (!pointer) co_return;
    pointer->SetupAsScreenSpaceOverlay(std::move(startPos), std::move(endPos), canDismiss, createTrail);
    // Shared with the handler, because the hand can go on completing passes after this routine has
    // ended.
    auto passes = std::make_shared<int>(0);
    pointer->OnComplete.Add(pointer, [passes] { ++*passes; });
    const engine::Ref<TutorialPointer> watched(pointer);
    co_yield engine::WaitUntil(
        [passes, repeatCount, watched] { return *passes >= repeatCount || !watched.Get(); });
}

engine::Routine TutorialBattleControllerUpdateStrategy::BattleUpdate(BattleController* battleController,
                                                                     BattleUICanvas* battleUI,
                                                                     AbilityButtonGroup* allyAbilities) {
    // Holds the strategy while its script runs.
    const auto self = shared_from_this();
    // References take the place of the raw pointers, since views can be destroyed while the
    // routine is suspended. Get then gives null, which the helpers accept.
    const engine::Ref<BattleController> controller(battleController);
    const engine::Ref<AbilityButtonGroup> cards(allyAbilities);
    if (battleUI) battleUI->EnableUI(false);
    DisableAllyButtons(battleUI);
    // All three cards are off before the wait for Start, so none can be played ahead of the
    // script.
    for (const auto id : {ABILITY_1, ABILITY_2, ABILITY_3}) EnableAbilityButton(allyAbilities, id, false);
    co_yield engine::WaitUntil([self] { return self->Start; });

    ReportSubStep(GuidedTutorialSubStepType::BattleStart);
    co_yield engine::WaitForSeconds{1};

    co_yield WaitForPointer(&tutorialAsset->InstantiatePointer(), AbilityButtonPlace(cards, ABILITY_1),
                            BoardPlace(controller, FIGHTER_1), true, true, 0);
    // Enabled only once the hand is up, which is still showing the move as the card comes alive.
    EnableAbilityButton(cards.Get(), ABILITY_1, true);
    // Each lesson has two waits. The first ends when the player's attack has been set off, the
    // second when the player's team is to choose again, so whatever the enemy does in between is
    // waited out too.
    co_yield WaitForPhaseEnd<WaitForAttackToFinishPhase>(controller.Get());
    ReportSubStep(GuidedTutorialSubStepType::Thornstrke);
    co_yield WaitForPhaseEnd<WaitToChooseAttackPhase>(controller.Get());

    // Switched off before the next lesson, so that each one offers a single card.
    EnableAbilityButton(cards.Get(), ABILITY_1, false);
    co_yield DemonstrateDefence(controller.Get(), cards.Get());
    EnableAbilityButton(cards.Get(), ABILITY_2, true);
    co_yield WaitForPhaseEnd<WaitForAttackToFinishPhase>(controller.Get());
    ReportSubStep(GuidedTutorialSubStepType::Shield);
    co_yield WaitForPhaseEnd<WaitToChooseAttackPhase>(controller.Get());

    EnableAbilityButton(cards.Get(), ABILITY_2, false);
    co_yield WaitForPointer(&tutorialAsset->InstantiatePointer(), AbilityButtonPlace(cards, ABILITY_3),
                            ScreenCentrePlace(), true, true, 0);
    EnableAbilityButton(cards.Get(), ABILITY_3, true);
    co_yield WaitForPhaseEnd<WaitForAttackToFinishPhase>(controller.Get());
    ReportSubStep(GuidedTutorialSubStepType::Annihilation);
    co_yield WaitForPhaseEnd<WaitToChooseAttackPhase>(controller.Get());
    // If the battle goes on past the third attack, all three cards are off by now.
    EnableAbilityButton(cards.Get(), ABILITY_3, false);
}

// Explains the defence with two texts in one pop-up, each with a hand of its own: first at the
// enemy's counter, then from the card of ABILITY_2 to the centre of the screen. The caller enables
// that card only after this routine has ended, so it cannot be played during the first text.
engine::Routine TutorialBattleControllerUpdateStrategy::DemonstrateDefence(
    BattleController* battleController, AbilityButtonGroup* allyAbilities) {
    const engine::Ref<BattleController> controller(battleController);
    const engine::Ref<AbilityButtonGroup> cards(allyAbilities);
    auto& countdownHand = tutorialAsset->InstantiatePointer();
    const engine::Ref<TutorialPointer> firstHand(&countdownHand);
    auto& text = CreateTutorialText(COUNTDOWN_TEXT, false);
    const engine::Ref<TutorialText> popup(&text);
    text.OnClick.Add(&text, [] { ReportSubStep(GuidedTutorialSubStepType::TooltipShield1); });
    // The text stands clear of the hand that points down at the counter, at every shape of the screen.
    const auto counterTop = CooldownCounterPlace(controller, FIGHTER_1, {0, 50});
    const auto counter = CooldownCounterPlace(controller, FIGHTER_1);
    // Runs beside the script, which goes on to its own waits. Once the first hand is destroyed
    // there is no area to avoid, and the pop-up returns to its corner.
    engine::Scheduler::Of(engine::Application::Current())
        .Start(text,
               KeepBesideTheHand(popup, [firstHand, counterTop, counter]() -> std::optional<ScreenArea> {
                   const auto* hand = firstHand.Get();
                   if (!hand) return std::nullopt;
                   return SweptBy(*hand, glm::vec2(counterTop()), glm::vec2(counter()));
               }));
    co_yield WaitForPointer(&countdownHand, counterTop, counter, false, false, 0);

    // A pop-up that has gone ends the wait as well; without that test the script would stay here
    // for good.
    co_yield engine::WaitUntil([popup] { return !popup.Get() || popup.Get()->Done; });

    // The first hand was set up as not dismissible, so the script takes it away itself before the
    // second lesson begins.
    if (auto* hand = firstHand.Get()) engine::Application::Current().Destroy(hand->Owner());
    auto& defenceHand = tutorialAsset->InstantiatePointer();
    if (auto* shown = popup.Get()) {
        // The second text is the last, so this time the pop-up is told to destroy itself when
        // done.
        shown->Set(std::string(DEFEND_TEXT), true);
        shown->OnClick.Add(shown, [] { ReportSubStep(GuidedTutorialSubStepType::TooltipShield2); });
    }
    co_yield WaitForPointer(&defenceHand, AbilityButtonPlace(cards, ABILITY_2), ScreenCentrePlace(), true,
                            true, 0);
}

}  // namespace corvel
