#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

void SkeletonAnimation::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("skeleton", dataAsset);
    fields.Optional("animation", startAnimation);
    fields.Optional("loop", startLooping);
    fields.Optional("timeScale", timeScale);
    fields.Optional("sortingOrder", sortingOrder);
    fields.Optional("rendererEnabled", rendererEnabled);
}

void SkeletonAnimation::SetData(std::shared_ptr<SkeletonData> value) {
    data = std::move(value);
    dataAsset = Ref<SkeletonData>(data);
    state = data ? std::make_unique<AnimationState>(data) : nullptr;
}

void SkeletonAnimation::Awake() {
    if (!data && dataAsset) SetData(dataAsset.Lock());
    if (state && !startAnimation.empty()) state->SetAnimation(0, startAnimation, startLooping);
}

void SkeletonAnimation::Update() {
    Advance(Application::Current().Time().deltaTime);
}

void SkeletonAnimation::Advance(float deltaSeconds) {
    if (state) state->Update(deltaSeconds * timeScale);
}

std::optional<glm::vec2> SkeletonAnimation::BonePosition(std::string_view bone) const {
    if (!state) return std::nullopt;
    const int index = data->FindBone(bone);
    if (index < 0) return std::nullopt;
    return glm::vec2(state->Pose()[static_cast<std::size_t>(index)][2]);
}

std::vector<SkeletonAnimation::Quad> SkeletonAnimation::Quads() const {
    std::vector<Quad> quads;
    if (!state) return quads;
    const auto pose = state->Pose();
    for (const auto& attachment : data->Attachments()) {
        const glm::mat3& bone = pose[static_cast<std::size_t>(attachment.bone)];
        const float radians = glm::radians(attachment.rotation);
        const glm::vec2 x = glm::vec2(std::cos(radians), std::sin(radians)) * (attachment.size.x / 2);
        const glm::vec2 y = glm::vec2(-std::sin(radians), std::cos(radians)) * (attachment.size.y / 2);
        const glm::vec2 c = attachment.position;
        auto place = [&](glm::vec2 local) { return glm::vec2(bone * glm::vec3(local, 1)); };
        quads.push_back(
            {&attachment.region, {place(c - x - y), place(c - x + y), place(c + x + y), place(c + x - y)}});
    }
    return quads;
}

}  // namespace corvel::engine
