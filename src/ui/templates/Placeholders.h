#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "ui/templates/TemplateIDs.h"
#include "ui/templates/UIEventsBehaviour.h"

namespace corvel::engine {
class RectTransform;
}

namespace corvel {

class TemplatePlaceholder;
class IPlaceholderGroup;

/// Publishes the named rectangles of a template: spawners, their spawner objects and placeholder groups.
class IPlaceholderProvider {
public:
    virtual ~IPlaceholderProvider() = default;
    virtual std::vector<TemplatePlaceholder*> GetPlaceholders() = 0;
};

/// A provider that owns the placeholders found under its object that name it as their group.
class IPlaceholderGroup : public IPlaceholderProvider {
public:
    virtual engine::Component* AsComponent() = 0;
};

/// A named rectangle inside a template (the area where a window's content goes, say).
class TemplatePlaceholder final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    TemplatePlaceholderID* ID() const { return id.Get(); }
    /// The group named in the scene, else the first group on an ancestor, found once and kept.
    IPlaceholderGroup* PlaceholderGroup();
    engine::Component* PlaceholderGroupObject() { return groupComponent.Get(); }
    /// Keeps the object when it is a group, else none.
    void SetPlaceholderGroupObject(engine::Component* value);
    bool IsInGroup(const IPlaceholderGroup* group) { return group && PlaceholderGroup() == group; }
    /// None once destroyed or when the object has no rectangle.
    engine::RectTransform* Rect() const;
    /// The ancestors, parent first, to the top of the hierarchy.
    std::vector<engine::Node*> Lineage() const;

private:
    engine::Ref<TemplatePlaceholderID> id;
    engine::Ref<engine::Component> groupComponent;
    bool groupResolved = false;
};

/// The group that placeholders of a template belong to.
class PlaceholderGroup final : public UIEventsBehaviour, public IPlaceholderGroup {
public:
    std::vector<TemplatePlaceholder*> GetPlaceholders() override;
    engine::Component* AsComponent() override { return this; }
};

/// Lookups over providers. A provider with two placeholders of one ID answers with the first.
struct IPlaceholderProviderExtensions {
    static std::vector<TemplatePlaceholder*> GetPlaceholdersWithDistinctIDs(IPlaceholderProvider* provider);
    static TemplatePlaceholder* GetPlaceholder(IPlaceholderProvider* provider,
                                               const TemplatePlaceholderID* id);
    static bool PlaceholderExists(IPlaceholderProvider* provider, const TemplatePlaceholderID* id) {
        return GetPlaceholder(provider, id) != nullptr;
    }
    static engine::RectTransform* GetPlaceholderRect(IPlaceholderProvider* provider,
                                                     const TemplatePlaceholderID* id);
};

struct IPlaceholderGroupStatics {
    /// Every placeholder under the top of the group's hierarchy, inactive ones too, whose group it is.
    static std::vector<TemplatePlaceholder*> GetPlaceholders(IPlaceholderGroup& group);
};

}  // namespace corvel
