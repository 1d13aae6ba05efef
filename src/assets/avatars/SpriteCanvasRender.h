#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace corvel::engine {
class Image;
class SpriteRenderer;
}  // namespace corvel::engine

namespace corvel {

/// Draws a paper doll inside a UI layout: every frame it mirrors each visible sprite layer of the figure
/// below it as a UI image with the same picture, tint, placement and stacking. Its images are reused from
/// frame to frame and hidden, not removed, when layers go away.
class SpriteCanvasRender final : public engine::Component {
public:
    /// The name of every mirror image's node; no node of a figure bears it.
    static constexpr std::string_view SPAWNED_GO_NAMES = "_S_p_r_i_t_e__I_m_@_g_e_";

    /// Orders layers by their sorting order, lowest first.
    struct SpriteRendererSortOrderCompairison {
        bool operator()(const engine::SpriteRenderer* a, const engine::SpriteRenderer* b) const;
        static const SpriteRendererSortOrderCompairison Instance;
    };

    bool NeedsRect() const override { return true; }

    /// One mirroring pass.
    void UpdateMesh();
    /// The per-axis quotient a / b.
    static glm::vec3 DivideVector3(const glm::vec3& a, const glm::vec3& b);

    const std::vector<engine::Ref<engine::Image>>& Images() const { return images; }

protected:
    void LateUpdate() override { UpdateMesh(); }

private:
    std::vector<engine::SpriteRenderer*> CollectLayers() const;
    void DestroyLeftOverMirrors();
    void Mirror(engine::Image& image, engine::SpriteRenderer& layer);

    std::vector<engine::Ref<engine::Image>> images;
};

}  // namespace corvel
