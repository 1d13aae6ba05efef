/*
 * Shows the effects of allies' abilities on the board and makes the battle wait for them.
 * Subscriptions lead from the controller's completed setup to the battle's phases and on to the
 * fighter whose ability phase begins; when that fighter uses an ability, Display turns each
 * component into world points and starts a flow there. The flows gather in abilityEffectFlows,
 * which WaitUntilAttacksAreDone polls and empties while the battle waits for an attack to finish.
 * A separate component, FullScreenHurtEffect, flashes an overlay and fades it out.
 */
#include "battle_view/effects/BattleEffectsRenderer.h"

#include <algorithm>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle/targeting/Targeting.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/scene/BattleDelaySources.h"
#include "battle_view/scene/BattleSceneController.h"
#include "data/battle/Shape.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

namespace {

/// The targeting record that names the component's effect art.
const ITargetingData* TargetingRecord(const IAbilityComponent& ac) {
    // Targeted effects carry their own record, which is asked first. If it is missing the answer
    // is null, without falling back to the shape below.
    if (const auto* effects = dynamic_cast<const TargetedEffects*>(&ac))
        return effects->GetData() ? effects->GetData()->targetingData.get() : nullptr;
    if (const auto* shape = dynamic_cast<const ShapeTargeting*>(ac.Targeting()))
        return shape->GetData().get();
    return nullptr;
}

bool Contains(const std::vector<Index2>& cells, Index2 cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

void BattleEffectsRenderer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("battleSceneController", battleSceneController);
    fields("battleController", battleController);
    fields("boardController", boardController);
    fields.Optional("nonShapeEffectPosition", nonShapeEffectPosition);
}

void BattleEffectsRenderer::Setup() {
    battleController->OnSetupComplete.Add(this, &BattleEffectsRenderer::OnBattleControllerSetupComplete);
}

void BattleEffectsRenderer::OnBattleControllerSetupComplete() {
    const std::weak_ptr<Battle> battle = battleController->Model();
    // Phases are followed only if the battle is still alive at this point.
    if (auto live = battle.lock()) live->OnEnterPhase().Add(this, &BattleEffectsRenderer::OnEnterPhase);
}

void BattleEffectsRenderer::OnEnterPhase(const std::shared_ptr<AbstractBattlePhase>& phase) {
    const auto* useAbility = dynamic_cast<const UseAbilityPhase*>(phase.get());
    if (!useAbility) return;
    auto* fighter = dynamic_cast<AbstractFighter*>(useAbility->currentFighter);
    if (!fighter) return;
    // Once per fighter, however many turns it takes.
    fighter->OnUseAbility.Listen(this, &BattleEffectsRenderer::OnUseAbility);
}

void BattleEffectsRenderer::OnUseAbility(Ability* ability, Index2 position,
                                         const std::vector<Index2>& enemyPositions) {
    // The phase handler listens to whichever fighter acts, so other sources are turned away here:
    // only an ally's ability gets effects.
    if (!ability || !dynamic_cast<const AllyFighter*>(ability->Source())) return;
    for (const auto& component : ability->Components()) {
        if (!component) continue;
        // A component with nothing to show gives null, which is kept out of the list because the
        // wait loop calls every entry without a check.
        if (auto flow = Display(*component, position, enemyPositions))
            abilityEffectFlows.push_back(std::move(flow));
    }
}

std::shared_ptr<AbilityEffectFlow> BattleEffectsRenderer::Display(const IAbilityComponent& ac,
                                                                  Index2 position,
                                                                  const std::vector<Index2>& enemyPositions) {
    const VisualTarget target = ac.VisualTarget();
    const ITargeting* targeting = ac.Targeting();
    // A cast of a null targeting gives null, so a component without targeting is neither by shape
    // nor by team. It can still show a Screen or Pivot effect, as those do not ask for the kind.
    const bool byShape = dynamic_cast<const ShapeTargeting*>(targeting) != nullptr;
    const bool byTeam =
        dynamic_cast<const RandomTargeting*>(targeting) || dynamic_cast<const TeamTargeting*>(targeting);
    switch (target) {
        case VisualTarget::Screen:
            return DisplayScreenAbility(ac);
        case VisualTarget::Pivot:
            return DisplayPivotAbility(ac, position);
        case VisualTarget::Tiles:
        case VisualTarget::Targets:
            if (byShape)
                return DisplayShapeAbility(ac, position, enemyPositions, target == VisualTarget::Tiles);
            if (byTeam && target == VisualTarget::Targets)
                return DisplayTargettedTeamAbility(ac, enemyPositions);
            // What is left here is a team or random ability that marks tiles, which covers the
            // whole board whether or not an enemy stands there.
            if (byTeam) return DisplayTiledTeamAbility(ac);
            return nullptr;
        default:
            return nullptr;
    }
}

std::shared_ptr<AbilityEffectFlow> BattleEffectsRenderer::DisplayScreenAbility(const IAbilityComponent& ac) {
    return CreateParticleAtPositions(ac, {nonShapeEffectPosition});
}

std::shared_ptr<AbilityEffectFlow> BattleEffectsRenderer::DisplayPivotAbility(const IAbilityComponent& ac,
                                                                              Index2 position) {
    // Team and random abilities may be aimed at no cell at all; such a use has no pivot to show.
    const auto tile = TilePosition(position);
    if (!tile) return nullptr;
    return CreateParticleAtPositions(ac, {*tile});
}

std::shared_ptr<AbilityEffectFlow> BattleEffectsRenderer::DisplayShapeAbility(
    const IAbilityComponent& ac, Index2 position, const std::vector<Index2>& enemyPositions,
    bool drawEffectOnEmptyTile) {
    const auto* targeting = dynamic_cast<const ShapeTargeting*>(ac.Targeting());
    std::vector<glm::vec3> positions;
    if (targeting && targeting->GetShapeData()) {
        const Shape& shape = *targeting->GetShapeData();
        for (const Index2 cell : shape.indexes) {
            // Moves the shape so that its pivot lies on the aimed cell: cell (2, 1) with pivot (1,
            // 1), aimed at (4, 3), lands on (5, 3).
            const Index2 boardCell = cell + position - shape.pivot;
            const auto tile = TilePosition(boardCell);
            if (!tile) continue;
            // Compared by the moved cell, since enemyPositions holds board cells and not cells of
            // the shape.
            if (!drawEffectOnEmptyTile && !Contains(enemyPositions, boardCell)) continue;
            positions.push_back(*tile);
        }
    }
    // The list may be empty, as when no enemy stands in the shape. A flow is still started if
    // there is an asset id; it spawns no copy and completes once its template has loaded.
    return CreateParticleAtPositions(ac, std::move(positions));
}

std::shared_ptr<AbilityEffectFlow> BattleEffectsRenderer::DisplayTargettedTeamAbility(
    const IAbilityComponent& ac, const std::vector<Index2>& enemyPositions) {
    // Going over the board instead of using the list directly gives each cell at most once, even
    // if it is listed twice, and leaves out listed cells that lie off the board.
    return CreateParticleAtPositions(ac, ScanBoard(&enemyPositions));
}

std::shared_ptr<AbilityEffectFlow> BattleEffectsRenderer::DisplayTiledTeamAbility(
    const IAbilityComponent& ac) {
    return CreateParticleAtPositions(ac, ScanBoard(nullptr));
}

// Collects the tile positions column by column; a null onlyCells means every cell. Unlike shapes
// and pivots, the scan keeps to the board proper and does not take in the ring around it.
std::vector<glm::vec3> BattleEffectsRenderer::ScanBoard(const std::vector<Index2>* onlyCells) const {
    std::vector<glm::vec3> positions;
    const auto* board = boardController.Get();
    if (!board || !board->Model()) return positions;
    // MAX_CELL is the highest index, so the count is one more: if it were 9, cells 0 to 9 would
    // make ten.
    const std::int32_t width = std::min(board->Model()->Width(), BoardController::MAX_CELL + 1);
    const std::int32_t height = std::min(board->Model()->Height(), BoardController::MAX_CELL + 1);
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            if (onlyCells && !Contains(*onlyCells, Index2{x, y})) continue;
            if (const auto tile = TilePosition({x, y})) positions.push_back(*tile);
        }
    }
    return positions;
}

std::optional<glm::vec3> BattleEffectsRenderer::TilePosition(Index2 cell) const {
    const auto* board = boardController.Get();
    if (!board) return std::nullopt;
    // The ring of tiles around the board counts too: the preview lights it, so the effect must reach it.
    const auto* tile = board->GetTile(cell.x, cell.y);
    if (!tile) return std::nullopt;
    return tile->Owner().WorldPosition();
}

std::shared_ptr<AbilityEffectFlow> BattleEffectsRenderer::CreateParticleAtPositions(
    const IAbilityComponent& ac, std::vector<glm::vec3> positions) {
    const auto* record = TargetingRecord(ac);
    // Without an asset id no flow is made, so such a component adds nothing to the battle's wait.
    if (!record || !record->GetAssetID() || record->GetAssetID()->empty()) return nullptr;
    // Just above the backdrop's highest order, so that the effects draw over it and under the figures.
    const int sortingOrder =
        battleSceneController.Get() ? battleSceneController->VisualSorter().BackgroundLayer() : 0;
    // The flow counts upwards from this order: with a background layer of 10 the particles get 11
    // and a copy's sorting group 12.
    return AbilityEffectFlow::StartNewFlow(*record->GetAssetID(), std::move(positions), sortingOrder);
}

void BattleEffectsRenderer::ProvideBattleDelays(Battle& battle,
                                                const std::function<void(BattleRoutine)>& addDelay) {
    // The wait is offered only in this phase; in others, flows go on playing without holding the
    // battle.
    if (battle.GetPhaseIsActive<WaitForAttackToFinishPhase>()) addDelay(WaitUntilAttacksAreDone());
}

BattleRoutine BattleEffectsRenderer::WaitUntilAttacksAreDone() {
    // Holds the flows rather than the renderer, which may be destroyed while the phase still waits.
    const engine::Ref<BattleEffectsRenderer> self(this);
    while (true) {
        // Fetched again after each pause, because the renderer, and the list inside it, may be
        // gone by then.
        auto* renderer = self.Get();
        if (!renderer) co_return;
        auto& flows = renderer->abilityEffectFlows;
        // A failed or ended flow counts as complete, so a template that does not load cannot hold
        // the battle, and the flow's watchdog limits the rest.
        const bool waiting =
            std::any_of(flows.begin(), flows.end(), [](const auto& flow) { return !flow->IsComplete(); });
        if (!waiting) {
            // Emptied only when the last flow is done; until then finished ones stay in the list
            // and are simply polled again.
            flows.clear();
            co_return;
        }
        co_yield Pause{};
    }
}

void BattleEffectsRenderer::Awake() {
    BattleDelaySources::Of(engine::Application::Current()).Add(*this, *this);
}

void BattleEffectsRenderer::OnDestroy() {
    // For whoever hears the renderer's end; its own subscriptions ended with it.
    OnFinalCleanup.Raise();
}

void FullScreenHurtEffect::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("image", image);
    fields.Optional("maxAlpha", maxAlpha);
    fields.Optional("fadeDuration", fadeDuration);
}

void FullScreenHurtEffect::Start() {
    if (auto* overlay = image.Get()) {
        // Hidden through its node while the image itself is enabled, so that OnHurt only has to
        // switch the node on.
        overlay->Owner().SetActive(false);
        overlay->SetEnabled(true);
    }
}

void FullScreenHurtEffect::OnHurt() {
    auto* overlay = image.Get();
    if (!overlay) return;
    auto color = overlay->GetColor();
    // Set and not added to: a second hit during the fade starts it again from maxAlpha.
    color.a = maxAlpha;
    overlay->SetColor(color);
    overlay->Owner().SetActive(true);
}

void FullScreenHurtEffect::Update() {
    auto* overlay = image.Get();
    if (!overlay || !overlay->Owner().ActiveInHierarchy()) return;
    auto color = overlay->GetColor();
    if (color.a > 0) {
        // The share of the whole fade that this frame takes. With a fadeDuration of 0.5 and a
        // frame of 0.1 seconds it is 0.2, so a maxAlpha of 0.6 loses 0.12 a frame and is gone
        // after about five. A duration of zero or less clears the overlay in one step.
        const float step =
            fadeDuration > 0 ? engine::Application::Current().Time().deltaTime / fadeDuration : 1.f;
        color.a = std::max(0.f, color.a - step * maxAlpha);
        overlay->SetColor(color);
    } else {
        // Reached one update after the alpha has come down to 0; from then on the check at the top
        // returns early until the next hit.
        overlay->Owner().SetActive(false);
    }
}

}  // namespace corvel
