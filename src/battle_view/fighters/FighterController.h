#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/fighters/EnemyFighter.h"
#include "engine/async/Routine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/RectTransform.h"
#include "foundation/scene/Controller.h"

namespace corvel::engine {
struct Camera;
struct Rect;
}  // namespace corvel::engine

namespace corvel {

class BoardController;
class FighterMovement;
class FighterRenderer;
class MonsterAssetCollectionController;

/// Shows one enemy of the battle on the board: a copy of its monster figure, placed on its cell, whose
/// renderer plays the enemy's hurts, deaths and attacks as the model reports them.
class FighterController final : public Controller<EnemyFighter> {
public:
    void Describe(engine::Fields& fields) override;

    corvel::BoardController* BoardController() const { return boardController.Get(); }
    /// The figure's renderer; a still one is added when the figure has none, so there always is one.
    FighterRenderer& Renderer();
    /// The component that slides the figure between cells, added when there is none.
    FighterMovement& Movement();

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrderValue(int value) { sortingOrder = value; }
    void SetSortingOrder(int order);
    void TryUpdateSortingOrder();

    /// Puts the view on the board tile of its enemy's cell.
    void RefreshFighterPosition();
    /// Makes the figure of a monster visual id as the view's child.
    void LoadVisuals(const std::string& visual);
    /// The screen rectangle, in pixels, around the pictures of the figure as the camera sees them; none
    /// before the figure has come or once nothing of it is drawn.
    std::optional<engine::Rect> DrawnRect(const engine::Camera& camera) const;
    /// The screen rectangle of the name plate were it raised by the lift above the figure's head; none
    /// while no plate is shown.
    std::optional<engine::Rect> PlateRect(const engine::Camera& camera, float lift) const;
    /// Where the shown name plate stands in the world now, found once so that many lifts can be tried
    /// against it; none while no plate is shown.
    struct PlatePlace {
        engine::WorldCorners corners;
        glm::quat rotation;
        float lift;
    };
    std::optional<PlatePlace> Plate() const;
    /// The plate's screen rectangle were it raised by the lift, through the camera's world-to-screen
    /// matrix; the same as PlateRect.
    static std::optional<engine::Rect> PlateRect(const PlatePlace& place, const glm::mat4& worldToScreen,
                                                 float lift);
    float PlateLift() const { return plateLift; }
    /// Raises the name plate above where the figure's renderer puts it, to clear a neighbour's.
    void SetPlateLift(float lift);

protected:
    void OnModelSet() override;
    void OnModelUnset() override;

private:
    void OnFighterHealthChanged(AbstractFighter* fighter, const std::shared_ptr<DamageValues>& damageValues);
    void OnUseAbility(Ability* ability, Index2 position, const std::vector<Index2>& targetPositions);
    void OnMonsterAssetCollectionControllerSetupComplete();
    void OnMonsterAvatarAssetCollectionControllerSetupComplete();
    /// Puts the name plate where the renderer says the figure's head is.
    void PlaceNamePlate();

    engine::Ref<corvel::BoardController> boardController;
    engine::Ref<MonsterAssetCollectionController> monsterAssetCollectionController;
    engine::Ref<FighterRenderer> renderer;
    engine::Ref<engine::Node> figure;
    engine::Ref<FighterMovement> movement;
    engine::Ref<engine::Node> namePlate;
    float plateLift = 0;
    /// While the present model is set: what the view hears of it.
    engine::Lifetime modelSpan;
    int sortingOrder = 0;
};

/// Slides a fighter view from cell to cell as its enemy moves, half a second a cell with an ease that
/// overshoots and settles, and bumps it toward a cell it could not enter.
class FighterMovement final : public engine::Component {
public:
    static constexpr float MOVE_SPEED = 0.5f;

    void Setup(FighterController& fighterController);
    void QueueMove(Index2 destination);
    void QueueFailedMove(Index2 failure);
    void CheckMoveQueue();
    void PutFighterAtPosition(Index2 position);
    bool IsWalking() const { return isWalking; }

    engine::Routine WalkPath();
    engine::Routine TweenMoveToNext();
    engine::Routine TweenFailedMoveTo();

protected:
    void Start() override;

private:
    void OnFighterControllerSetupComplete();
    const class BoardTile* TileAt(Index2 cell) const;

    engine::Ref<FighterController> fighterController;
    std::shared_ptr<EnemyFighter> subscribed;
    Index2 nextIndex = Index2::NONE;
    std::vector<Index2> moveQueue;
    Index2 finalFailedMove = Index2::NONE;
    bool isWalking = false;
};

}  // namespace corvel
