/*
 * Connects the battle's HUD to the battle: buttons open windows, logger events become lines in a
 * slide-out log, and one full-screen image serves both the fade to black and the dimming under a
 * window. Setup needs a scene controller that already has its battle, while the battle's result
 * events are hooked up later, once the battle controller reports its own set-up complete. A win or
 * a loss then ends the subscriptions tied to untilTheEnd. New log lines are added at once, but
 * scrolling to them waits for LateUpdate.
 */
#include "battle_view/windows/BattleUICanvas.h"

#include <algorithm>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/log/BattleLog.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/hud/AbilityDescriptionWindow.h"
#include "battle_view/hud/DiscardButton.h"
#include "battle_view/scene/BattleSceneController.h"
#include "battle_view/windows/BattleWindows.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "quests/tutorial/TutorialController.h"
#include "ui/widgets/TweenUtil.h"

namespace corvel {

void BattleUICanvas::BattleLogSlideOut::Describe(engine::Fields& fields) {
    fields("logContent", logContent);
    fields("discardContent", discardContent);
    fields("entry", entry);
}

void BattleUICanvas::BattleLogSlideOut::AddLog(const std::string& text) {
    Add(logContent.Get(), text);
}

void BattleUICanvas::BattleLogSlideOut::AddDiscard(const std::string& text) {
    Add(discardContent.Get(), text);
}

// Clones the entry template under the given list and fills in its label. Does nothing when the
// list or the template is missing.
void BattleUICanvas::BattleLogSlideOut::Add(engine::Node* content, const std::string& text) {
    const auto* line = entry.Get();
    if (!content || !line) return;
    // A reader at the end of the list stays there as it grows; one who scrolled back is left reading.
    auto* scroller = content->GetComponentInParent<engine::ScrollRect>();
    // A list already noted this frame needs no second look at its position, which may have moved
    // off the end once the first new line made the content taller.
    const bool followed =
        std::ranges::any_of(following, [&](const auto& ref) { return ref.Get() == scroller; });
    // Position 0 is the end of the list, with a small tolerance: 0.005 counts as being there, 0.3
    // as having scrolled back.
    if (scroller && !followed && scroller->VerticalNormalizedPosition() <= 0.01f)
        following.emplace_back(scroller);
    // The label is looked up among inactive nodes too and set before the copy is activated, so the
    // template itself can stay hidden.
    const auto copy = engine::Instantiate(*line, content, false);
    if (auto* label = copy->GetComponentInChildren<engine::Text>(engine::Search::IncludeInactive))
        label->SetText(text);
    copy->SetActive(true);
}

// Scrolls the noted lists to their end and forgets them, so each frame decides afresh whom to
// follow. A list destroyed in the meantime is skipped.
void BattleUICanvas::BattleLogSlideOut::FollowEnds() {
    const auto scrollers = std::move(following);
    following.clear();
    for (const auto& scroller : scrollers)
        if (auto* live = scroller.Get()) live->SetVerticalNormalizedPosition(0);
}

void BattleUICanvas::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("battleController", battleController);
    fields("backButton", backButton);
    fields("fade", fade);
    fields.Optional("chatBar", chatBar);
    fields("discardButton", discardButton);
    fields("settingsButton", settingsButton);
    fields("logButton", logButton);
    fields("battleLog", battleLog);
}

void BattleUICanvas::Awake() {
    if (auto* controller = battleController.Get())
        controller->OnSetupComplete.Add(this, &BattleUICanvas::OnBattleControllerSetupComplete);
}

void BattleUICanvas::LateUpdate() {
    battleLog.FollowEnds();
}

// Throws std::invalid_argument when the controller or its battle is missing, before anything is
// subscribed.
void BattleUICanvas::Setup(BattleSceneController* sceneController) {
    if (!sceneController || !sceneController->Battle())
        throw std::invalid_argument("BattleSceneController is null!");
    battleSceneController = engine::Ref<BattleSceneController>(sceneController);
    const auto& sceneBattle = sceneController->Battle();
    battle = sceneBattle;
    backButton->OnClick.Add(this, &BattleUICanvas::QuitBattle);
    discardButton->OnClick.Add(this, &BattleUICanvas::DisplayDiscardDescription);
    settingsButton->OnClick.Add(this, &BattleUICanvas::OpenOptions, untilTheEnd);
    sceneBattle->BattleLogger().OnLog.Add(this, &BattleUICanvas::AddBattleLog, untilTheEnd);
    sceneBattle->BattleLogger().OnLogDiscard.Add(this, &BattleUICanvas::AddDiscardLog, untilTheEnd);
    // InstanceExists is asked first, so without a tutorial controller the chat bar is left as it
    // is.
    if (TutorialController::InstanceExists() &&
        !TutorialController::Instance()->GuidedTutorial().IsComplete())
        EnableChatBar(false);
}

void BattleUICanvas::OpenOptions() {
    if (auto live = battle.lock()) BattleOptionsWindowAsset::CreateAndShowInScene(std::move(live));
}

// Switches the four buttons' nodes, skipping missing ones; the chat bar has its own switch. The
// cast gives the braced list a single element type, which the loop needs.
void BattleUICanvas::EnableUI(bool visible) {
    for (engine::Button* button : {backButton.Get(), static_cast<engine::Button*>(discardButton.Get()),
                                   settingsButton.Get(), logButton.Get()})
        if (button) button->Owner().SetActive(visible);
}

void BattleUICanvas::EnableChatBar(bool visible) {
    if (auto* bar = chatBar.Get()) bar->SetActive(visible);
}

engine::Routine BattleUICanvas::FadeOut() {
    auto* image = fade.Get();
    if (!image) co_return;
    image->Owner().SetActive(true);
    // The tween runs over many frames, so it holds a Ref and checks it at each step instead of
    // keeping the raw pointer.
    const engine::Ref<engine::Image> target(image);
    co_yield TweenUtil::Tween(
        [target](float t) {
            if (auto* live = target.Get()) live->SetColor({0, 0, 0, t});
        },
        FADE_SECONDS);
}

// Brings the fade image to DIMMED_ALPHA from wherever it stands: up from clear, or back from full
// black after a fade-out.
engine::Routine BattleUICanvas::DimUnderWindow() {
    auto* image = fade.Get();
    if (!image) co_return;
    // A destroyed or inactive image ends the wait too; otherwise the routine would hang on a fade
    // that never finishes.
    const engine::Ref<engine::Image> target(image);
    // The fade-out may still be on its way to black; the veil follows once it has come.
    co_yield engine::WaitUntil([target] {
        const auto* live = target.Get();
        return !live || !live->Owner().ActiveInHierarchy() || live->GetColor().a >= 1;
    });
    // Read before the image is activated below, since an inactive one must count as clear whatever
    // alpha it last had. From black, from is 1 and halfway through the alpha is midway between 1
    // and DIMMED_ALPHA.
    const float from = target.Get() && target->Owner().ActiveInHierarchy() ? target->GetColor().a : 0.f;
    if (auto* live = target.Get()) live->Owner().SetActive(true);
    co_yield TweenUtil::Tween(
        [target, from](float t) {
            if (auto* live = target.Get()) live->SetColor({0, 0, 0, from + (DIMMED_ALPHA - from) * t});
        },
        DIM_SECONDS);
}

void BattleUICanvas::QuitBattle() {
    // After the end the scene is leaving on its own; a confirmation then could only mislead.
    auto live = battle.lock();
    if (!live || BattleHasEnded(*live)) return;
    ConfirmQuitBattleUIWindowAsset::CreateAndShowInScene(std::move(live));
}

// Reuses the ability description window with no ability, passing a fixed title and text, and
// places it at the middle of the button.
void BattleUICanvas::DisplayDiscardDescription() {
    const auto* rect = discardButton->Owner().Rect();
    if (!rect) return;
    const glm::vec3 centre = rect->GetWorldCorners().GetAnchorPosition({0.5f, 0.5f});
    AbilityDescriptionWindowAsset::CreateAndShowInScene(
        nullptr, centre, {0.5f, 0.5f}, "Clear", "Drag ability here to replace it with a new ability.");
}

// Records without a text add no line.
void BattleUICanvas::AddBattleLog(const std::shared_ptr<corvel::BattleLog>& log) {
    if (!log) return;
    if (const auto text = log->Text()) battleLog.AddLog(*text);
}

void BattleUICanvas::AddDiscardLog(Ability* ability) {
    // The player reads the name; the text form, with the source and description, is for diagnostics.
    if (ability) battleLog.AddDiscard(ability->DisplayName());
}

// The model is first read here, because its result events can be subscribed to only once the
// controller has one.
void BattleUICanvas::OnBattleControllerSetupComplete() {
    auto model = battleController->Model();
    if (!model) return;
    battleModel = model;
    model->OnBattleWon.Add(this, &BattleUICanvas::OnBattleWon);
    model->OnBattleLost.Add(this, &BattleUICanvas::OnBattleLost);
}

void BattleUICanvas::OnBattleWon(const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&) {
    RemoveListeners();
}

void BattleUICanvas::OnBattleLost(BattleResultType) {
    RemoveListeners();
}

// Renewing the lifetime ends in one step the three subscriptions that Setup tied to it.
void BattleUICanvas::RemoveListeners() {
    // The settings button and the log stop here; the back and discard buttons keep their listeners.
    untilTheEnd.Renew();
}

}  // namespace corvel
