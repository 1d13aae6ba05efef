#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Skeleton.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "foundation/util/DateTime.h"

namespace corvel::engine {
class Fields;
class SkeletonAnimation;
}  // namespace corvel::engine

namespace corvel {

/// An animation of a skeleton named in a template, found in the skeleton's data by that name.
class SerializedSkeletalAnimation {
public:
    void Describe(engine::Fields& fields);

    const std::string& Name() const { return name; }
    /// None until resolved, and when the data has no animation of that name.
    const engine::SkeletonData::Animation* Animation() const { return animation; }

    void Initialize(const engine::SkeletonData& data);
    void Initialize(const engine::SkeletonAnimation& skeleton);
    static void Intialize(const engine::SkeletonData& data, std::vector<SerializedSkeletalAnimation>& items);

private:
    std::string name;
    const engine::SkeletonData::Animation* animation = nullptr;
};

/// Keeps a raid's boss alive on its backdrop: it idles, and at random intervals of the server clock plays
/// one of its attacks or, a quarter of the time, its hurt animation.
class RaidBossRenderer final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Idle();
    void Hurt();
    void SetNextTime();
    std::shared_ptr<engine::TrackEntry> PlayAnimation(const std::string& name, bool loop);

protected:
    void Awake() override;
    void Update() override;

private:
    void PlayTriggered(const std::string& name);

    engine::Ref<engine::SkeletonAnimation> skeleton;
    glm::vec2 animationInterval{0};
    std::string idleAnimation;
    std::vector<SerializedSkeletalAnimation> attackAnimations;
    std::string hurtAnimation;
    DateTime nextCheck;
    int nextInterval = 0;
    bool triggeredPlaying = false;
};

}  // namespace corvel
