/*
 * Listens to one ability button's drag events and moves a copy of its icon across the HUD. Awake
 * finds the canvas, the button and its icon; OnBeginDrag builds the copy and sets isDragging,
 * without which OnDrag and OnEndDrag leave the icons alone. OnDrag chooses between the copy and
 * the board's preview, and OnEndDrag puts things back. From the first OnDrag on, either the copy
 * or the button's icon is shown, not both.
 */
#include "battle_view/hud/ShapeIconDragHandler.h"

#include "battle/core/Battle.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/hud/BattleAbilityButton.h"
#include "battle_view/hud/DiscardButton.h"
#include "battle_view/hud/ShapeIcon.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

void ShapeIconDragHandler::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("boardController", boardController);
    fields.Optional("battleController", battleController);
}

void ShapeIconDragHandler::Awake() {
    // The battle's HUD canvas holds the dragged icon and the discard button: the one above the button, else
    // the nearest canvas that draws it.
    if (auto* hud = Owner().GetComponentInParent<BattleUICanvas>())
        canvas = engine::Ref<engine::Node>(&hud->Owner());
    else if (auto* own = engine::Canvas::Of(Owner()))
        canvas = engine::Ref<engine::Node>(&own->Owner());
    auto* button = Owner().GetComponentInParent<PlayerAbilityButton>();
    parentButton = engine::Ref<PlayerAbilityButton>(button);
    if (button) {
        // References set in the scene win; the button's controllers only fill the gaps.
        if (!boardController)
            boardController = engine::Ref<corvel::BoardController>(button->BoardController());
        if (!battleController)
            battleController = engine::Ref<corvel::BattleController>(button->BattleController());
        icon = engine::Ref<ShapeIcon>(
            button->Owner().GetComponentInChildren<ShapeIcon>(engine::Search::IncludeInactive));
        button->OnBeginDragEvent.Add(this, &ShapeIconDragHandler::OnBeginDrag);
        button->OnDragEvent.Add(this, &ShapeIconDragHandler::OnDrag);
        button->OnEndDragEvent.Add(this, &ShapeIconDragHandler::OnEndDrag);
    }
    if (auto* hud = canvas.Get())
        if (auto* discard = hud->GetComponentInChildren<DiscardButton>(engine::Search::IncludeInactive))
            overDiscardDisplay = engine::Ref<engine::Image>(discard->OverDiscardImage());
    SetDiscardHighlight(false);
}

// The dragged icon hangs under the HUD canvas, not under this node, so it could outlive the
// handler if it were not disposed of here.
void ShapeIconDragHandler::OnDestroy() {
    if (auto* dragged = bigIconTransform.Get()) SceneObjectExtensions::Dispose(dragged->Owner());
}

// Only the image is toggled; the active state of its node is left alone.
void ShapeIconDragHandler::SetDiscardHighlight(bool on) {
    if (auto* highlight = overDiscardDisplay.Get()) highlight->SetEnabled(on);
}

// Also false when the controller, its battle or the current turn is missing, so no drag can begin
// without them.
bool ShapeIconDragHandler::PlayerIsChoosing() const {
    auto* controller = battleController.Get();
    const auto battle = controller ? controller->Model() : nullptr;
    if (!battle || battle->Board().Locked()) return false;
    const auto* turn = battle->CurrentTurn();
    return turn && turn->TurnType() == TeamType::Player &&
           battle->GetPhaseIsActive<WaitToChooseAttackPhase>();
}

void ShapeIconDragHandler::OnBeginDrag(engine::PointerEventData& pointer) {
    auto* button = parentButton.Get();
    if (!BaseAbilityButton::IsCurrentAbilityButton(button)) return;
    if (button->IsTurnLocked()) {
        OnEndDrag(pointer);
        return;
    }
    auto* hud = canvas.Get();
    // The holder is made on demand. If the drag is refused below, it stays behind, empty and
    // hidden, and the next attempt reuses it.
    if (!bigIconTransform && hud) {
        auto node = engine::Node::Create("Dragged Shape Icon");
        auto& rect = node->AddComponent<engine::RectTransform>();
        node->SetParent(hud, false);
        rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        rect.SetSizeDelta(glm::vec2(DRAGGED_ICON_SIZE));
        node->SetActive(false);
        bigIconTransform = engine::Ref<engine::RectTransform>(&rect);
    }
    auto* shown = icon.Get();
    auto* dragged = bigIconTransform.Get();
    if (!shown || !dragged || !PlayerIsChoosing()) return;
    const auto copy = engine::Instantiate(shown->Owner(), &dragged->Owner());
    // The button's icon may be inactive, and the clone has to show either way.
    copy->SetActive(true);
    dragged->Owner().SetWorldPosition(shown->Owner().WorldPosition());
    dragged->AdoptLocalPosition();
    dragged->Owner().SetActive(true);
    isDragging = true;
}

void ShapeIconDragHandler::OnDrag(engine::PointerEventData& pointer) {
    auto* button = parentButton.Get();
    if (!button) return;
    // A turn that locks during the drag ends it at once; the button's own end event then finds
    // isDragging false and changes nothing.
    if (button->IsTurnLocked()) {
        OnEndDrag(pointer);
        return;
    }
    auto* shown = icon.Get();
    auto* dragged = bigIconTransform.Get();
    if (!shown || !dragged || !isDragging) return;
    const bool armed = button->InUsePosition();
    const engine::Node* under = pointer.nodeUnderPointer.Get();
    const bool overDiscard = under && under->GetComponent<DiscardButton>();
    bool wanted = true;
    auto* board = boardController.Get();
    // The board is asked for its preview only in this case. If it can show one, the copy hides and
    // the button's icon comes back; with no board, the copy stays in view.
    if (armed && !overDiscard && !button->IsUseLocked()) {
        SetDiscardHighlight(false);
        wanted = !(board && board->ShowAbilityShapeEffect(button->Ability(), pointer.position));
    } else {
        if (overDiscard) SetDiscardHighlight(true);
        if (board) board->HideAbilityShapeEffect();
    }
    dragged->Owner().SetActive(wanted);
    shown->Owner().SetActive(!wanted);
    dragged->Owner().SetWorldPosition(glm::vec3(pointer.position, 0));
    dragged->AdoptLocalPosition();
}

void ShapeIconDragHandler::OnEndDrag(engine::PointerEventData&) {
    auto* shown = icon.Get();
    // This can be called with no drag under way, as OnBeginDrag does when the turn is locked.
    if (!shown || !isDragging) return;
    shown->Owner().SetActive(true);
    if (auto* dragged = bigIconTransform.Get()) {
        dragged->Owner().SetActive(false);
        SceneObjectExtensions::Dispose(dragged->Owner());
    }
    // With the reference dropped, the next OnBeginDrag builds a new holder instead of adding a
    // second clone to the old one.
    bigIconTransform = nullptr;
    if (auto* board = boardController.Get()) board->HideAbilityShapeEffect();
    isDragging = false;
    SetDiscardHighlight(false);
}

}  // namespace corvel
