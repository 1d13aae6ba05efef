/*
 * Lets a test wire up a component without a scene file. Set builds a temporary visitor from a map
 * of names to objects and passes it to the component's own Describe, which calls back once for
 * each field it describes. Plain values, lists, maps and custom fields are passed over, so only
 * references change.
 */
#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"

namespace corvel::testing {

/// Points a component's references by field name, as a scene file would, through its description.
class References final : public engine::Fields {
public:
    explicit References(std::map<std::string_view, std::shared_ptr<engine::Object>> targets)
        : targets(std::move(targets)) {}
    template <class Component>
    static void Set(Component& component,
                    std::map<std::string_view, std::shared_ptr<engine::Object>> targets) {
        References setter(std::move(targets));
        component.Describe(setter);
    }

    void Boolean(const engine::FieldInfo&, bool&) override {}
    void Integer(const engine::FieldInfo&, const engine::IntegerField&) override {}
    void Real(const engine::FieldInfo&, const engine::RealField&) override {}
    void Text(const engine::FieldInfo&, std::string&) override {}
    void Vector(const engine::FieldInfo&, std::span<float>) override {}
    void Enumeration(const engine::FieldInfo&, const engine::EnumField&) override {}
    // A field whose name has no entry keeps the reference it had, and an entry that matches no
    // field is ignored without a word.
    void Reference(const engine::FieldInfo& info, const engine::ReferenceField& value) override {
        if (const auto found = targets.find(info.name); found != targets.end()) value.Point(found->second);
    }
    // A record is walked with this same visitor, so a reference inside it is matched by its own
    // name, with no prefix for the record.
    void Record(const engine::FieldInfo&, const engine::RecordField& value) override {
        value.Describe(*this);
    }
    void List(const engine::FieldInfo&, const engine::ListField&) override {}
    void Map(const engine::FieldInfo&, const engine::MapField&) override {}
    void Nullable(const engine::FieldInfo&, const engine::NullableField&) override {}
    void Custom(const engine::FieldInfo&, const engine::CustomField&) override {}

private:
    // The keys are views, so the text behind them must outlive the visitor, as string literals do.
    std::map<std::string_view, std::shared_ptr<engine::Object>> targets;
};

}  // namespace corvel::testing
