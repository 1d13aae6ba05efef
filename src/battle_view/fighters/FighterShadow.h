#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class FighterRenderer;

/// The soft shadow under an enemy's figure; it goes once the figure's death has played.
class FighterShadow final : public engine::Component {
public:
    /// Stands the shadow where the figure stands.
    void Setup(const engine::Node& parent);
    void SortingOrder(int order);
    void OnDeath();

protected:
    void Awake() override;

private:
    void FollowFigure();

    engine::Ref<FighterRenderer> render;
};

}  // namespace corvel
