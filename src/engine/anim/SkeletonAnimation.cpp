/*
 * Drives a skeletal figure on a node: each update moves the animation clocks, poses the bones and
 * refills one mesh with textured quads. Control runs from Update through Advance to the
 * AnimationState, then to RebuildMesh, which takes corners from Quads and sprites from Region. The
 * state exists exactly when there is data, so checking the state covers both. The stored sorting
 * order and visibility stand in until a renderer is known.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/ResourceStore.h"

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

// The new state starts with empty tracks. Entries of the old one go without raising OnEnd, and
// pointers got from State() before this call no longer hold.
void SkeletonAnimation::SetData(std::shared_ptr<SkeletonData> value) {
    data = std::move(value);
    dataAsset = Ref<SkeletonData>(data);
    state = data ? std::make_unique<AnimationState>(data) : nullptr;
}

void SkeletonAnimation::Awake() {
    // Data set in code before waking wins over the asset field.
    if (!data && dataAsset) SetData(dataAsset.Lock());
    auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    // The described order and flag go to a renderer added here; one already on the node keeps its
    // own.
    if (!renderer) {
        renderer = &Owner().AddComponent<engine::MeshRenderer>();
        renderer->SetSortingOrder(sortingOrder);
        renderer->SetEnabled(rendererEnabled);
    }
    meshRenderer = Ref<engine::MeshRenderer>(renderer);
    // The mesh object stays the same for the component's life and is refilled in place, so handing
    // it over once is enough.
    renderer->SetMesh(mesh);
    if (state && !startAnimation.empty()) state->SetAnimation(0, startAnimation, startLooping);
    RebuildMesh();
}

bool SkeletonAnimation::RendererEnabled() const {
    const auto* renderer = meshRenderer.Get();
    return renderer ? renderer->Enabled() : rendererEnabled;
}

void SkeletonAnimation::SetRendererEnabled(bool value) {
    rendererEnabled = value;
    if (auto* renderer = meshRenderer.Get()) renderer->SetEnabled(value);
}

int SkeletonAnimation::SortingOrder() const {
    const auto* renderer = meshRenderer.Get();
    return renderer ? renderer->SortingOrder() : sortingOrder;
}

void SkeletonAnimation::SetSortingOrder(int value) {
    sortingOrder = value;
    if (auto* renderer = meshRenderer.Get()) renderer->SetSortingOrder(value);
}

void SkeletonAnimation::SetRegions(std::map<std::string, std::shared_ptr<Sprite>, std::less<>> value) {
    regions = std::move(value);
    texture = nullptr;
    RebuildMesh();
}

// A null result is cached too, which spares a resource lookup at every rebuild. SetRegions
// replaces the whole cache.
const Sprite* SkeletonAnimation::Region(const std::string& name) {
    auto found = regions.find(name);
    if (found == regions.end()) {
        // Looked up once; a missing one stays missing.
        std::shared_ptr<Sprite> sprite;
        if (data && !data->Atlas().empty() && Application::HasCurrent())
            sprite = Application::Current().Resources().Load<Sprite>(data->Atlas() + "/" + name);
        found = regions.emplace(name, std::move(sprite)).first;
    }
    return found->second.get();
}

void SkeletonAnimation::RebuildMesh() {
    mesh->Clear();
    if (!state) return;
    const auto quads = Quads();
    // Quads gives one quad per attachment in the same order, so i also finds the colour.
    // Attachments are therefore skipped here, not in Quads.
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Sprite* sprite = Region(*quads[i].region);
        if (!sprite) continue;
        // The first sprite found settles the texture for the whole mesh, and it stays until
        // SetRegions resets it.
        if (!texture) texture = sprite->SourceTexture();
        if (sprite->SourceTexture() != texture) continue;
        const auto& corners = quads[i].corners;
        mesh->AddQuad({glm::vec3(corners[0], 0), glm::vec3(corners[1], 0), glm::vec3(corners[2], 0),
                       glm::vec3(corners[3], 0)},
                      sprite->OuterUv(), data->Attachments()[i].color);
    }
    if (auto* renderer = meshRenderer.Get()) renderer->SetTexture(texture);
}

void SkeletonAnimation::Update() {
    Advance(Application::Current().Time().deltaTime);
}

void SkeletonAnimation::Advance(float deltaSeconds) {
    if (state) state->Update(deltaSeconds * timeScale);
    RebuildMesh();
}

std::optional<glm::vec2> SkeletonAnimation::BonePosition(std::string_view bone) const {
    if (!state) return std::nullopt;
    const int index = data->FindBone(bone);
    if (index < 0) return std::nullopt;
    // The third column of a bone's matrix is its translation.
    return glm::vec2(state->Pose()[static_cast<std::size_t>(index)][2]);
}

// Each quad points at a region name inside the data, so quads must not outlive it.
std::vector<SkeletonAnimation::Quad> SkeletonAnimation::Quads() const {
    std::vector<Quad> quads;
    if (!state) return quads;
    const auto pose = state->Pose();
    for (const auto& attachment : data->Attachments()) {
        const glm::mat3& bone = pose[static_cast<std::size_t>(attachment.bone)];
        const float radians = glm::radians(attachment.rotation);
        // Half extents along the turned axes. A size of 0.5 by 0.4, unrotated at the origin, puts
        // the bottom left corner at (-0.25, -0.2) before the bone's matrix applies.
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
