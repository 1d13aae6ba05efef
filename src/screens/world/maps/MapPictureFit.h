#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace corvel::engine {
class Node;
class SpriteRenderer;
}  // namespace corvel::engine

namespace corvel {

class BoundedCanvasViewer;

/// How much the canvas above a node scales it with the screen: 1 where nothing does. Positions in a map's
/// own units times this are the camera's units.
float SceneScaleOf(const engine::Node& node);

/// Keeps a map's picture filling the screen's width (its height on a portrait screen), times a factor,
/// as the window changes shape, and the viewer's bounds on the picture. On a screen tall enough for the
/// canvas to scale the scene, the camera's zoom is scaled alike, so that every size shows the same part
/// of the map. The fit is made for the camera's size as the scene came, so that a player's zoom does not
/// shrink the picture at the next resize. One fit serves one map for the scene's life, across rebuilds.
class MapPictureFit {
public:
    /// Takes a freshly placed picture, whose present scale is its own, and fits it. The zoom range is
    /// the viewer's range in the map's units; (0, 0) keeps the one the viewer came with.
    void Attach(engine::SpriteRenderer& picture, float times, BoundedCanvasViewer* viewer,
                glm::vec2 zoomRange = {0, 0});
    /// Fits again when the screen or the canvas scale changed since the last fit.
    void Refit(BoundedCanvasViewer* viewer);
    /// Lets go of the picture before a rebuild destroys it.
    void Detach() { picture = {}; }

private:
    void Fit(BoundedCanvasViewer* viewer);

    engine::Ref<engine::SpriteRenderer> picture;
    glm::vec3 ownScale{1};
    float times = 1;
    /// The camera's orthographic size as the scene came, in the map's own units.
    float orthographicSize = 0;
    glm::vec2 zoomRange{0};
    /// The canvas scale that the camera's zoom is scaled for: none before the first fit.
    float cameraScale = 1;
    glm::ivec2 fittedScreen{0};
    float fittedSceneScale = 0;
    /// Where the camera looked, in the map's own units, at the last frame.
    glm::vec3 cameraOnMap{0};
    bool cameraKnown = false;
    /// The scenes' picture revision at the last refit: 0 for none.
    std::uint64_t refittedAt = 0;
};

}  // namespace corvel
