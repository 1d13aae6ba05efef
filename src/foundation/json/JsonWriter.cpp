/*
 * Turns the fields that a value lists about itself into JSON text, appended piece by piece to one
 * string. Composite fields call back into the same writer, so nested values continue that string,
 * while a stack of flags remembers for each open bracket whether a comma is due. A field first
 * writes its key, if it has a name, and then its value; brackets must be opened and closed in
 * pairs around whatever lies between. The two append functions need no writer and hold the rules
 * for texts and reals.
 */
#include "foundation/json/JsonWriter.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/json/JsonError.h"
#include "foundation/json/JsonTypeNameLookup.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/Utf8.h"

namespace corvel {

void AppendJsonString(std::string& out, std::string_view text) {
    const std::string clean = SanitizeUtf8(text);
    out.push_back('"');
    for (const char c : clean) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
                else
                    out.push_back(c);
        }
    }
    out.push_back('"');
}

void AppendJsonReal(std::string& out, double value, bool single) {
    // Both special cases must leave early: fmt would give a bare nan or inf, which is not JSON,
    // and the whole-number rule below would add ".0" to it.
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    const auto start = out.size();
    // A float widened to double would print its rounding error, 0.8 as 0.800000011920929, so it is
    // narrowed again before fmt looks for the shortest digits.
    if (single)
        fmt::format_to(std::back_inserter(out), "{}", static_cast<float>(value));
    else
        fmt::format_to(std::back_inserter(out), "{}", value);
    // The search begins at start because the string already holds earlier output, whose dots and
    // letters must not count. So 3 becomes "3.0", while "1e+20" stays as it is.
    if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

void JsonWriter::NewLine() {
    if (!indented) return;
    out.push_back('\n');
    out.append(open.size() * 2, ' ');
}

// Separates an entry from the one before it. The root value has no container around it and gets
// neither comma nor line break.
void JsonWriter::Item() {
    if (open.empty()) return;
    if (open.back()) out.push_back(',');
    open.back() = true;
    NewLine();
}

void JsonWriter::MemberKey(std::string_view key) {
    Item();
    AppendJsonString(out, key);
    out += indented ? ": " : ":";
}

void JsonWriter::Member(const engine::FieldInfo& info) {
    // List and Map have already placed the separator or key when they visit an entry, so an
    // unnamed field adds nothing here.
    if (!info.name.empty()) MemberKey(info.name);
}

void JsonWriter::Open(char bracket) {
    // Cycles of shared records would otherwise recurse without end.
    if (open.size() >= JsonUtilFacade::MAX_DEPTH)
        throw JsonError(fmt::format("JSON nests deeper than {} levels", JsonUtilFacade::MAX_DEPTH));
    out.push_back(bracket);
    // The new container starts without entries, so its first one gets no comma. The depth check
    // comes before both pushes: 128 containers may be open, and the next one throws.
    open.push_back(false);
}

void JsonWriter::Close(char bracket) {
    const bool hadEntries = open.back();
    // Popped before the line break, so that the closing bracket is indented like the line that
    // opened it. An empty container has no break and stays "{}" or "[]".
    open.pop_back();
    if (hadEntries) NewLine();
    out.push_back(bracket);
}

void JsonWriter::Boolean(const engine::FieldInfo& info, bool& value) {
    Member(info);
    out += value ? "true" : "false";
}

void JsonWriter::Integer(const engine::FieldInfo& info, const engine::IntegerField& value) {
    Member(info);
    // The two getters keep the upper half of the unsigned 64-bit range from being written as
    // negative numbers.
    if (value.IsSigned())
        fmt::format_to(std::back_inserter(out), "{}", value.Get());
    else
        fmt::format_to(std::back_inserter(out), "{}", value.GetUnsigned());
}

void JsonWriter::Real(const engine::FieldInfo& info, const engine::RealField& value) {
    Member(info);
    AppendJsonReal(out, value.Get(), value.IsSingle());
}

void JsonWriter::Text(const engine::FieldInfo& info, std::string& value) {
    Member(info);
    AppendJsonString(out, value);
}

void JsonWriter::Vector(const engine::FieldInfo& info, std::span<float> components) {
    Member(info);
    Open('[');
    for (const float component : components) {
        Item();
        AppendJsonReal(out, component, true);
    }
    Close(']');
}

void JsonWriter::Enumeration(const engine::FieldInfo& info, const engine::EnumField& value) {
    Member(info);
    const auto form = JsonUtilFacade::EnumForm(value.Table());
    if (form == JsonEnumForm::Name || form == JsonEnumForm::NameOrZero) {
        const auto* name = value.Table().NameOf(value.Get());
        // A value without a name in the table is still written, as its number in quotes: an
        // unnamed 7 gives "7".
        AppendJsonString(out, name ? *name : std::to_string(value.Get()));
    } else {
        fmt::format_to(std::back_inserter(out), "{}", value.Get());
    }
}

void JsonWriter::Reference(const engine::FieldInfo& info, const engine::ReferenceField& value) {
    // Throws before anything is appended for this field, so a record that lists a scene reference
    // cannot be written at all.
    throw std::logic_error(fmt::format("the reference \"{}\" to a scene object has no JSON form", info.name));
}

void JsonWriter::Record(const engine::FieldInfo& info, const engine::RecordField& value) {
    Member(info);
    Open('{');
    value.Describe(*this);
    Close('}');
}

void JsonWriter::List(const engine::FieldInfo& info, const engine::ListField& value) {
    Member(info);
    Open('[');
    for (std::size_t i = 0, size = value.Size(); i < size; ++i) {
        Item();
        value.Element(i, *this);
    }
    Close(']');
}

void JsonWriter::Map(const engine::FieldInfo& info, const engine::MapField& value) {
    Member(info);
    Open('{');
    for (const auto& key : value.Keys()) {
        MemberKey(key);
        value.Value(key, *this);
    }
    Close('}');
}

void JsonWriter::Nullable(const engine::FieldInfo& info, const engine::NullableField& value) {
    Member(info);
    if (!value.HasValue()) {
        out += "null";
    } else if (value.IsPolymorphic()) {
        // The tag goes first, so that a reader knows the class before it meets the members.
        const auto tag = value.Tag();
        Open('{');
        MemberKey(JsonTypeNameLookup::SERIALIZED_TYPE_PROPERTY_NAME);
        AppendJsonString(out, tag);
        // The object is already open here, so the inner value has to list its members straight
        // into it, after the tag.
        value.Inner(*this);
        Close('}');
    } else {
        value.Inner(*this);
    }
}

void JsonWriter::Custom(const engine::FieldInfo& info, const engine::CustomField& value) {
    Member(info);
    if (value.IsNumber())
        out += value.Write();
    else
        AppendJsonString(out, value.Write());
}

}  // namespace corvel
