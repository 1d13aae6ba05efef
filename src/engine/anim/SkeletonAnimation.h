#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

/// A skeletal figure on a node: plays its data's animations on tracks and poses its pictures.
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
    bool RendererEnabled() const { return rendererEnabled; }
    void SetRendererEnabled(bool value) { rendererEnabled = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    /// A bone's position in the figure's own space, as posed now; none for an unknown bone.
    std::optional<glm::vec2> BonePosition(std::string_view bone) const;
    std::vector<Quad> Quads() const;

    /// Advances the animations by a time in seconds (times the time scale) and raises their events.
    void Advance(float deltaSeconds);

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<SkeletonData> dataAsset;
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<AnimationState> state;
    std::string startAnimation;
    bool startLooping = true;
    float timeScale = 1;
    bool rendererEnabled = true;
    int sortingOrder = 0;
};

}  // namespace corvel::engine
