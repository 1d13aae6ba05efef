/*
 * Works out which group a placeholder belongs to and finds placeholders by ID. Membership is kept
 * on the placeholder: a group holds no list, but searches its hierarchy and asks each placeholder
 * for its group, which may settle that answer for good. Lookups by ID run over a provider's list
 * once repeats are taken out.
 */
#include "ui/templates/Placeholders.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"

namespace corvel {

void TemplatePlaceholder::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("id", id);
    fields.Optional("group", groupComponent);
}

IPlaceholderGroup* TemplatePlaceholder::PlaceholderGroup() {
    if (auto* held = dynamic_cast<IPlaceholderGroup*>(groupComponent.Get())) return held;
    // A finished search without a result, or a setter call that stored none, is final too: moving
    // the placeholder under a group later changes nothing until the setter names one.
    if (groupResolved && !groupComponent.Get()) return nullptr;
    groupResolved = true;
    // The search starts at the parent, so a group on the placeholder's own node is not found.
    for (engine::Node* ancestor : Lineage()) {
        for (const auto& component : ancestor->Components()) {
            if (auto* group = dynamic_cast<IPlaceholderGroup*>(component.get());
                group && engine::Node::CountsInSearch(component.get())) {
                groupComponent = engine::Ref<engine::Component>(component.get());
                return group;
            }
        }
    }
    // Drops a reference to a component that is no group, so that the next call stops at the check
    // above instead of searching again.
    groupComponent.Reset();
    return nullptr;
}

void TemplatePlaceholder::SetPlaceholderGroupObject(engine::Component* value) {
    // Set even when none is stored, which keeps the ancestor search from filling the gap.
    groupResolved = true;
    groupComponent =
        engine::Ref<engine::Component>(dynamic_cast<IPlaceholderGroup*>(value) ? value : nullptr);
}

engine::RectTransform* TemplatePlaceholder::Rect() const {
    if (IsDestroyed() || !OwnerOrNull()) return nullptr;
    return Owner().Rect();
}

std::vector<engine::Node*> TemplatePlaceholder::Lineage() const {
    std::vector<engine::Node*> lineage;
    for (engine::Node* node = Owner().Parent(); node; node = node->Parent()) lineage.push_back(node);
    return lineage;
}

std::vector<TemplatePlaceholder*> PlaceholderGroup::GetPlaceholders() {
    return IPlaceholderGroupStatics::GetPlaceholders(*this);
}

std::vector<TemplatePlaceholder*> IPlaceholderGroupStatics::GetPlaceholders(IPlaceholderGroup& group) {
    engine::Component* component = group.AsComponent();
    if (!component || !component->OwnerOrNull()) return {};
    // Starting at the root also reaches placeholders outside the group's own branch that name it
    // directly.
    engine::Node* top = component->Owner().Root();
    std::vector<TemplatePlaceholder*> found;
    for (auto* placeholder :
         top->GetComponentsInChildren<TemplatePlaceholder>(engine::Search::IncludeInactive))
        if (placeholder->PlaceholderGroup() == &group) found.push_back(placeholder);
    return found;
}

std::vector<TemplatePlaceholder*> IPlaceholderProviderExtensions::GetPlaceholdersWithDistinctIDs(
    IPlaceholderProvider* provider) {
    if (!provider) return {};
    std::vector<TemplatePlaceholder*> distinct;
    for (auto* placeholder : provider->GetPlaceholders()) {
        if (!engine::Exists(placeholder) || !placeholder->ID()) continue;
        // IDs are compared by address. Placeholders with IDs A, B, A give the first A, then B.
        const bool seen = std::ranges::any_of(
            distinct, [&](const TemplatePlaceholder* other) { return other->ID() == placeholder->ID(); });
        if (!seen) distinct.push_back(placeholder);
    }
    return distinct;
}

TemplatePlaceholder* IPlaceholderProviderExtensions::GetPlaceholder(IPlaceholderProvider* provider,
                                                                    const TemplatePlaceholderID* id) {
    // Placeholders without an ID were left out, so a null ID matches nothing.
    for (auto* placeholder : GetPlaceholdersWithDistinctIDs(provider))
        if (placeholder->ID() == id) return placeholder;
    return nullptr;
}

engine::RectTransform* IPlaceholderProviderExtensions::GetPlaceholderRect(IPlaceholderProvider* provider,
                                                                          const TemplatePlaceholderID* id) {
    auto* placeholder = GetPlaceholder(provider, id);
    // Null can mean no such placeholder or one without a rectangle.
    return placeholder ? placeholder->Rect() : nullptr;
}

}  // namespace corvel
