#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "ui/templates/Placeholders.h"
#include "ui/templates/TemplateIDs.h"
#include "ui/templates/TemplateLayers.h"
#include "ui/templates/TemplateRectDriver.h"
#include "ui/templates/Transient.h"
#include "ui/templates/UIEventsBehaviour.h"

namespace corvel {

class SpawnedLayerParent;

template <class T = void>
class SpawnerBehaviour;

/// Keeps one clone of a template alive for the component that owns it.
class ISpawner {
public:
    virtual ~ISpawner() = default;
    virtual engine::Component* InstanceAsComponent() const = 0;
    virtual engine::Node* InstanceNode() const = 0;
    virtual void RebuildInstanceIfMissing() = 0;
    virtual void DisposeOfInstance() = 0;
};

struct ISpawnernExtensions {
    /// Disposes of the clone and builds a new one; nothing without a spawner.
    static void ForceRebuild(ISpawner* spawner) {
        if (!spawner) return;
        spawner->DisposeOfInstance();
        spawner->RebuildInstanceIfMissing();
    }
};

/// A component that owns a spawner.
class ISpawnerBehaviour {
public:
    virtual ~ISpawnerBehaviour() = default;
    virtual ISpawner* Spawner() = 0;
};

namespace detail {
inline engine::Node* NodeOf(engine::Node* node) {
    return node;
}
inline engine::Node* NodeOf(engine::Component* component) {
    return component && component->OwnerOrNull() ? &component->Owner() : nullptr;
}
template <class T>
T* RootAs(engine::Node& clone) {
    if constexpr (std::is_same_v<T, engine::Node>)
        return &clone;
    else
        return clone.GetComponent<T>();
}
}  // namespace detail

/// Holds the clone of a template whose root carries a T, and follows the host component through its
/// events: a missing clone is built on activation and every frame, and disposed of on deactivation. After
/// a clone attempt that gave nothing it tries again only after the next disposal.
template <class T>
class AbstractSpawner : public ISpawner, public IPlaceholderProvider {
public:
    using SetupCallback = std::function<void(T&)>;

    AbstractSpawner(UIEventsBehaviour& host, SetupCallback onSpawnSetup)
        : onSpawnSetup(std::move(onSpawnSetup)) {
        host.OnActivatedEvent.Add(life, [this] { RebuildInstanceIfMissing(); });
        host.FrameEvent.Add(life, [this] { RebuildInstanceIfMissing(); });
        host.OnDeactivatedEvent.Add(life, [this] { DisposeOfInstance(); });
    }
    AbstractSpawner(const AbstractSpawner&) = delete;
    AbstractSpawner& operator=(const AbstractSpawner&) = delete;

    T* RawInstance() const { return rawInstance.Get(); }
    engine::Node* InstanceNode() const override { return detail::NodeOf(RawInstance()); }
    engine::Component* InstanceAsComponent() const override {
        if constexpr (std::is_base_of_v<engine::Component, T>)
            return RawInstance();
        else
            return nullptr;
    }
    bool FailedToSpawn() const { return failedToSpawn; }

    void RebuildInstanceIfMissing() override {
        if (RawInstance() || failedToSpawn) return;
        T* spawned = SpawnInstance();
        engine::Node* clone = detail::NodeOf(spawned);
        if (!spawned || !clone || clone->IsDestroyed()) {
            failedToSpawn = true;
            if (clone) engine::Application::Current().Destroy(*clone);
            return;
        }
        rawInstance = engine::Ref<T>(spawned);
        // The clone goes by itself once its spawner is destroyed or has moved on to another clone.
        TransientSceneObject::MarkAsTransient(
            Spawner(), clone, [weak = life.Watch(), this, mine = engine::Ref<engine::Node>(clone)] {
                return weak.expired() || InstanceNode() != mine.Raw();
            });
        spawnedProviders.clear();
        for (auto* provider : clone->GetComponents<IPlaceholderProvider>()) {
            if (auto* component = dynamic_cast<engine::Component*>(provider))
                spawnedProviders.emplace_back(component);
        }
        // Nested spawners build their clones now, before the outer set-up sees this one.
        std::vector<engine::Ref<engine::Component>> nested;
        for (auto* inner : clone->GetComponentsInChildren<ISpawnerBehaviour>(engine::Search::ActiveOnly))
            if (auto* component = dynamic_cast<engine::Component*>(inner)) nested.emplace_back(component);
        for (auto& inner : nested)
            if (auto* behaviour = dynamic_cast<ISpawnerBehaviour*>(inner.Get()))
                if (auto* spawner = behaviour->Spawner()) spawner->RebuildInstanceIfMissing();
        if (onSpawnSetup) onSpawnSetup(*spawned);
    }

    void DisposeOfInstance() override {
        failedToSpawn = false;
        if (engine::Node* clone = InstanceNode(); clone && !clone->IsDestroyed())
            engine::Application::Current().Destroy(*clone);
        rawInstance.Reset();
    }

    std::vector<TemplatePlaceholder*> GetPlaceholders() override {
        std::vector<TemplatePlaceholder*> placeholders;
        for (const auto& component : spawnedProviders)
            if (auto* provider = dynamic_cast<IPlaceholderProvider*>(component.Get()))
                for (auto* placeholder : provider->GetPlaceholders())
                    if (engine::Exists(placeholder)) placeholders.push_back(placeholder);
        return placeholders;
    }

protected:
    virtual T* SpawnInstance() = 0;
    /// What counts as the clone's creator.
    virtual engine::Object* Spawner() const = 0;

private:
    SetupCallback onSpawnSetup;
    engine::Ref<T> rawInstance;
    std::vector<engine::Ref<engine::Component>> spawnedProviders;
    engine::Lifetime life;
    bool failedToSpawn = false;
};

/// Builds its clone by copying the whole hierarchy of a template, at the top level of the scene.
template <class T>
class CloneSpawner final : public AbstractSpawner<T> {
public:
    using SourceCall = std::function<T*()>;

    CloneSpawner(UIEventsBehaviour& spawnerBehaviour, SourceCall getSource,
                 typename AbstractSpawner<T>::SetupCallback onSpawnSetup)
        : AbstractSpawner<T>(spawnerBehaviour, std::move(onSpawnSetup)),
          getSource(std::move(getSource)),
          spawnerBehaviour(&spawnerBehaviour) {
        if (!this->getSource) throw std::invalid_argument("GetSource");
    }

protected:
    T* SpawnInstance() override {
        T* source = getSource();
        engine::Node* original = detail::NodeOf(source);
        if (!original) return nullptr;
        auto clone = engine::Instantiate(*original, nullptr);
        return detail::RootAs<T>(*clone);
    }
    engine::Object* Spawner() const override { return spawnerBehaviour.Get(); }

private:
    SourceCall getSource;
    engine::Ref<UIEventsBehaviour> spawnerBehaviour;
};

/// The component placed in a screen where a reusable piece should appear. It keeps one clone of the
/// piece's template as its first child (behind the screen's own content under it), lets the template's
/// layers move into the layer parents registered with it, publishes the clone's placeholders, and hands
/// each fresh clone to the concrete spawner's set-up.
template <>
class SpawnerBehaviour<void> : public UIEventsBehaviour,
                               public IPlaceholderProvider,
                               public ISpawnerBehaviour,
                               public engine::ILayoutElement {
public:
    // The spawner's sizes for the layout pass are its clone's, so that a row of spawners lays out as a
    // row of what they show. A layout element on the spawner's own node wins.
    float MinWidth() const override {
        return CloneLayout([](auto& e) { return e.MinWidth(); });
    }
    float PreferredWidth() const override {
        return CloneLayout([](auto& e) { return e.PreferredWidth(); });
    }
    float FlexibleWidth() const override {
        return CloneLayout([](auto& e) { return e.FlexibleWidth(); });
    }
    float MinHeight() const override {
        return CloneLayout([](auto& e) { return e.MinHeight(); });
    }
    float PreferredHeight() const override {
        return CloneLayout([](auto& e) { return e.PreferredHeight(); });
    }
    float FlexibleHeight() const override {
        return CloneLayout([](auto& e) { return e.FlexibleHeight(); });
    }
    int LayoutPriority() const override { return 0; }

    void RegisterLayerParent(SpawnedLayerParent& layerParent);
    void UnregisterLayerParent(SpawnedLayerParent& layerParent);
    void MarkForForcedRebuild() { markedForForcedRebuild = true; }
    /// The object of the first layer parent of the ID, else none.
    engine::Node* LayerParent(const TemplateLayerID* id) const;
    std::vector<TemplatePlaceholder*> GetPlaceholders() override;

    /// Rebuilds every spawner of the loaded scenes once, including those that appear meanwhile.
    static void ForceRebuildAll();

protected:
    /// The rectangle of the clone, or none.
    virtual engine::RectTransform* CloneRect() const = 0;
    float CloneLayout(const std::function<float(const engine::ILayoutElement&)>& property) const;

    void Update() override;
    /// Places a fresh clone and records what it offers; the typed spawner calls it, then its own set-up.
    void PlaceInstance(engine::Node& clone);
    std::vector<SpawnedLayerParent*> FirstLayerParentOfEachID() const;

    std::vector<TemplateLayer*> spawnedTemplateLayers;

private:
    std::vector<std::pair<const TemplatePlaceholderID*, engine::Ref<TemplatePlaceholder>>>
        templatePlaceholderLookup;
    std::vector<std::pair<const TemplateLayerID*, std::vector<engine::Ref<SpawnedLayerParent>>>>
        spawnedLayerParents;
    std::vector<engine::Ref<SpawnedLayerParent>> layerParents;
    bool markedForForcedRebuild = false;
};

/// A spawner of templates whose root carries a T. Concrete spawners override InstanceSetup only.
template <class T>
class SpawnerBehaviour : public SpawnerBehaviour<void> {
public:
    void Describe(engine::Fields& fields) override {
        SpawnerBehaviour<>::Describe(fields);
        fields.Optional("source", source);
    }

    T* Source() const { return source.Get(); }
    void SetSource(T* value) {
        if (value == source.Get()) return;
        source = engine::Ref<T>(value);
        ISpawnernExtensions::ForceRebuild(Spawner());
    }

    /// None while the component is in no loaded scene (a template itself).
    CloneSpawner<T>* Spawner() override {
        InitSpawner();
        return spawner.get();
    }
    void InitSpawner() {
        if (spawner || IsDestroyed() || !OwnerOrNull() || !Owner().IsLive()) return;
        spawner = std::make_unique<CloneSpawner<T>>(
            *this, [this] { return Source(); }, [this](T& instance) { InternalInstanceSetup(instance); });
    }
    void ForceRebuild() { ISpawnernExtensions::ForceRebuild(Spawner()); }
    T* Instance() const { return spawner ? spawner->RawInstance() : nullptr; }
    engine::RectTransform* InstanceRect() const {
        auto* node = spawner ? spawner->InstanceNode() : nullptr;
        return node ? node->Rect() : nullptr;
    }
    const std::vector<TemplateLayer*>& SpawnedTemplateLayers() const { return spawnedTemplateLayers; }

    /// Adds a layer parent under the spawner for every layer of the clone that found none, and rebuilds.
    void AddMissingLayerParents();

protected:
    engine::RectTransform* CloneRect() const override { return InstanceRect(); }
    /// Copies the spawner's settings into a fresh clone.
    virtual void InstanceSetup(T& instance) {}
    void Start() override { InitSpawner(); }

private:
    void InternalInstanceSetup(T& instance) {
        engine::Node* clone = detail::NodeOf(&instance);
        if (!clone) return;
        PlaceInstance(*clone);
        InstanceSetup(instance);
    }

    engine::Ref<T> source;
    std::unique_ptr<CloneSpawner<T>> spawner;
};

/// A spawner for templates without a class of their own: any object can be its template.
class SimpleSpawnerBehaviour final : public SpawnerBehaviour<engine::Node> {};

/// A layer parent of a spawner: it lies over the spawner's rectangle and receives the template layers
/// of its ID, at its own depth in the hierarchy.
class SpawnedLayerParent final : public UIEventsBehaviour {
public:
    void Describe(engine::Fields& fields) override;

    /// The stored spawner, else the one on the parent object (then stored).
    SpawnerBehaviour<>* GetSpawnerBehaviour();
    void SetSpawnerBehaviour(SpawnerBehaviour<>* value);
    TemplateLayerID* ID() const { return id.Get(); }
    void SetID(TemplateLayerID* value);
    bool IsActivelyBeingUsed();
    void Initalize();

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Awake() override { Initalize(); }
    void OnEnable() override;

private:
    std::unique_ptr<TemplateRectDriver> rectDriver;
    engine::Ref<SpawnerBehaviour<>> spawnerBehaviour;
    engine::Ref<TemplateLayerID> id;
};

/// The first child of a spawner, under which its clone lives. Anything else left inside it is pushed back
/// out to the spawner, so that the clone is always drawn behind the screen's own content.
class SpawnedInstanceRootLayerParent final : public UIEventsBehaviour {
public:
    static constexpr std::string_view NAME = "SpawnedInstanceParent";
    void UpdateRect() { fill.Keep(Owner()); }
    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }

protected:
    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<TemplateRectDriver> rectDriver;
    ParentFill fill;
    std::uint64_t sortedAtStructure = 0;  // The structure of the scenes when its children were last sorted.
};

template <class T>
void SpawnerBehaviour<T>::AddMissingLayerParents() {
    for (auto* layer : spawnedTemplateLayers) {
        if (!engine::Exists(layer) || LayerParent(layer->ID())) continue;
        engine::Node& node = engine::Application::Current().CreateNode("");
        node.AddComponent<engine::RectTransform>();
        node.SetParent(&Owner(), true);
        node.AddComponent<SpawnedLayerParent>().SetID(layer->ID());
    }
    ForceRebuild();
}

}  // namespace corvel
