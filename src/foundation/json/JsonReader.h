#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "engine/scene/Fields.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

/// Fills the fields that a value lists from a parsed JSON value. What the JSON lacks keeps its present
/// value; what the value does not list is ignored. Every misfit throws JsonError with the path to it
/// ("$.items[2].id").
class JsonReader final : public engine::Fields {
public:
    explicit JsonReader(const boost::json::value& root, JsonReadOptions options = {});

    void Boolean(const engine::FieldInfo& info, bool& value) override;
    void Integer(const engine::FieldInfo& info, const engine::IntegerField& value) override;
    void Real(const engine::FieldInfo& info, const engine::RealField& value) override;
    void Text(const engine::FieldInfo& info, std::string& value) override;
    void Vector(const engine::FieldInfo& info, std::span<float> components) override;
    void Enumeration(const engine::FieldInfo& info, const engine::EnumField& value) override;
    void Reference(const engine::FieldInfo& info, const engine::ReferenceField& value) override;
    void Record(const engine::FieldInfo& info, const engine::RecordField& value) override;
    void List(const engine::FieldInfo& info, const engine::ListField& value) override;
    void Map(const engine::FieldInfo& info, const engine::MapField& value) override;
    void Nullable(const engine::FieldInfo& info, const engine::NullableField& value) override;
    void Custom(const engine::FieldInfo& info, const engine::CustomField& value) override;

    /// Reads one element of a root list whose elements arrive a few at a time, as List reads the element at
    /// that index of a root array: the list must already hold it.
    void ReadElement(const engine::ListField& list, std::size_t index, const boost::json::value& element);

private:
    struct Step {
        std::string_view name;
        std::size_t index = 0;
        bool isIndex = false;
    };
    class Scope;

    /// The value of the field: the named member of the open object, or the element in hand. None when
    /// the member is absent (or null, when nulls are ignored).
    const boost::json::value* Find(const engine::FieldInfo& info) const;
    /// Reads the members of an object through the visit.
    void ReadMembers(const boost::json::object& object, const engine::FieldInfo& info,
                     const std::function<void()>& visit);
    [[noreturn]] void Fail(const engine::FieldInfo& info, std::string_view problem) const;
    std::string Path(const engine::FieldInfo& info) const;

    const boost::json::value* current;
    const boost::json::object* object = nullptr;
    JsonReadOptions options;
    std::vector<Step> path;
};

}  // namespace corvel
