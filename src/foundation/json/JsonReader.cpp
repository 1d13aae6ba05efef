/*
 * Walks a parsed JSON tree and stores what it finds in the fields that a value describes. The
 * value leads: it calls one method for a field, Find picks the JSON value for it, a helper such as
 * AsWholeNumber or AsText converts that, and the field's setter takes the result. Records, lists,
 * maps and nullables open a Scope, move the object or element in hand, and call back into this
 * same reader for what lies inside. The tree is held by plain pointers and string views, so it
 * must outlive the reader and stay unchanged meanwhile.
 */
#include "foundation/json/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "foundation/json/JsonError.h"
#include "foundation/json/JsonTypeNameLookup.h"
#include "foundation/json/JsonValue.h"
#include "foundation/util/Utf8.h"

namespace corvel {
namespace json = boost::json;
namespace {

// The words carry their article, so that they fit straight after "found" in the error messages.
std::string_view KindName(const json::value& value) {
    switch (value.kind()) {
        case json::kind::null:
            return "null";
        case json::kind::bool_:
            return "a boolean";
        case json::kind::int64:
        case json::kind::uint64:
        case json::kind::double_:
            return "a number";
        case json::kind::string:
            return "a string";
        case json::kind::array:
            return "an array";
        case json::kind::object:
            return "an object";
    }
    return "a value";
}

/// A whole number of either sign, as JSON gives it: a negative one as signed, others as unsigned.
struct WholeNumber {
    // Selects which of the two numbers below counts; the other one stays zero. The split lets the
    // full range from the lowest int64 to the highest uint64 pass through one type.
    bool negative = false;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
};

// Gives the number behind any JSON form that stands for a whole one, or none. It checks only that
// the value is whole; whether it fits the field's width is left to Integer and Enumeration.
std::optional<WholeNumber> AsWholeNumber(const json::value& value) {
    switch (value.kind()) {
        case json::kind::int64: {
            const auto number = value.get_int64();
            if (number < 0) return WholeNumber{true, number, 0};
            return WholeNumber{false, 0, std::uint64_t(number)};
        }
        case json::kind::uint64:
            return WholeNumber{false, 0, value.get_uint64()};
        case json::kind::double_: {
            const double number = value.get_double();
            // 3.0 passes as 3, while 2.5 has a fraction and gives none. Infinity equals its own
            // truncation, so it needs the separate finite test.
            if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
            // The bounds are -2^63, which int64 still holds, and 2^64, which uint64 no longer
            // does: hence >= here and < below. Converting a double outside the target's range is
            // undefined behaviour, so the tests must come before the casts.
            if (number < 0 && number >= -9.2233720368547758e18)
                return WholeNumber{true, std::int64_t(number), 0};
            if (number >= 0 && number < 1.8446744073709552e19)
                return WholeNumber{false, 0, std::uint64_t(number)};
            return std::nullopt;
        }
        case json::kind::string: {
            const auto& text = value.get_string();
            const char* end = text.data() + text.size();
            // The sign decides the type to parse into, since from_chars takes no minus sign for an
            // unsigned number.
            if (!text.empty() && text[0] == '-') {
                std::int64_t number = 0;
                if (std::from_chars(text.data(), end, number).ptr == end) return WholeNumber{true, number, 0};
                return std::nullopt;
            }
            std::uint64_t number = 0;
            // Digits must run to the very end: "12a" stops at the "a" and gives none, as do "+5"
            // and " 5". The test for an empty text is needed because there the start already
            // equals the end, which would otherwise pass as zero.
            if (!text.empty() && std::from_chars(text.data(), end, number).ptr == end)
                return WholeNumber{false, 0, number};
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Gives the number as a double, or none. Integers beyond 2^53 may be rounded on the way.
std::optional<double> AsReal(const json::value& value) {
    switch (value.kind()) {
        case json::kind::int64:
            return double(value.get_int64());
        case json::kind::uint64:
            return double(value.get_uint64());
        case json::kind::double_:
            return value.get_double();
        case json::kind::string: {
            const std::string_view text = value.get_string();
            // JSON numbers have no way to write these three values, so they travel as strings.
            if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (text == "Infinity") return std::numeric_limits<double>::infinity();
            if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
            double number = 0;
            const char* end = text.data() + text.size();
            if (!text.empty() && std::from_chars(text.data(), end, number).ptr == end) return number;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

/// A scalar as the text a text field or a text form reads: strings as they are, numbers in digits.
std::optional<std::string> AsText(const json::value& value) {
    // Null, booleans, arrays and objects have no text here. Text and Custom turn a null away
    // before asking, while the lenient forms in Enumeration take the missing text as zero.
    switch (value.kind()) {
        case json::kind::string:
            return SanitizeUtf8(value.get_string());
        case json::kind::int64:
            return std::to_string(value.get_int64());
        case json::kind::uint64:
            return std::to_string(value.get_uint64());
        case json::kind::double_:
            return fmt::format("{}", value.get_double());
        default:
            return std::nullopt;
    }
}

}  // namespace

/// Enters a member or element for the length of a read: the path grows and the object in hand is kept.
class JsonReader::Scope {
public:
    // A field without a name adds no step, so the path does not gain an empty "." for a value that
    // is itself the element in hand.
    Scope(JsonReader& reader, const engine::FieldInfo& info) : Scope(reader) {
        if (!info.name.empty()) Push(Step{info.name});
    }
    Scope(JsonReader& reader, Step step) : Scope(reader) { Push(step); }
    // Runs on normal return and when an exception leaves the read, so the reader is back at the
    // enclosing object either way. The pop is right only because scopes nest and end in reverse
    // order.
    ~Scope() {
        if (pushed) reader.path.pop_back();
        reader.object = object;
        reader.current = current;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    explicit Scope(JsonReader& reader) : reader(reader), object(reader.object), current(reader.current) {}
    // The flag is set after the push. Should push_back throw, the destructor still runs, because
    // the delegated constructor has finished, and it then must not pop a step that was never
    // added.
    void Push(Step step) {
        reader.path.push_back(step);
        pushed = true;
    }

    JsonReader& reader;
    // The reader's two pointers as they were on entry. The code that opens the scope changes the
    // reader's own, not these.
    const json::object* object;
    const json::value* current;
    bool pushed = false;
};

// No object is open at first, so a named field finds nothing until an unnamed record, or another
// read that opens an object, has entered the root.
JsonReader::JsonReader(const json::value& root, JsonReadOptions options) : current(&root), options(options) {}

// The ignoreNulls option hides only named members. A null that is a list element or the root is
// still returned, so that a list keeps its positions.
const json::value* JsonReader::Find(const engine::FieldInfo& info) const {
    if (info.name.empty()) return current;
    if (!object) return nullptr;
    const auto* member = object->if_contains(info.name);
    if (member && member->is_null() && options.ignoreNulls) return nullptr;
    return member;
}

// Joins the open steps and then the field's own name. With the steps "items" and index 2 and the
// field "id", the result is "$.items[2].id".
std::string JsonReader::Path(const engine::FieldInfo& info) const {
    std::string text = "$";
    for (const auto& step : path) {
        if (step.isIndex)
            text += fmt::format("[{}]", step.index);
        else
            text += fmt::format(".{}", step.name);
    }
    if (!info.name.empty()) text += fmt::format(".{}", info.name);
    return text;
}

// Does not return, which the callers count on: they use the converted value right after the check.
void JsonReader::Fail(const engine::FieldInfo& info, std::string_view problem) const {
    throw JsonError(fmt::format("JSON at {}: {}", Path(info), problem));
}

void JsonReader::ReadMembers(const json::object& members, const engine::FieldInfo& info,
                             const std::function<void()>& visit) {
    // The scope must come first, as it saves the enclosing object that the next line replaces.
    // Without that, the fields after a nested record would be looked up in the nested one.
    Scope scope(*this, info);
    object = &members;
    visit();
}

// Stricter than the numeric reads: neither the string "true" nor the number 1 is converted.
void JsonReader::Boolean(const engine::FieldInfo& info, bool& value) {
    const auto* found = Find(info);
    if (!found) return;
    if (!found->is_bool()) Fail(info, fmt::format("expected true or false, found {}", KindName(*found)));
    value = found->get_bool();
}

// Takes numbers and strings of digits alike, then checks them against the field's width before
// anything is stored, so a number that does not fit leaves the field as it was.
void JsonReader::Integer(const engine::FieldInfo& info, const engine::IntegerField& value) {
    const auto* found = Find(info);
    if (!found) return;
    const auto number = AsWholeNumber(*found);
    if (!number) Fail(info, fmt::format("expected a whole number, found {}", KindName(*found)));

    const int bits = value.Bytes() * 8;
    const auto tooLarge = [&] { Fail(info, fmt::format("the number does not fit in {} bits", bits)); };
    // For a signed field of one byte the lowest is -(1 << 7) = -128. At 64 bits the limit is named
    // directly, because 1 << 63 is not a positive int64 that could be negated. An unsigned field
    // takes no negative number.
    if (number->negative) {
        const std::int64_t lowest =
            bits == 64 ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t(1) << (bits - 1));
        if (!value.IsSigned() || number->signedValue < lowest) tooLarge();
        value.Set(number->signedValue);
    } else if (value.IsSigned()) {
        // One byte gives (1 << 7) - 1 = 127. The shift is done unsigned, so that 64 bits work too.
        const std::uint64_t highest = (std::uint64_t(1) << (bits - 1)) - 1;
        if (number->unsignedValue > highest) tooLarge();
        value.Set(std::int64_t(number->unsignedValue));
    } else {
        // One byte gives (1 << 8) - 1 = 255. At 64 bits the shift would equal the type's width,
        // which is undefined, so that case is kept apart.
        const std::uint64_t highest =
            bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t(1) << bits) - 1;
        if (number->unsignedValue > highest) tooLarge();
        value.SetUnsigned(number->unsignedValue);
    }
}

void JsonReader::Real(const engine::FieldInfo& info, const engine::RealField& value) {
    const auto* found = Find(info);
    if (!found) return;
    const auto number = AsReal(*found);
    if (!number) Fail(info, fmt::format("expected a number, found {}", KindName(*found)));
    value.Set(*number);
}

// Numbers are accepted and stored as their digits, so 5 becomes "5"; a boolean, an array or an
// object is a misfit.
void JsonReader::Text(const engine::FieldInfo& info, std::string& value) {
    const auto* found = Find(info);
    if (!found || found->is_null()) return;  // The field cannot hold a null; it keeps its text.
    auto text = AsText(*found);
    if (!text) Fail(info, fmt::format("expected a text, found {}", KindName(*found)));
    value = std::move(*text);
}

void JsonReader::Vector(const engine::FieldInfo& info, std::span<float> components) {
    const auto* found = Find(info);
    if (!found) return;
    // The length must match exactly: two or four numbers for three components are refused before
    // any component is written.
    if (!found->is_array() || found->get_array().size() != components.size())
        Fail(info, fmt::format("expected an array of {} numbers", components.size()));
    const auto& items = found->get_array();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const auto number = AsReal(items[i]);
        if (!number) Fail(info, fmt::format("expected an array of {} numbers", components.size()));
        components[i] = static_cast<float>(*number);
    }
}

void JsonReader::Enumeration(const engine::FieldInfo& info, const engine::EnumField& value) {
    const auto* found = Find(info);
    if (!found) return;
    const auto& table = value.Table();
    const auto form = JsonUtilFacade::EnumForm(table);

    // These two forms are lenient about the name, but ItemNameObject still insists on an object or
    // null around it.
    if (form == JsonEnumForm::NameOrZero || form == JsonEnumForm::ItemNameObject) {
        // These forms never fail on a name: what does not parse is the zero value.
        std::optional<std::string> text;
        if (form == JsonEnumForm::ItemNameObject) {
            if (!found->is_null() && !found->is_object())
                Fail(info, fmt::format("expected an object with \"_itemName\", found {}", KindName(*found)));
            if (found->is_object())
                if (const auto* name = found->get_object().if_contains("_itemName")) text = AsText(*name);
        } else {
            text = AsText(*found);
        }
        const auto parsed = text ? table.ValueOf(*text) : std::nullopt;
        value.Set(parsed.value_or(0));
        // Reading the value back shows whether the field could hold it. If not, it becomes zero,
        // like a name that does not parse.
        if (value.Get() != parsed.value_or(0)) value.Set(0);
        return;
    }

    std::optional<std::int64_t> parsed;
    if (found->is_string()) {
        parsed = table.ValueOf(SanitizeUtf8(found->get_string()));
        if (!parsed)
            Fail(info, fmt::format("\"{}\" is not a member of {}", std::string_view(found->get_string()),
                                   table.TypeName()));
    } else if (const auto number = AsWholeNumber(*found); number && found->is_number()) {
        // Checked before the cast below, which would turn a number above the int64 maximum into a
        // negative one.
        if (!number->negative &&
            number->unsignedValue > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            Fail(info, fmt::format("the number is out of the range of {}", table.TypeName()));
        parsed = number->negative ? number->signedValue : std::int64_t(number->unsignedValue);
    } else {
        // Also reached by a number that is not whole, such as 1.5, besides null, booleans, arrays
        // and objects.
        Fail(info, fmt::format("expected a member of {}, found {}", table.TypeName(), KindName(*found)));
    }
    value.Set(*parsed);
    if (value.Get() != *parsed)
        Fail(info, fmt::format("the number is out of the range of {}", table.TypeName()));
}

// Throws whatever the JSON holds, and not as a JsonError: the fault lies with a type that lists
// such a field, not with the text.
void JsonReader::Reference(const engine::FieldInfo& info, const engine::ReferenceField& value) {
    throw std::logic_error(fmt::format("the reference \"{}\" to a scene object has no JSON form", info.name));
}

void JsonReader::Record(const engine::FieldInfo& info, const engine::RecordField& value) {
    const auto* found = Find(info);
    if (!found || found->is_null()) return;  // A plain record cannot be null; it keeps its values.
    if (!found->is_object()) Fail(info, fmt::format("expected an object, found {}", KindName(*found)));
    // Describe lists the record's fields to this reader, which now finds them among these members.
    ReadMembers(found->get_object(), info, [&] { value.Describe(*this); });
}

void JsonReader::List(const engine::FieldInfo& info, const engine::ListField& value) {
    const auto* found = Find(info);
    if (!found || found->is_null()) return;
    if (!found->is_array()) Fail(info, fmt::format("expected an array, found {}", KindName(*found)));
    const auto& items = found->get_array();
    Scope scope(*this, info);
    // Comes before the loop because Element fills an element that the list already has.
    value.Resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Lives for one round, so the index is popped before the next one is pushed. Element
        // fields without a name then read the item through current.
        Scope element(*this, Step{{}, i, true});
        current = &items[i];
        value.Element(i, *this);
    }
}

// Builds the same path step as List does at the root, so a misfit is reported as "$[7]..." either
// way. The element has to live only for this call, since the scope puts the earlier value back.
void JsonReader::ReadElement(const engine::ListField& list, std::size_t index, const json::value& element) {
    Scope scope(*this, Step{{}, index, true});
    current = &element;
    list.Element(index, *this);
}

// The old entries go only after the type check, so a misfit of the whole value leaves the map
// untouched, while a bad entry met later leaves it partly filled.
void JsonReader::Map(const engine::FieldInfo& info, const engine::MapField& value) {
    const auto* found = Find(info);
    if (!found) return;
    if (!found->is_null() && !found->is_object())
        Fail(info, fmt::format("expected an object, found {}", KindName(*found)));
    // A map cannot be absent, so null reads as an empty one (the equipment slots rely on it).
    value.Clear();
    if (found->is_null()) return;
    Scope scope(*this, info);
    for (const auto& member : found->get_object()) {
        Scope entry(*this, Step{member.key()});
        current = &member.value();
        // The empty field info adds nothing to the path, which already ends in this key.
        if (!value.Value(SanitizeUtf8(member.key()), *this))
            Fail({}, fmt::format("\"{}\" is not a key that this map takes", std::string_view(member.key())));
    }
}

// An absent member leaves the value alone, while a null that Find lets through resets it.
// Otherwise a plain value is made and read in place, and a polymorphic one is first made from its
// tag.
void JsonReader::Nullable(const engine::FieldInfo& info, const engine::NullableField& value) {
    const auto* found = Find(info);
    if (!found) return;
    if (found->is_null()) {
        value.Reset();
        return;
    }
    if (!value.IsPolymorphic()) {
        // The new value must exist before Inner can fill it; there is no tag to pass, hence the
        // empty one.
        if (!value.Emplace({})) Fail(info, "this kind of value cannot be made from JSON");
        Scope scope(*this, info);
        current = found;
        value.Inner(*this);
        return;
    }

    if (!found->is_object()) throw JsonError("Unable to parse token: " + JsonValue::Write(*found));
    const auto& members = found->get_object();
    const auto* tag = members.if_contains(JsonTypeNameLookup::SERIALIZED_TYPE_PROPERTY_NAME);
    // Without a tag that names a known class there is no value, and no error: lists keep a null there.
    bool made = false;
    if (tag && tag->is_string()) {
        try {
            made = value.Emplace(std::string_view(tag->get_string()));
        } catch (const JsonError& error) {
            Fail(info, error.what());  // A tag of another family: say where it was met.
        }
    }
    if (!made) {
        value.Reset();
        return;
    }
    // The tag is still among the members here, but it does no harm, since members that no field
    // asks for are ignored.
    ReadMembers(members, info, [&] { value.Inner(*this); });
}

// The value's own parser gets text in every case, so the number 12 reaches Read as "12". A null
// keeps the present value.
void JsonReader::Custom(const engine::FieldInfo& info, const engine::CustomField& value) {
    const auto* found = Find(info);
    if (!found || found->is_null()) return;
    const auto text = AsText(*found);
    if (!text) Fail(info, fmt::format("expected a text or a number, found {}", KindName(*found)));
    if (!value.Read(*text)) Fail(info, fmt::format("\"{}\" is not a valid value here", *text));
}

}  // namespace corvel
