/*
 * Ties an enemy model to its picture on the board. Setting a model names and places the view and
 * subscribes to the model's events; once the asset collection is ready, LoadVisuals adds the name
 * plate, figure and shadow as children. Health and ability events then go to the figure's
 * renderer, while FighterMovement queues the model's moves and plays them one after another as
 * routines. The rectangle methods project the figure and plate to the screen, so that a plate lift
 * can be tried before SetPlateLift applies it.
 */
#include "battle_view/fighters/FighterController.h"

#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/fighters/FighterShadow.h"
#include "battle_view/hud/NamePlate.h"
#include "data/battle/Shape.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "foundation/util/Mathfx.h"
#include "ui/loading/ResourceCache.h"

namespace corvel {

namespace {
/// The plate of health bar, cooldowns, buffs and damage numbers that floats above every enemy.
constexpr std::string_view NAME_PLATE_TEMPLATE = "Prefab/Battle/Fighter/FighterNamePlate";
/// The shadow that every enemy's figure stands on.
constexpr std::string_view SHADOW_TEMPLATE = "Prefab/Battle/Fighter/FighterShadow";
/// How high the plate floats over a figure that has no renderer to say so.
constexpr float DEFAULT_STATUS_BAR_ELEVATION = 1.65f;
}  // namespace

// Both references may be left unset, and the methods here that use them check for null first.
void FighterController::Describe(engine::Fields& fields) {
    Controller::Describe(fields);
    fields.Optional("boardController", boardController);
    fields.Optional("monsterAssetCollectionController", monsterAssetCollectionController);
}

// The found renderer is cached. A call made before the figure has loaded can add the still
// renderer to this node; LoadVisuals later points the cache at the figure's own renderer if it has
// one.
FighterRenderer& FighterController::Renderer() {
    if (auto* stored = renderer.Get()) return *stored;
    auto* found = Owner().GetComponentInChildren<FighterRenderer>();
    if (!found) found = &Owner().AddComponent<DefaultFighterRenderer>();
    renderer = engine::Ref<FighterRenderer>(found);
    return *found;
}

FighterMovement& FighterController::Movement() {
    if (auto* stored = movement.Get()) return *stored;
    auto* found = Owner().GetComponentInChildren<FighterMovement>();
    if (!found) found = &Owner().AddComponent<FighterMovement>();
    movement = engine::Ref<FighterMovement>(found);
    return *found;
}

void FighterController::SetSortingOrder(int order) {
    sortingOrder = order;
    TryUpdateSortingOrder();
}

void FighterController::TryUpdateSortingOrder() {
    // The renderer returns the order that the plate must clear. A still figure given order 10
    // returns 10, so its plate gets 11 and its shadow stays at 10.
    const int top = Renderer().SetSortingOrder(sortingOrder);
    // Inactive children are searched too, so a plate that is hidden now already has the right
    // order when it is shown.
    if (auto* plate = Owner().GetComponentInChildren<NamePlate>(engine::Search::IncludeInactive))
        plate->SortingOrder(top + 1);
    if (auto* shadow = Owner().GetComponentInChildren<FighterShadow>(engine::Search::IncludeInactive))
        shadow->SortingOrder(sortingOrder);
}

void FighterController::OnModelSet() {
    const auto& enemy = *Model();
    Owner().SetName(enemy.DisplayName);
    if (enemy.FighterType == CachedFighterType::Fighter) RefreshFighterPosition();
    // Called for its side effect: it makes sure a movement component exists to follow the model's
    // moves.
    Movement();
    if (auto* lookup = monsterAssetCollectionController.Get()) {
        // The asset id takes precedence; the avatar id is used only when the asset id is empty.
        // With neither, no figure is requested here.
        if (!enemy.AssetID.empty())
            lookup->OnSetupComplete.Add(this,
                                        &FighterController::OnMonsterAssetCollectionControllerSetupComplete);
        else if (enemy.AvatarID && !enemy.AvatarID->empty())
            lookup->OnSetupComplete.Add(
                this, &FighterController::OnMonsterAvatarAssetCollectionControllerSetupComplete);
    }
    // Both model subscriptions are bound to modelSpan, which OnModelUnset renews so that the view
    // stops hearing the old model.
    Model()->OnFighterHealthChanged.Add(this, &FighterController::OnFighterHealthChanged, modelSpan);
    Model()->OnUseAbility.Add(this, &FighterController::OnUseAbility, modelSpan);
}

void FighterController::OnModelUnset() {
    modelSpan.Renew();
}

void FighterController::OnMonsterAssetCollectionControllerSetupComplete() {
    // The model may have been unset by the time the collection is ready, since this subscription
    // is not bound to modelSpan.
    if (Model()) LoadVisuals(Model()->AssetID);
}

void FighterController::OnMonsterAvatarAssetCollectionControllerSetupComplete() {
    if (Model() && Model()->AvatarID) LoadVisuals(*Model()->AvatarID);
}

void FighterController::LoadVisuals(const std::string& visual) {
    auto* lookup = monsterAssetCollectionController.Get();
    const auto figure = lookup ? lookup->GetMonster(visual) : nullptr;
    // Leaving before anything is created means an unknown visual gets no stray plate or shadow.
    if (!figure) return;
    // The plate is made before the figure because PlaceNamePlate, called below, does nothing
    // without it.
    if (const auto original = ResourceCache::Load<engine::Node>(std::string(NAME_PLATE_TEMPLATE)))
        namePlate = engine::Ref<engine::Node>(engine::Instantiate(*original, &Owner(), false));
    auto copy = engine::Instantiate(*figure, &Owner(), false);
    copy->SetActive(true);
    this->figure = engine::Ref<engine::Node>(copy);
    if (auto* found = copy->GetComponentInChildren<FighterRenderer>()) {
        renderer = engine::Ref<FighterRenderer>(found);
        // The plate follows later changes of the status bar position through this event; the
        // direct call after it sets the first position.
        found->OnStatusBarPositionChanged.Add(this, &FighterController::PlaceNamePlate);
        PlaceNamePlate();
    } else if (auto* plate = namePlate.Get()) {
        // A figure without a FighterRenderer cannot report its head height, so the plate takes the
        // default elevation, adjusted for the enemy's shape.
        plate->SetLocalPosition(FighterRenderer::CalcFighterStatusBarLocalPosition(
            Model() ? Model()->Shape.get() : nullptr, DEFAULT_STATUS_BAR_ELEVATION));
    }
    if (const auto original = ResourceCache::Load<engine::Node>(std::string(SHADOW_TEMPLATE)))
        if (auto* shadow = engine::Instantiate(*original, &Owner(), false)->GetComponent<FighterShadow>())
            shadow->Setup(*figure);
}

// Projects the eight corners of each drawn renderer's bounds and grows one rectangle around all
// the points. The result encloses the bounding boxes, so it can be larger than the visible pixels.
std::optional<engine::Rect> FighterController::DrawnRect(const engine::Camera& camera) const {
    const auto* shown = figure.Get();
    if (!shown || !shown->ActiveInHierarchy()) return std::nullopt;
    std::optional<engine::Rect> drawn;
    for (const auto* picture : shown->GetComponentsInChildren<engine::Renderer>()) {
        // Sparks thrown off the figure are no part of its body.
        if (!picture->IsActiveAndEnabled() || dynamic_cast<const engine::ParticleEmitter*>(picture)) continue;
        const auto bounds = picture->Bounds();
        if (!bounds) continue;
        // The three low bits of the number choose max or min for x, y and z. Corner 5 is binary
        // 101: max x, min y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 world{corner & 1 ? bounds->max.x : bounds->min.x,
                                  corner & 2 ? bounds->max.y : bounds->min.y,
                                  corner & 4 ? bounds->max.z : bounds->min.z};
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            if (screen.z <= 0) return std::nullopt;  // Behind the camera: not on the screen as a whole.
            const glm::vec2 point{screen.x, screen.y};
            drawn = drawn ? engine::Rect{glm::min(drawn->min, point), glm::max(drawn->max, point)}
                          : engine::Rect{point, point};
        }
    }
    // A rectangle without area counts as nothing drawn.
    if (drawn && drawn->Empty()) return std::nullopt;
    return drawn;
}

void FighterController::PlaceNamePlate() {
    auto* plate = namePlate.Get();
    // Reads the stored reference rather than calling Renderer(), which could add a still renderer
    // as a side effect. A lift set before the figure loads is kept in plateLift and applied when
    // LoadVisuals places the plate.
    auto* shown = renderer.Get();
    if (plate && shown)
        plate->SetLocalPosition(
            shown->FighterStatusBarLocalPosition(Model() ? Model()->Shape.get() : nullptr) +
            glm::vec3(0, plateLift, 0));
}

void FighterController::SetPlateLift(float lift) {
    if (lift == plateLift) return;
    plateLift = lift;
    PlaceNamePlate();
}

// The present lift is stored with the corners because they already include it; PlateRect needs it
// to work out the remaining shift.
std::optional<FighterController::PlatePlace> FighterController::Plate() const {
    const auto* plate = namePlate.Get();
    const auto* rect = plate ? plate->Rect() : nullptr;
    const auto* shownPlate = plate ? plate->GetComponent<NamePlate>() : nullptr;
    // A plate node without a NamePlate component still counts as shown if it is active and has a
    // rect.
    if (!rect || !plate->ActiveInHierarchy() || (shownPlate && !shownPlate->Shown())) return std::nullopt;
    return PlatePlace{rect->GetWorldCorners(), Owner().WorldRotation(), plateLift};
}

std::optional<engine::Rect> FighterController::PlateRect(const PlatePlace& place,
                                                         const glm::mat4& worldToScreen, float lift) {
    // Only the difference from the recorded lift is added, turned into the owner's up direction. A
    // plate recorded at lift 0.2 and tried at 0.5 moves up by 0.3.
    const glm::vec3 raise = place.rotation * glm::vec3(0, lift - place.lift, 0);
    const auto& corners = place.corners;
    std::optional<engine::Rect> drawn;
    for (const auto& corner : {corners.bottomLeft, corners.topLeft, corners.topRight, corners.bottomRight}) {
        const glm::vec3 screen = engine::Camera::ToScreen(worldToScreen, corner + raise);
        // One corner at or behind the camera rejects the whole plate, as its projection would give
        // no usable rectangle.
        if (screen.z <= 0) return std::nullopt;
        const glm::vec2 point{screen.x, screen.y};
        drawn = drawn ? engine::Rect{glm::min(drawn->min, point), glm::max(drawn->max, point)}
                      : engine::Rect{point, point};
    }
    return drawn;
}

std::optional<engine::Rect> FighterController::PlateRect(const engine::Camera& camera, float lift) const {
    const auto place = Plate();
    return place ? PlateRect(*place, camera.WorldToScreenMatrix(), lift) : std::nullopt;
}

// Without a board, a model or a tile at the cell, the view stays where it is.
void FighterController::RefreshFighterPosition() {
    auto* board = boardController.Get();
    if (!board || !Model()) return;
    if (const auto* tile = board->GetTile(Model()->Position))
        Owner().SetWorldPosition(tile->Owner().WorldPosition());
}

void FighterController::OnFighterHealthChanged(AbstractFighter* fighter,
                                               const std::shared_ptr<DamageValues>& damageValues) {
    if (fighter && damageValues) Renderer().FighterHealthChanged(*fighter, *damageValues);
}

void FighterController::OnUseAbility(Ability* ability, Index2 position, const std::vector<Index2>&) {
    if (ability) Renderer().UseAbility(*ability, position);
}

void FighterMovement::Start() {
    if (auto* view = Owner().GetComponentInParent<FighterController>()) Setup(*view);
}

void FighterMovement::Setup(FighterController& view) {
    fighterController = engine::Ref<FighterController>(&view);
    // Subscribing waits for the view's setup because the model is needed for its events and
    // starting cell.
    view.OnSetupComplete.Add(this, &FighterMovement::OnFighterControllerSetupComplete);
}

void FighterMovement::OnFighterControllerSetupComplete() {
    auto* view = fighterController.Get();
    if (!view) return;
    // Subscribes once only; a repeated setup event would otherwise queue each move twice.
    if (subscribed || !view->Model()) return;
    subscribed = view->Model();
    subscribed->OnMoveTo.Add(this, &FighterMovement::QueueMove);
    subscribed->OnFailedMoveTo.Add(this, &FighterMovement::QueueFailedMove);
    PutFighterAtPosition(subscribed->Position);
}

void FighterMovement::QueueMove(Index2 destination) {
    moveQueue.push_back(destination);
    CheckMoveQueue();
}

// Holds a single cell, not a queue: a newer failed move replaces one that has not been played.
void FighterMovement::QueueFailedMove(Index2 failure) {
    finalFailedMove = failure;
    CheckMoveQueue();
}

void FighterMovement::CheckMoveQueue() {
    // One walk runs at a time. A move queued during a slide needs no new routine, because the loop
    // in WalkPath checks the queue again after each slide.
    if (!isWalking) engine::Scheduler::Of(engine::Application::Current()).Start(*this, WalkPath());
}

const BoardTile* FighterMovement::TileAt(Index2 cell) const {
    const auto* view = fighterController.Get();
    const auto* board = view ? view->BoardController() : nullptr;
    return board ? board->GetTile(cell) : nullptr;
}

void FighterMovement::PutFighterAtPosition(Index2 position) {
    if (const auto* tile = TileAt(position)) Owner().SetWorldPosition(tile->Owner().WorldPosition());
}

engine::Routine FighterMovement::WalkPath() {
    isWalking = true;
    while (!moveQueue.empty()) {
        nextIndex = moveQueue.front();
        moveQueue.erase(moveQueue.begin());
        co_yield TweenMoveToNext();
    }
    // The bump waits until the queue is empty, so it starts from the last cell reached.
    if (finalFailedMove != Index2::NONE) co_yield TweenFailedMoveTo();
    isWalking = false;
}

engine::Routine FighterMovement::TweenMoveToNext() {
    const auto* tile = nextIndex == Index2::NONE ? nullptr : TileAt(nextIndex);
    if (!tile) co_return;
    const glm::vec3 current = Owner().WorldPosition(), target = tile->Owner().WorldPosition();
    for (float t = 0;;) {
        // Progress is the share of MOVE_SPEED that has passed. Frames of 0.125 s add 0.25 each,
        // giving eased positions at 0.25, 0.5 and 0.75 before the fourth frame ends the loop.
        t += engine::Application::Current().Time().deltaTime / MOVE_SPEED;
        if (t >= 1) break;
        Owner().SetWorldPosition(Mathfx::Berp(current, target, t));
        co_yield engine::NextFrame{};
    }
    // Eased frames stop short of t = 1, so the figure is set exactly on the tile.
    PutFighterAtPosition(nextIndex);
    nextIndex = Index2::NONE;
}

engine::Routine FighterMovement::TweenFailedMoveTo() {
    const auto* tile = finalFailedMove == Index2::NONE ? nullptr : TileAt(finalFailedMove);
    if (!tile) co_return;
    const glm::vec3 current = Owner().WorldPosition();
    // The bump goes only half the way to the refused cell, then back to the start.
    const glm::vec3 halfway = glm::mix(current, tile->Owner().WorldPosition(), 0.5f);
    float t = 0;
    // The first half of t covers the way out at even speed. With frames of 0.1 s, t reaches 0.2,
    // 0.4 and 0.6; the last would give 1.2, so the clamp holds the figure at halfway.
    while (t < 0.5f) {
        t += engine::Application::Current().Time().deltaTime / MOVE_SPEED;
        Owner().SetWorldPosition(glm::mix(current, halfway, std::min(t / 0.5f, 1.f)));
        co_yield engine::NextFrame{};
    }
    // t carries on from the first loop, so the time past 0.5 counts toward the eased return and
    // the bump keeps its total length.
    while (t < 1.f) {
        t += engine::Application::Current().Time().deltaTime / MOVE_SPEED;
        Owner().SetWorldPosition(Mathfx::Berp(halfway, current, (t - 0.5f) / 0.5f));
        co_yield engine::NextFrame{};
    }
    // Ends on the tile of the model's own cell, whatever small offset the easing left.
    if (auto* view = fighterController.Get()) view->RefreshFighterPosition();
    // Cleared so that the next walk does not repeat this bump.
    finalFailedMove = Index2::NONE;
}

}  // namespace corvel
