#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "ui/templates/Placeholders.h"
#include "ui/templates/UIEventsBehaviour.h"

namespace corvel::engine {
class RectTransform;
}

namespace corvel {

/// Makes the node's rectangle cover its parent's exactly: unit scale, no offset, anchors at the corners.
void FillParent(engine::Node& node);

/// Keeps a node's rectangle covering its parent's, for what asks it to every frame and at each layout
/// pass: whether the rectangle still stands where its parent's size puts it, which climbs the tree, is
/// worked out again only once something in the scenes has changed since it last did.
class ParentFill {
public:
    void Keep(engine::Node& node);

private:
    std::uint64_t filledAt = 0;  // The scenes' picture revision when the node last filled its parent.
};

/// Keeps one rectangle matched in world space to another that is not its parent (content over a slot
/// of a cloned frame, a layer parent over its spawner). It follows its host's activation, frames and
/// layout passes through the host's events, for the host's whole life, and writes the target only when
/// it does not already match, so that it causes no layout churn while nothing moves.
class TemplateRectDriver {
public:
    using RectSource = std::function<engine::RectTransform*()>;

    /// Both functions and the host are required.
    TemplateRectDriver(RectSource getSource, RectSource getTarget, UIEventsBehaviour& behaviour);
    TemplateRectDriver(const TemplateRectDriver&) = delete;
    TemplateRectDriver& operator=(const TemplateRectDriver&) = delete;

    bool Enabled() const { return enabled; }
    /// On: matches at once. Off: hands the target back to its normal layout.
    void SetEnabled(bool value);
    bool IsSetupProperly() const { return getSource && getTarget && behaviour.Get(); }
    UIEventsBehaviour* Behaviour() const { return behaviour.Get(); }
    void UpdateTransform();

private:
    RectSource getSource;
    RectSource getTarget;
    engine::Ref<UIEventsBehaviour> behaviour;
    engine::Lifetime life;
    // The two that last matched, and the scenes' picture revision then; 0 for never.
    const engine::RectTransform* matchedSource = nullptr;
    const engine::RectTransform* matchedTarget = nullptr;
    std::uint64_t matchedAt = 0;
    bool enabled = false;
};

/// Screen content that fills the placeholder of a given ID of a provider (normally a spawner), so that
/// it follows the slot of whichever clone the provider holds now.
class TemplatePlaceholderLayout final : public UIEventsBehaviour {
public:
    void Describe(engine::Fields& fields) override;

    TemplatePlaceholderID* ID() const { return id.Get(); }
    void SetID(TemplatePlaceholderID* value) { id = engine::Ref<TemplatePlaceholderID>(value); }
    /// The first provider on the chosen object.
    IPlaceholderProvider* PlaceholderProvider() const;
    engine::Node* PlaceholderProviderObject() const { return provider.Get(); }
    /// Keeps the object when it carries a provider, else none.
    void SetPlaceholderProviderObject(engine::Node* value);
    engine::RectTransform* GetSourceRect() const;

    bool NullSpawner() const { return PlaceholderProvider() == nullptr; }
    bool PlacerholderNotFound() const {
        return !NullSpawner() &&
               !IPlaceholderProviderExtensions::PlaceholderExists(PlaceholderProvider(), ID());
    }
    bool IsBorked() const { return !ID() || NullSpawner(); }

protected:
    void Update() override;

private:
    std::unique_ptr<TemplateRectDriver> rectDriver;
    engine::Ref<TemplatePlaceholderID> id;
    engine::Ref<engine::Node> provider;
};

/// Keeps its rectangle over a source rectangle chosen in the scene, as if parented to it while living
/// elsewhere in the hierarchy.
class ParentingWorkAround final : public UIEventsBehaviour {
public:
    void Describe(engine::Fields& fields) override;
    void Init();

    void SetLayoutHorizontal() override { Update(); }
    void SetLayoutVertical() override { Update(); }

protected:
    void Awake() override { Init(); }
    void OnEnable() override;
    void Start() override { Init(); }

private:
    std::unique_ptr<TemplateRectDriver> rectDriver;
    engine::Ref<engine::RectTransform> source;
};

}  // namespace corvel
