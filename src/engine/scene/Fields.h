#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"

namespace corvel::engine {

class Fields;
class Object;

/// A colour with channels that may exceed 1 (fades and highlights rely on it); drawing clamps.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// Anything whose data is listed once, for loading, cloning, checking and JSON.
template <class T>
concept Describable = requires(T& value, Fields& fields) { value.Describe(fields); };

/// The name of an action that a component above in the scene offers (Fields::Action): what a button runs.
/// It reads and writes as text; a scene file that names an action which nothing above offers fails to load.
struct ActionName {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const ActionName&) const = default;
};

class WidgetBase;

struct FieldInfo {
    std::string_view name;
    bool optional = false;
    /// Set for a component's widget (Widget<T>): the name is then a path below the component's node, which
    /// the scene file does not write as an attribute.
    const WidgetBase* part = nullptr;
};

/// A number of any width, read and written as 64 bits. Set saturates to the field's range.
class IntegerField {
public:
    template <class T>
    explicit IntegerField(T& value) : address(&value), size(sizeof(T)), isSigned(std::is_signed_v<T>) {}
    std::int64_t Get() const;
    std::uint64_t GetUnsigned() const;
    void Set(std::int64_t value) const;
    void SetUnsigned(std::uint64_t value) const;
    bool IsSigned() const { return isSigned; }
    int Bytes() const { return size; }

private:
    void* address;
    int size;
    bool isSigned;
};

class RealField {
public:
    explicit RealField(float& value) : single(&value) {}
    explicit RealField(double& value) : wide(&value) {}
    double Get() const { return single ? *single : *wide; }
    void Set(double value) const {
        if (single)
            *single = static_cast<float>(value);
        else
            *wide = value;
    }
    bool IsSingle() const { return single != nullptr; }

private:
    float* single = nullptr;
    double* wide = nullptr;
};

class EnumField {
public:
    template <DescribedEnum E>
    explicit EnumField(E& value)
        : table(&EnumTableOf<E>()), integer(reinterpret_cast<std::underlying_type_t<E>&>(value)) {}
    const EnumTable& Table() const { return *table; }
    std::int64_t Get() const { return integer.Get(); }
    void Set(std::int64_t value) const { integer.Set(value); }

private:
    const EnumTable* table;
    IntegerField integer;
};

/// A Ref<T> of any T, seen without its type: what it points at and whether a candidate fits.
class ReferenceField {
public:
    virtual ~ReferenceField() = default;
    virtual std::shared_ptr<Object> Target() const = 0;
    /// Points the reference at the object when it has the field's type; false when it does not.
    virtual bool Point(const std::shared_ptr<Object>& target) const = 0;
    virtual void Clear() const = 0;
    virtual std::string_view TypeName() const = 0;
};

class RecordField {
public:
    virtual ~RecordField() = default;
    virtual void Describe(Fields& fields) const = 0;
};

class ListField {
public:
    virtual ~ListField() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) const = 0;
    /// Visits one element as a field without a name.
    virtual void Element(std::size_t index, Fields& fields) const = 0;
};

/// A map from text (or an enum, written by name) to values, in insertion order where the map keeps one.
class MapField {
public:
    virtual ~MapField() = default;
    virtual std::vector<std::string> Keys() const = 0;
    virtual void Clear() const = 0;
    /// Visits the value under the key, adding a default one first when absent. False for a key that does
    /// not parse (an enum key that is no member).
    virtual bool Value(std::string_view key, Fields& fields) const = 0;
};

/// optional<T>, or a shared_ptr<T> that may be empty. A polymorphic one has a tag per concrete type.
class NullableField {
public:
    virtual ~NullableField() = default;
    virtual bool HasValue() const = 0;
    virtual void Reset() const = 0;
    /// The tag of the held value's type, for polymorphic records; empty otherwise.
    virtual std::string Tag() const { return {}; }
    virtual bool IsPolymorphic() const { return false; }
    /// Makes a value, of the type with this tag when polymorphic. False for an unknown tag.
    virtual bool Emplace(std::string_view tag) const = 0;
    virtual void Inner(Fields& fields) const = 0;
};

/// A value with its own text form (a path, a date, a converter's format).
class CustomField {
public:
    virtual ~CustomField() = default;
    virtual std::string Write() const = 0;
    /// False when the text does not parse.
    virtual bool Read(std::string_view text) const = 0;
    /// True when the text is a number, for formats that write numbers bare (a date's milliseconds in JSON).
    virtual bool IsNumber() const { return false; }
};

/// The visitor over a type's field list. Each reader, writer, cloner or checker implements the kinds it
/// meets; every field kind reaches one of the virtual functions below.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void operator()(std::string_view name, T& value) {
        Visit(FieldInfo{name, false}, value);
    }
    template <class T>
    void Optional(std::string_view name, T& value) {
        Visit(FieldInfo{name, true}, value);
    }

    /// Offers an action by name to the buttons below the component, beside its fields. Only the visitors that
    /// look actions up hear it.
    virtual void Action(std::string_view name, const std::function<void()>& run) {}
    /// A field that names an action; by default its text.
    virtual void ActionReference(const FieldInfo& info, ActionName& value) { Text(info, value.name); }

    /// Dispatches one value to its kind. Public so that list and map elements reach the same code.
    template <class T>
    void Visit(const FieldInfo& info, T& value);

    virtual void Boolean(const FieldInfo& info, bool& value) = 0;
    virtual void Integer(const FieldInfo& info, const IntegerField& value) = 0;
    virtual void Real(const FieldInfo& info, const RealField& value) = 0;
    virtual void Text(const FieldInfo& info, std::string& value) = 0;
    /// vec2, vec3, vec4, quaternions (x y z w) and colours (r g b a).
    virtual void Vector(const FieldInfo& info, std::span<float> components) = 0;
    virtual void Enumeration(const FieldInfo& info, const EnumField& value) = 0;
    virtual void Reference(const FieldInfo& info, const ReferenceField& value) = 0;
    virtual void Record(const FieldInfo& info, const RecordField& value) = 0;
    virtual void List(const FieldInfo& info, const ListField& value) = 0;
    virtual void Map(const FieldInfo& info, const MapField& value) = 0;
    virtual void Nullable(const FieldInfo& info, const NullableField& value) = 0;
    virtual void Custom(const FieldInfo& info, const CustomField& value) = 0;
};

// ---- How each C++ type reaches a kind ----------------------------------------------------------------

/// Specialise for a type with its own text form: Write(const T&) and Read(std::string_view, T&). A form
/// whose text is always a number says so with `static constexpr bool NUMBER = true;`.
template <class T>
struct TextForm;

/// Specialise for a polymorphic base: Tag(const T&) and Make(std::string_view tag) -> shared_ptr<T>.
template <class T>
struct PolymorphicTags;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept HasTextForm = requires(const T& value, std::string_view text, T& out) {
    { TextForm<T>::Write(value) } -> std::convertible_to<std::string>;
    { TextForm<T>::Read(text, out) } -> std::convertible_to<bool>;
};

template <class T>
concept Polymorphic = requires(const T& value, std::string_view tag) {
    { PolymorphicTags<T>::Tag(value) } -> std::convertible_to<std::string>;
    { PolymorphicTags<T>::Make(tag) } -> std::convertible_to<std::shared_ptr<T>>;
};

namespace detail {

template <class T>
class RefAdapter final : public ReferenceField {
public:
    explicit RefAdapter(Ref<T>& ref) : ref(ref) {}
    std::shared_ptr<Object> Target() const override { return ref.Owner().lock(); }
    bool Point(const std::shared_ptr<Object>& target) const override {
        if (!target) {
            ref.Reset();
            return true;
        }
        if (auto* typed = dynamic_cast<T*>(target.get())) {
            ref = Ref<T>(typed);
            return true;
        }
        return false;
    }
    void Clear() const override { ref.Reset(); }
    std::string_view TypeName() const override { return typeid(T).name(); }

private:
    Ref<T>& ref;
};

template <class T>
class RecordAdapter final : public RecordField {
public:
    explicit RecordAdapter(T& value) : value(value) {}
    void Describe(Fields& fields) const override { value.Describe(fields); }

private:
    T& value;
};

template <class Vec>
class ListAdapter final : public ListField {
public:
    explicit ListAdapter(Vec& list) : list(list) {}
    std::size_t Size() const override { return list.size(); }
    void Resize(std::size_t size) const override { list.resize(size); }
    void Element(std::size_t index, Fields& fields) const override {
        if constexpr (std::is_same_v<Vec, std::vector<bool>>) {
            bool element = list[index];
            fields.Visit(FieldInfo{}, element);
            list[index] = element;
        } else {
            fields.Visit(FieldInfo{}, list[index]);
        }
    }

private:
    Vec& list;
};

template <class Key>
std::optional<Key> ParseKey(std::string_view text) {
    if constexpr (std::is_same_v<Key, std::string>) {
        return std::string(text);
    } else if constexpr (DescribedEnum<Key>) {
        return ParseEnum<Key>(text);
    } else if constexpr (HasTextForm<Key>) {
        Key key{};
        if (!TextForm<Key>::Read(text, key)) return std::nullopt;
        return key;
    } else {
        static_assert(std::is_integral_v<Key>, "map keys are text, enums, integers or have a TextForm");
        Key key{};
        const auto* end = text.data() + text.size();
        if (std::from_chars(text.data(), end, key).ptr != end) return std::nullopt;
        return key;
    }
}

template <class Key>
std::string WriteKey(const Key& key) {
    if constexpr (std::is_same_v<Key, std::string>) {
        return key;
    } else if constexpr (DescribedEnum<Key>) {
        return EnumName(key);
    } else if constexpr (HasTextForm<Key>) {
        return TextForm<Key>::Write(key);
    } else {
        return std::to_string(key);
    }
}

/// Works for std::map and for any ordered map with find, try_emplace, begin and end.
template <class Map>
class MapAdapter final : public MapField {
public:
    explicit MapAdapter(Map& map) : map(map) {}
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : map) keys.push_back(WriteKey(key));
        return keys;
    }
    void Clear() const override { map.clear(); }
    bool Value(std::string_view text, Fields& fields) const override {
        auto key = ParseKey<typename Map::key_type>(text);
        if (!key) return false;
        auto [it, added] = map.try_emplace(std::move(*key));
        fields.Visit(FieldInfo{}, it->second);
        return true;
    }

private:
    Map& map;
};

template <class T>
class OptionalAdapter final : public NullableField {
public:
    explicit OptionalAdapter(std::optional<T>& value) : value(value) {}
    bool HasValue() const override { return value.has_value(); }
    void Reset() const override { value.reset(); }
    bool Emplace(std::string_view) const override {
        value.emplace();
        return true;
    }
    void Inner(Fields& fields) const override { fields.Visit(FieldInfo{}, *value); }

private:
    std::optional<T>& value;
};

template <class T>
class SharedAdapter final : public NullableField {
public:
    explicit SharedAdapter(std::shared_ptr<T>& value) : value(value) {}
    bool HasValue() const override { return value != nullptr; }
    void Reset() const override { value.reset(); }
    bool IsPolymorphic() const override { return Polymorphic<T>; }
    std::string Tag() const override {
        if constexpr (Polymorphic<T>) {
            return value ? std::string(PolymorphicTags<T>::Tag(*value)) : std::string();
        } else {
            return {};
        }
    }
    bool Emplace(std::string_view tag) const override {
        if constexpr (Polymorphic<T>) {
            value = PolymorphicTags<T>::Make(tag);
        } else if constexpr (std::is_default_constructible_v<T>) {
            value = std::make_shared<T>();
        }
        return value != nullptr;
    }
    void Inner(Fields& fields) const override {
        if constexpr (Polymorphic<T>) {
            value->Describe(fields);  // Virtual: the concrete type lists its fields.
        } else {
            fields.Visit(FieldInfo{}, *value);
        }
    }

private:
    std::shared_ptr<T>& value;
};

template <class T>
class TextFormAdapter final : public CustomField {
public:
    explicit TextFormAdapter(T& value) : value(value) {}
    std::string Write() const override { return TextForm<T>::Write(value); }
    bool Read(std::string_view text) const override { return TextForm<T>::Read(text, value); }
    bool IsNumber() const override {
        if constexpr (requires { TextForm<T>::NUMBER; }) {
            return TextForm<T>::NUMBER;
        } else {
            return false;
        }
    }

private:
    T& value;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
concept MapLike = requires(T& map) {
    typename T::key_type;
    typename T::mapped_type;
    map.try_emplace(std::declval<typename T::key_type>());
    map.clear();
};

}  // namespace detail

template <class T>
void Fields::Visit(const FieldInfo& info, T& value) {
    if constexpr (HasTextForm<T>) {
        Custom(info, detail::TextFormAdapter<T>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        Boolean(info, value);
    } else if constexpr (DescribedEnum<T>) {
        Enumeration(info, EnumField(value));
    } else if constexpr (std::is_integral_v<T>) {
        Integer(info, IntegerField(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        Real(info, RealField(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        Text(info, value);
    } else if constexpr (std::is_same_v<T, ActionName>) {
        ActionReference(info, value);
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        Vector(info, std::span<float>(&value[0], T::length()));
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        Vector(info, std::span<float>(&value.x, 4));
    } else if constexpr (std::is_same_v<T, Color>) {
        Vector(info, std::span<float>(&value.r, 4));
    } else if constexpr (IsRef<T>::value) {
        Reference(info, detail::RefAdapter(value));
    } else if constexpr (detail::IsVector<T>::value) {
        List(info, detail::ListAdapter<T>(value));
    } else if constexpr (detail::MapLike<T>) {
        Map(info, detail::MapAdapter<T>(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        Nullable(info, detail::OptionalAdapter<typename T::value_type>(value));
    } else if constexpr (detail::IsShared<T>::value) {
        Nullable(info, detail::SharedAdapter<typename T::element_type>(value));
    } else if constexpr (Describable<T>) {
        Record(info, detail::RecordAdapter<T>(value));
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a field: give it Describe or a TextForm");
    }
}

}  // namespace corvel::engine
