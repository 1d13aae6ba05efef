#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Declares an enumeration with a fixed underlying type together with the names and values of its
// members, so that it can be read and written by name:
//
//     CORVEL_ENUM(Rarity, std::int32_t, Common, Rare, Epic = 5)
//
// The enumeration may still hold numbers that it does not declare; those print as numbers.
#define CORVEL_ENUM(Name, Underlying, ...)                                                              \
    enum class Name : Underlying { __VA_ARGS__ };                                                       \
    [[maybe_unused]] inline const ::corvel::engine::EnumTable& CorvelEnumTable(Name) {                  \
        struct Value {                                                                                  \
            Underlying value;                                                                           \
            constexpr explicit Value(Underlying v) : value(v) {}                                        \
            constexpr Value operator=(Underlying) const {                                               \
                return *this;                                                                           \
            }                                                                                           \
        };                                                                                              \
        enum : Underlying { __VA_ARGS__ };                                                              \
        static const Underlying values[] = {CORVEL_ENUM_FOR_EACH(CORVEL_ENUM_VALUE, __VA_ARGS__)};      \
        static const ::corvel::engine::EnumTable table(#Name, #__VA_ARGS__, values, std::size(values)); \
        return table;                                                                                   \
    }

#define CORVEL_ENUM_VALUE(member) ((Value)member).value,
#define CORVEL_ENUM_PARENS ()
#define CORVEL_ENUM_EXPAND(...) \
    CORVEL_ENUM_EXPAND4(CORVEL_ENUM_EXPAND4(CORVEL_ENUM_EXPAND4(CORVEL_ENUM_EXPAND4(__VA_ARGS__))))
#define CORVEL_ENUM_EXPAND4(...) \
    CORVEL_ENUM_EXPAND3(CORVEL_ENUM_EXPAND3(CORVEL_ENUM_EXPAND3(CORVEL_ENUM_EXPAND3(__VA_ARGS__))))
#define CORVEL_ENUM_EXPAND3(...) \
    CORVEL_ENUM_EXPAND2(CORVEL_ENUM_EXPAND2(CORVEL_ENUM_EXPAND2(CORVEL_ENUM_EXPAND2(__VA_ARGS__))))
#define CORVEL_ENUM_EXPAND2(...) \
    CORVEL_ENUM_EXPAND1(CORVEL_ENUM_EXPAND1(CORVEL_ENUM_EXPAND1(CORVEL_ENUM_EXPAND1(__VA_ARGS__))))
#define CORVEL_ENUM_EXPAND1(...) __VA_ARGS__
#define CORVEL_ENUM_FOR_EACH(macro, ...) \
    __VA_OPT__(CORVEL_ENUM_EXPAND(CORVEL_ENUM_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define CORVEL_ENUM_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(CORVEL_ENUM_FOR_EACH_AGAIN CORVEL_ENUM_PARENS(macro, __VA_ARGS__))
#define CORVEL_ENUM_FOR_EACH_AGAIN() CORVEL_ENUM_FOR_EACH_STEP

namespace corvel::engine {

/// The members of one enumeration, in declaration order, as names and values widened to 64 bits.
class EnumTable {
public:
    struct Member {
        std::string name;
        std::int64_t value;
    };

    template <class Underlying>
    EnumTable(std::string_view typeName, std::string_view declaration, const Underlying* values,
              std::size_t count)
        : typeName(typeName) {
        std::vector<std::int64_t> wide(values, values + count);
        Build(declaration, wide);
    }

    std::string_view TypeName() const { return typeName; }
    std::span<const Member> Members() const { return members; }

    /// The name of the first member with this value; none for an undeclared value.
    const std::string* NameOf(std::int64_t value) const;
    /// The value of the member with this name, compared without regard to ASCII case.
    std::optional<std::int64_t> ValueOf(std::string_view name) const;

private:
    void Build(std::string_view declaration, const std::vector<std::int64_t>& values);

    std::string typeName;
    std::vector<Member> members;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { CorvelEnumTable(e) } -> std::same_as<const EnumTable&>;
};

template <DescribedEnum E>
const EnumTable& EnumTableOf() {
    return CorvelEnumTable(E{});
}

/// The member's name, or its number when the value is not declared.
template <DescribedEnum E>
std::string EnumName(E value) {
    const auto number = static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
    if (const auto* name = EnumTableOf<E>().NameOf(number)) return *name;
    return std::to_string(number);
}

/// Parses a member name in any case, or a number.
template <DescribedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    if (auto value = EnumTableOf<E>().ValueOf(text)) {
        return static_cast<E>(static_cast<std::underlying_type_t<E>>(*value));
    }
    return std::nullopt;
}

/// Every declared value, in ascending order of value.
template <DescribedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& member : EnumTableOf<E>().Members()) {
        values.push_back(static_cast<E>(static_cast<std::underlying_type_t<E>>(member.value)));
    }
    std::stable_sort(values.begin(), values.end());
    return values;
}

}  // namespace corvel::engine
