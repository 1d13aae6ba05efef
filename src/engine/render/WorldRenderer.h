#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/FrameRenderer.h"

namespace corvel::engine {

class CameraComponent;
class Node;
class Renderer;
class RenderDevice;
class Texture;
struct Camera;

/// The world's part of the frame. For each enabled camera that draws to the screen, in the order of the
/// cameras' depths, it gathers the renderers that the camera sees (enabled, on an active node in its
/// culling mask, inside its view) and adds them to the frame's list, keyed by camera, sorting layer and
/// order, and grouped by the sorting groups above them; the list then sorts them with the world-space
/// canvases. It also draws a camera once into a texture, on the screen's device or, without one, with the
/// software renderer.
class WorldRenderer final : public FrameSystem, public DrawSource {
public:
    /// Cameras past this many on the screen share the last one's place in the order.
    static constexpr int MAX_SCREEN_CAMERAS = 4;

    /// The application's world renderer, added (with the frame renderer) on first use.
    static WorldRenderer& Of(Application& app);
    ~WorldRenderer() override;

    /// The key that a world item takes in the frame's painter's order: cameras of greater depth above,
    /// then sorting layers, then orders. Layers and orders out of range are clamped.
    static int SortingKey(int cameraRank, int layer, int order);

    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(const Renderer& renderer);
    void AddCamera(CameraComponent& camera);
    void RemoveCamera(const CameraComponent& camera);
    /// The enabled cameras, in the order they were enabled; an entry may be gone.
    const std::vector<Ref<CameraComponent>>& Cameras() const { return cameras; }

    void Collect(DrawList& list, glm::ivec2 screen) override;
    bool ChangedUnannounced() override;
    /// Adds what one camera sees, as the screen pass does for each camera.
    void CollectCamera(DrawList& list, const Camera& view, int rank, std::uint32_t cullingMask);

    /// Draws the camera once into the texture (a render target of any size), cleared to the camera's
    /// background, and reads the pixels back into the texture.
    void Render(const CameraComponent& camera, Texture& target);

    /// How many renderers the last pass added, over every camera.
    std::size_t DrawnCount() const { return drawn; }

private:
    std::optional<DrawGroup> GroupFor(const Node& node, const Camera& view, int rank);
    RenderDevice& DeviceFor(Application& app);

    std::vector<Ref<Renderer>> renderers;
    std::vector<Ref<CameraComponent>> cameras;
    /// Per pass: the sorting group found above each node visited, by node.
    std::unordered_map<const Node*, std::optional<DrawGroup>> groups;
    std::uint64_t nextGroup = 1;
    std::size_t drawn = 0;
    std::unique_ptr<RenderDevice> offscreen;
};

}  // namespace corvel::engine
