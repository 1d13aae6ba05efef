/*
 * Applies sorting order and death to whichever renderer MeshRenderer finds for the figure.
 */
#include "battle_view/fighters/DefaultFighterRenderer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace corvel {

engine::Renderer* DefaultFighterRenderer::MeshRenderer() {
    if (auto* stored = meshRenderer.Get()) return stored;
    if (auto* own = GetComponent<engine::Renderer>()) {
        meshRenderer = engine::Ref<engine::Renderer>(own);
        return own;
    }
    // A renderer found below is not stored, so the search runs again on the next call.
    return Owner().GetComponentInChildren<engine::Renderer>();
}

int DefaultFighterRenderer::SetSortingOrder(int sortingOrder) {
    if (auto* renderer = MeshRenderer()) renderer->SetSortingOrder(sortingOrder);
    return sortingOrder;
}

void DefaultFighterRenderer::Die() {
    if (auto* renderer = MeshRenderer())
        renderer->SetEnabled(false);
    else
        Owner().SetActive(false);
    // With no animation to wait for, listeners hear of the completion within this call.
    OnDeathAnimationComplete.Raise();
}

}  // namespace corvel
