#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

class Sprite;
class Texture;

/// A skeletal figure on a node: plays its data's animations on tracks and poses its pictures. It draws
/// through the mesh renderer on its node (added when missing), rebuilding the mesh after each pose: one
/// quad per attachment in the listed order, with the sprite of the attachment's region. The regions are
/// sprites of one atlas texture, found as resources under the atlas's path ("Figures/Wolf/head") unless
/// set; an attachment whose region is missing or on another texture is left out.
class SkeletonAnimation final : public Component {
public:
    /// One picture of the figure: its atlas region and its corners in the node's space.
    struct Quad {
        const std::string* region;
        std::array<glm::vec2, 4> corners;  // Bottom left, top left, top right, bottom right.
    };

    void Describe(Fields& fields) override;

    void SetData(std::shared_ptr<SkeletonData> data);
    const SkeletonData* Data() const { return data.get(); }
    /// None until the figure has data.
    AnimationState* State() { return state.get(); }

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value; }
    /// The mesh renderer's flag and order, once there is one.
    bool RendererEnabled() const;
    void SetRendererEnabled(bool value);
    int SortingOrder() const;
    void SetSortingOrder(int value);
    /// The renderer that draws the figure; null until awake.
    engine::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }

    /// Sprites by region name, in place of the atlas's resources.
    void SetRegions(std::map<std::string, std::shared_ptr<Sprite>, std::less<>> value);
    /// The figure's triangles as last posed, and the atlas texture they are drawn with (null until a
    /// region was found), for a UI graphic that shows the figure.
    const std::shared_ptr<Mesh>& CurrentMesh() const { return mesh; }
    const std::shared_ptr<Texture>& CurrentTexture() const { return texture; }
    /// Poses the mesh now, as after each advance.
    void RebuildMesh();

    /// A bone's position in the figure's own space, as posed now; none for an unknown bone.
    std::optional<glm::vec2> BonePosition(std::string_view bone) const;
    std::vector<Quad> Quads() const;

    /// Advances the animations by a time in seconds (times the time scale) and raises their events.
    void Advance(float deltaSeconds);

protected:
    void Awake() override;
    void Update() override;

private:
    const Sprite* Region(const std::string& name);

    Ref<SkeletonData> dataAsset;
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<AnimationState> state;
    std::string startAnimation;
    bool startLooping = true;
    float timeScale = 1;
    bool rendererEnabled = true;
    int sortingOrder = 0;
    Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Texture> texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> regions;
};

}  // namespace corvel::engine
