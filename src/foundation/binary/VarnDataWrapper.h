// One typed value of the binary object format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/binary/ByteArray.h"
#include "foundation/binary/VarnDataType.h"

namespace corvel {

class VarnArray;
class VarnObject;

/// What a value can hold. The alternatives stand in the order of the type ids, so that the index of
/// the held alternative is the id of its kind; nested containers are shared, never copied.
using VarnValue =
    std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float, double,
                 std::string, std::vector<bool>, Bytes, std::vector<std::int16_t>, std::vector<std::int32_t>,
                 std::vector<std::int64_t>, std::vector<float>, std::vector<double>, std::vector<std::string>,
                 std::shared_ptr<VarnArray>, std::shared_ptr<VarnObject>>;

/// The type id of a kind of data, for the typed puts and reads.
template <class T>
constexpr VarnDataType VarnTypeOf() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        VarnDataType type = VarnDataType::Null;
        ((std::is_same_v<T, std::variant_alternative_t<I, VarnValue>> ? (type = VarnDataType(I), 0) : 0),
         ...);
        return type;
    }(std::make_index_sequence<std::variant_size_v<VarnValue>>{});
}

static_assert(std::variant_size_v<VarnValue> == 19 && VarnTypeOf<std::string>() == VarnDataType::UtfString &&
              VarnTypeOf<Bytes>() == VarnDataType::ByteArray &&
              VarnTypeOf<std::shared_ptr<VarnObject>>() == VarnDataType::VarnObject);

/// Where a value was read from, for the message of a failed read: a key, or an array index.
struct VarnPlace {
    VarnPlace(std::string_view key) : key(key) {}
    VarnPlace(int index) : index(index) {}

    std::string_view key;
    int index = -1;
};

/// A type id and the data stored under it. The two are kept apart, as on the wire: nothing checks
/// that they agree until the value is encoded, and a typed read looks at the data alone.
class VarnDataWrapper {
public:
    VarnDataWrapper() = default;
    template <class T = VarnValue>
        requires std::is_constructible_v<VarnValue, T&&>
    VarnDataWrapper(VarnDataType type, T&& data) : type(type), data(std::forward<T>(data)) {}

    VarnDataType Type() const { return type; }
    void SetType(VarnDataType value) { type = value; }
    const VarnValue& Data() const { return data; }
    VarnValue& Data() { return data; }
    void SetData(VarnValue value) { data = std::move(value); }

    /// True when nothing is held (a Null value, or a container that is not there).
    bool IsNull() const {
        if (const auto* array = std::get_if<std::shared_ptr<VarnArray>>(&data)) return *array == nullptr;
        if (const auto* object = std::get_if<std::shared_ptr<VarnObject>>(&data)) return *object == nullptr;
        return data.index() == 0;
    }
    /// True when the data is of the kind that the type id names.
    bool DataMatchesType() const { return static_cast<std::size_t>(type) == data.index(); }
    /// The kind of the data itself, whatever the type id says.
    VarnDataType HeldType() const { return static_cast<VarnDataType>(data.index()); }

    /// The data as a number or bool of exactly this kind; anything else, Null included, throws
    /// VarnCastError.
    template <class T>
    T NumberAs(VarnPlace place) const {
        if (const T* value = std::get_if<T>(&data)) return *value;
        ThrowCast(VarnTypeOf<T>(), place);
    }

    /// The data as a text, array or container of this kind, or none when nothing is held; data of
    /// another kind throws VarnCastError.
    template <class T>
    const T* HeldAs(VarnPlace place) const {
        if (const T* value = std::get_if<T>(&data)) return value;
        if (std::holds_alternative<std::monostate>(data)) return nullptr;
        ThrowCast(VarnTypeOf<T>(), place);
    }

private:
    [[noreturn]] void ThrowCast(VarnDataType wanted, VarnPlace place) const;

    VarnDataType type = VarnDataType::Null;
    VarnValue data;
};

}  // namespace corvel
