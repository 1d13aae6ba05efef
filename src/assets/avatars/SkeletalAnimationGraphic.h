#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace corvel::engine {
class MeshRenderer;
class SkeletonAnimation;
}  // namespace corvel::engine

namespace corvel {

/// Draws a skeletal figure inside a UI layout: each frame it takes the figure's current triangles and
/// atlas texture and shows them at the figure's scale.
class SkeletalAnimationGraphic final : public engine::Graphic {
public:
    void Setup(engine::SkeletonAnimation* value);
    /// Draws nothing until a new pass finds the figure's mesh holder again.
    void Clear();

    /// None without a source or before the figure has its atlas texture.
    std::shared_ptr<engine::Texture> MainTexture() const override;

protected:
    void LateUpdate() override;
    void OnPopulateMesh(engine::UIMesh& mesh) override;

private:
    engine::Ref<engine::SkeletonAnimation> source;
    engine::Ref<engine::MeshRenderer> meshFilter;
};

}  // namespace corvel
