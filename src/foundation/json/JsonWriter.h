#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"

namespace corvel {

/// Writes the fields that a value lists into JSON text, in the order listed. Numbers are written in their
/// shortest form that reads back exactly ("0.8" for a float 0.8, "1.5" rather than "1.5E0").
class JsonWriter final : public engine::Fields {
public:
    explicit JsonWriter(bool indented = false) : indented(indented) {}

    const std::string& Text() const { return out; }
    std::string Take() { return std::move(out); }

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

private:
    /// A named field is a member of the open object: separator, key and colon. An unnamed one is an
    /// element or a value whose place its container has already written.
    void Member(const engine::FieldInfo& info);
    void MemberKey(std::string_view key);
    void Item();
    void Open(char bracket);
    void Close(char bracket);
    void NewLine();

    std::string out;
    bool indented;
    // For each open object or array: whether it has an entry yet.
    std::vector<bool> open;
};

/// JSON text pieces shared by the writers.
void AppendJsonString(std::string& out, std::string_view text);
/// Finite numbers in their shortest exact form, with ".0" on whole numbers so they read back as reals.
/// Infinities and NaN, which JSON lacks, are written as the texts "Infinity", "-Infinity" and "NaN".
void AppendJsonReal(std::string& out, double value, bool single);

}  // namespace corvel
