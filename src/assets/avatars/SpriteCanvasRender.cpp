#include "assets/avatars/SpriteCanvasRender.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

const SpriteCanvasRender::SpriteRendererSortOrderCompairison
    SpriteCanvasRender::SpriteRendererSortOrderCompairison::Instance{};

bool SpriteCanvasRender::SpriteRendererSortOrderCompairison::operator()(
    const engine::SpriteRenderer* a, const engine::SpriteRenderer* b) const {
    return a->SortingOrder() < b->SortingOrder();
}

glm::vec3 SpriteCanvasRender::DivideVector3(const glm::vec3& a, const glm::vec3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

std::vector<engine::SpriteRenderer*> SpriteCanvasRender::CollectLayers() const {
    auto layers = Owner().GetComponentsInChildren<engine::SpriteRenderer>(engine::Search::ActiveOnly);
    std::stable_sort(layers.begin(), layers.end(), SpriteRendererSortOrderCompairison::Instance);
    return layers;
}

void SpriteCanvasRender::DestroyLeftOverMirrors() {
    // A copy of a mirrored figure brings its mirror images along; they are not this component's.
    std::vector<engine::Node*> leftOver;
    for (const auto& child : Owner().Children())
        if (child->Name() == SPAWNED_GO_NAMES) leftOver.push_back(child.get());
    for (auto* node : leftOver) engine::Application::Current().DestroyImmediate(*node);
}

void SpriteCanvasRender::UpdateMesh() {
    const auto layers = CollectLayers();
    if (images.empty()) DestroyLeftOverMirrors();
    std::erase_if(images, [](const auto& image) { return !image; });
    while (images.size() < layers.size()) {
        const auto node = engine::Node::Create(std::string(SPAWNED_GO_NAMES));
        node->AddComponent<engine::RectTransform>();
        node->SetParent(&Owner(), false);
        images.emplace_back(&node->AddComponent<engine::Image>());
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto* image = images[i].Get();
        auto* layer = i < layers.size() ? layers[i] : nullptr;
        const bool shown = layer && layer->Sprite() && layer->IsActiveAndEnabled();
        if (image->Owner().ActiveSelf() != shown) image->Owner().SetActive(shown);
        if (shown) Mirror(*image, *layer);
    }
}

void SpriteCanvasRender::Mirror(engine::Image& image, engine::SpriteRenderer& layer) {
    auto* sprite = layer.Sprite();
    if (image.GetSprite() != sprite)
        image.SetSprite(std::static_pointer_cast<engine::Sprite>(sprite->shared_from_this()));
    // The layer's tint carries the look: skin, hair and eye colours.
    image.SetColor(layer.GetColor());
    auto& rect = *image.Owner().Rect();
    const auto area = sprite->Area();
    // Layers are drawn at 500 pixels a unit.
    rect.SetSizeDelta(area.Size() / 500.0f);
    // Not clamped to the picture: a doll's layers all stand at its origin and carry pivots outside
    // their pictures that put each part in place, and a clamped pivot would pile them up at the feet.
    rect.SetPivot(sprite->Pivot());
    const auto& self = Owner();
    image.Owner().SetLocalPosition(self.InverseTransformPoint(layer.Owner().WorldPosition()));
    image.Owner().SetLocalRotation(layer.Owner().WorldRotation() * glm::inverse(self.WorldRotation()));
    image.Owner().SetLocalScale(DivideVector3(layer.Owner().WorldScale(), self.WorldScale()));
}

}  // namespace corvel
