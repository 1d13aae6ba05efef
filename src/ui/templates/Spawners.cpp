/*
 * Turns a fresh template clone into part of the screen and keeps it in step with the layer parents
 * around it. Layer parents register with their spawner through Initalize, and each new
 * registration marks the spawner, so that its next Update replaces the clone. Each new clone
 * passes through PlaceInstance, which puts it under a root node, records its placeholders, groups
 * the layer parents by ID and lets the template's layers move out to them. Lookups such as
 * LayerParent read those groups, so they show the state of the last placement and not
 * registrations made since.
 */
#include "ui/templates/Spawners.h"

#include <algorithm>

#include "engine/core/SceneChanges.h"
#include "engine/scene/Fields.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace corvel {

// Gives -1 when there is no clone rectangle, the same value that is passed to the lookup as its
// default.
float SpawnerBehaviour<void>::CloneLayout(
    const std::function<float(const engine::ILayoutElement&)>& property) const {
    auto* rect = CloneRect();
    return rect ? engine::LayoutUtility::GetLayoutProperty(*rect, property, -1) : -1;
}

// ---- The untyped spawner component ----

void SpawnerBehaviour<>::RegisterLayerParent(SpawnedLayerParent& layerParent) {
    // Initalize registers again at each layout pass. Without this test every pass would mark
    // another rebuild, and the clone would be replaced over and over.
    const bool known =
        std::ranges::any_of(layerParents, [&](const auto& ref) { return ref.Raw() == &layerParent; });
    if (known) return;
    layerParents.emplace_back(&layerParent);
    MarkForForcedRebuild();
}

void SpawnerBehaviour<>::UnregisterLayerParent(SpawnedLayerParent& layerParent) {
    std::erase_if(layerParents, [&](const auto& ref) { return ref.Raw() == &layerParent; });
    MarkForForcedRebuild();
}

// Walks the groups that PlaceInstance built. An ID has at most one group, so once that group holds
// no live parent the search can stop.
engine::Node* SpawnerBehaviour<>::LayerParent(const TemplateLayerID* id) const {
    if (!id) return nullptr;
    for (const auto& [key, parents] : spawnedLayerParents) {
        if (key != id) continue;
        for (const auto& parent : parents)
            if (auto* live = parent.Get()) return &live->Owner();
        return nullptr;
    }
    return nullptr;
}

std::vector<TemplatePlaceholder*> SpawnerBehaviour<>::GetPlaceholders() {
    std::vector<TemplatePlaceholder*> placeholders;
    for (const auto& [id, placeholder] : templatePlaceholderLookup)
        if (auto* live = placeholder.Get()) placeholders.push_back(live);
    return placeholders;
}

void SpawnerBehaviour<>::Update() {
    if (markedForForcedRebuild) {
        // Cleared before the rebuild, so that a mark set while the new clone is being built
        // survives to the next Update.
        markedForForcedRebuild = false;
        ISpawnernExtensions::ForceRebuild(Spawner());
    }
    UIEventsBehaviour::Update();
}

// Takes the first live parent of each group: with A holding a dead p1 and a live p2, and B holding
// p3, the result is p2, p3. A group with no live parent adds nothing.
std::vector<SpawnedLayerParent*> SpawnerBehaviour<>::FirstLayerParentOfEachID() const {
    std::vector<SpawnedLayerParent*> firsts;
    for (const auto& [id, parents] : spawnedLayerParents)
        for (const auto& parent : parents)
            if (auto* live = parent.Get()) {
                firsts.push_back(live);
                break;
            }
    return firsts;
}

// Runs inside the spawner's set-up call, after the clone has been marked transient. The layer
// parents must be grouped before the template's layers are moved, because the move reads the
// groups.
void SpawnerBehaviour<>::PlaceInstance(engine::Node& clone) {
    // The spawner reports its clone's sizes as its own, so a new clone can change the layout of
    // each rectangle above it.
    for (engine::Node* node = &Owner(); node; node = node->Parent())
        if (auto* rect = node->Rect()) rect->MarkLayoutDirty();

    // The root outlives a single clone: later rebuilds find it by its component among the direct
    // children and use it again.
    engine::Node* root = nullptr;
    for (const auto& child : Owner().Children())
        if (child->GetComponent<SpawnedInstanceRootLayerParent>()) {
            root = child.get();
            break;
        }
    if (!root) {
        root = &engine::Application::Current().CreateNode(std::string(SpawnedInstanceRootLayerParent::NAME));
        root->AddComponent<engine::RectTransform>();
        root->SetParent(&Owner(), false);
        // Added last, so that the node already has its rectangle and its parent when the
        // component's driver asks for them.
        root->AddComponent<SpawnedInstanceRootLayerParent>();
    }
    clone.SetParent(root, false);
    clone.SetAsFirstSibling();

    templatePlaceholderLookup.clear();
    for (auto* provider : clone.GetComponents<IPlaceholderProvider>()) {
        for (auto* placeholder : provider->GetPlaceholders()) {
            if (!engine::Exists(placeholder) || !placeholder->ID()) continue;
            const bool seen = std::ranges::any_of(templatePlaceholderLookup, [&](const auto& entry) {
                return entry.first == placeholder->ID();
            });
            // The first placeholder of an ID wins: a and b with ID X, then c with ID Y, are
            // recorded as X to a and Y to c.
            if (!seen) templatePlaceholderLookup.emplace_back(placeholder->ID(), placeholder);
        }
    }

    spawnedLayerParents.clear();
    // Groups keep the order of registration, which decides the parent that receives a layer when
    // several share an ID. Dead parents and those without an ID are passed over.
    for (const auto& parent : layerParents) {
        auto* live = parent.Get();
        if (!live || !live->ID()) continue;
        auto group = std::ranges::find_if(spawnedLayerParents,
                                          [&](const auto& entry) { return entry.first == live->ID(); });
        if (group == spawnedLayerParents.end()) {
            spawnedLayerParents.emplace_back(live->ID(), std::vector<engine::Ref<SpawnedLayerParent>>{});
            // Appending may move the vector's storage, so the iterator is taken anew.
            group = std::prev(spawnedLayerParents.end());
        }
        group->second.emplace_back(live);
    }

    spawnedTemplateLayers.clear();
    if (auto* group = clone.GetComponent<TemplateLayerGroup>()) {
        group->ReparentLayers(FirstLayerParentOfEachID());
        // Read after the move, when the group answers from its kept list. A clone without a group
        // leaves the list empty.
        spawnedTemplateLayers = group->GetTemplateLayers();
    }
}

void SpawnerBehaviour<>::ForceRebuildAll() {
    auto& app = engine::Application::Current();
    std::vector<engine::Ref<engine::Component>> done;
    auto isDone = [&](engine::Component* component) {
        return std::ranges::any_of(done, [&](const auto& ref) { return ref.Raw() == component; });
    };
    // A rebuild can destroy spawners or bring new ones inside the clone, so the search starts
    // afresh after each one. If rebuilding A creates an inner spawner B, a later round finds B and
    // rebuilds it too. The loop ends when a search finds only spawners already in the done list.
    while (true) {
        engine::Component* next = nullptr;
        for (auto* behaviour : app.FindObjectsOfType<ISpawnerBehaviour>(engine::Search::IncludeInactive)) {
            auto* component = dynamic_cast<engine::Component*>(behaviour);
            if (engine::Exists(component) && !isDone(component)) {
                next = component;
                break;
            }
        }
        if (!next) return;
        done.emplace_back(next);
        ISpawnernExtensions::ForceRebuild(dynamic_cast<ISpawnerBehaviour*>(next)->Spawner());
    }
}

// ---- Layer parents ----

void SpawnedLayerParent::Describe(engine::Fields& fields) {
    UIEventsBehaviour::Describe(fields);
    fields.Optional("spawner", spawnerBehaviour);
    fields.Optional("id", id);
}

// Only the direct parent is searched. The result is stored but not registered; that is left to
// Initalize.
SpawnerBehaviour<>* SpawnedLayerParent::GetSpawnerBehaviour() {
    if (auto* stored = spawnerBehaviour.Get()) return stored;
    auto* parent = Owner().Parent();
    auto* found = parent ? parent->GetComponent<SpawnerBehaviour<>>() : nullptr;
    spawnerBehaviour = engine::Ref<SpawnerBehaviour<>>(found);
    return found;
}

// The old spawner drops this parent and the new one gains it, and both are marked for a rebuild.
// After null is set, the next GetSpawnerBehaviour falls back to the parent object.
void SpawnedLayerParent::SetSpawnerBehaviour(SpawnerBehaviour<>* value) {
    if (value == spawnerBehaviour.Get()) return;
    if (auto* old = spawnerBehaviour.Get()) old->UnregisterLayerParent(*this);
    spawnerBehaviour = engine::Ref<SpawnerBehaviour<>>(value);
    if (value) value->RegisterLayerParent(*this);
}

void SpawnedLayerParent::SetID(TemplateLayerID* value) {
    if (value == id.Get()) return;
    id = engine::Ref<TemplateLayerID>(value);
    // Parents are grouped by ID only while a clone is placed, so a new ID takes effect through a
    // rebuild.
    if (auto* spawner = GetSpawnerBehaviour()) spawner->MarkForForcedRebuild();
}

// True just for the first live parent of its ID in the last placement; a second parent with the
// same ID gets false, as does one without an ID.
bool SpawnedLayerParent::IsActivelyBeingUsed() {
    auto* spawner = GetSpawnerBehaviour();
    return spawner && spawner->LayerParent(ID()) == &Owner();
}

void SpawnedLayerParent::Initalize() {
    // Stands before the early return so that repeated calls still register with a spawner that was
    // set or found later.
    if (auto* spawner = GetSpawnerBehaviour()) spawner->RegisterLayerParent(*this);
    if (rectDriver) return;
    rectDriver = std::make_unique<TemplateRectDriver>(
        [this]() -> engine::RectTransform* {
            // Looked up on each call, so the driver follows a change of spawner.
            auto* spawner = GetSpawnerBehaviour();
            return spawner ? spawner->Owner().Rect() : nullptr;
        },
        [this] { return Owner().Rect(); }, *this);
}

void SpawnedLayerParent::OnEnable() {
    Initalize();
    UIEventsBehaviour::OnEnable();
}

void SpawnedLayerParent::SetLayoutHorizontal() {
    // Ensures that the driver exists before it is used below.
    Initalize();
    rectDriver->UpdateTransform();
}

void SpawnedLayerParent::SetLayoutVertical() {
    Initalize();
    rectDriver->UpdateTransform();
}

// ---- The clone's own parent ----

void SpawnedInstanceRootLayerParent::Awake() {
    rectDriver = std::make_unique<TemplateRectDriver>(
        [this]() -> engine::RectTransform* {
            auto* parent = Owner().Parent();
            return parent ? parent->Rect() : nullptr;
        },
        [this] { return Owner().Rect(); }, *this);
}

void SpawnedInstanceRootLayerParent::Update() {
    engine::Node& self = Owner();
    if (self.Name() != NAME) self.SetName(std::string(NAME));
    // Its place among its siblings and which children it holds change only with the structure of the scenes,
    // so a still screen sorts nothing again.
    if (sortedAtStructure != engine::SceneChanges::StructureRevision()) {
        self.SetAsFirstSibling();
        if (engine::Node* host = self.Parent()) {
            std::vector<engine::Node*> strays;
            // Collected first, because moving a child changes the list being walked. The clone
            // stays, since its spawner marked it transient before placing it.
            for (const auto& child : self.Children())
                if (!TransientSceneObject::IsTransient(*child)) strays.push_back(child.get());
            for (auto* stray : strays) stray->SetParent(host, false);
        }
        // Read again after the moves: if they advanced the revision themselves, the earlier value
        // would cause another sort next frame.
        sortedAtStructure = engine::SceneChanges::StructureRevision();
    }
    UpdateRect();
    UIEventsBehaviour::Update();
}

}  // namespace corvel
