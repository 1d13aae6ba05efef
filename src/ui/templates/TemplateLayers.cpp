/*
 * Collects the layers of a template clone and moves each under the layer parent with the same ID,
 * where it keeps filling that parent. A spawner passes its parents to ReparentLayers, which reads
 * the direct children through GetTemplateLayers. Moved layers are no longer among those children,
 * so later calls answer from the list kept at the move.
 */
#include "ui/templates/TemplateLayers.h"

#include <map>

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "ui/templates/Spawners.h"
#include "ui/templates/TemplateRectDriver.h"
#include "ui/templates/Transient.h"

namespace corvel {

void TemplateLayer::Describe(engine::Fields& fields) {
    UIEventsBehaviour::Describe(fields);
    fields.Optional("id", id);
    fields.Optional("unexpectedLayerHandling", unexpectedLayerHandling);
}

void TemplateLayer::UpdateRect() {
    fill.Keep(Owner());
}

void TemplateLayer::Update() {
    UpdateRect();
    UIEventsBehaviour::Update();
}

void TemplateLayerGroup::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

std::vector<TemplateLayer*> TemplateLayerGroup::GetTemplateLayers() {
    std::vector<TemplateLayer*> layers;
    if (reparentingComplete) {
        for (const auto& layer : templateLayers)
            if (auto* live = layer.Get()) layers.push_back(live);
        return layers;
    }
    templateLayers.clear();
    for (const auto& child : Owner().Children()) {
        for (auto* layer : child->GetComponents<TemplateLayer>()) {
            layers.push_back(layer);
            templateLayers.emplace_back(layer);
        }
    }
    return layers;
}

void TemplateLayerGroup::ReparentLayers(const std::vector<SpawnedLayerParent*>& parents) {
    if (!Owner().IsLive()) return;
    std::map<const TemplateLayerID*, SpawnedLayerParent*> byID;
    // emplace keeps the first entry: if p1 and p2 share an ID, p2 is ignored.
    for (auto* parent : parents)
        if (parent && parent->ID()) byID.emplace(parent->ID(), parent);
    engine::Ref<TemplateLayerGroup> self(this);
    // Walks a copy of the list, so re-parenting does not disturb the loop.
    for (auto* layer : GetTemplateLayers()) {
        auto found = layer->ID() ? byID.find(layer->ID()) : byID.end();
        if (found != byID.end()) {
            TransientSceneObject::MarkAsTransient(this, &layer->Owner(), [self] { return !self; });
            layer->Owner().SetParent(&found->second->Owner(), true);
        } else if (layer->Handling() == UnexpectedLayerHandling::HideLayer) {
            layer->Owner().SetActive(false);
        }
    }
    // Set even if no layer found a parent; from here on the children are not searched again.
    reparentingComplete = true;
}

void TemplateTag::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("id", id);
}

}  // namespace corvel
