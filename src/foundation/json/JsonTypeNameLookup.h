#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace corvel {

/// The table of type tags: the member "__serializedType" that a record written through a tagged base
/// carries, so that it reads back into its concrete class. Each folder fills it from its registration
/// function; nothing registers itself. The table only grows, and registering a row again is harmless.
class JsonTypeNameLookup {
public:
    static constexpr std::string_view SERIALIZED_TYPE_PROPERTY_NAME = "__serializedType";

    /// Registers the concrete class T under the name, readable where T or any of the bases is declared.
    /// Throws when T already has another name, or when another class has this name.
    template <class T, class... Bases>
    static void AddJsonTypeInfo(std::string_view name) {
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                      "a tagged class is made from its tag, so it needs a default constructor");
        static_assert((std::derived_from<T, Bases> && ...), "a tagged class must derive from its bases");
        Makers makers;
        makers.emplace(std::type_index(typeid(T)),
                       [] { return std::shared_ptr<void>(std::make_shared<T>()); });
        // Each maker returns a pointer to its own base's part of the object, so a cast back is exact.
        (makers.emplace(
             std::type_index(typeid(Bases)),
             [] { return std::shared_ptr<void>(std::static_pointer_cast<Bases>(std::make_shared<T>())); }),
         ...);
        Add(typeid(T), name, std::move(makers));
    }

    static bool ContainsJsonTypeName(std::string_view name);
    static std::optional<std::type_index> GetType(std::string_view name);
    static bool ContainsType(std::type_index type);
    static std::optional<std::string> GetJsonTypeName(std::type_index type);

    /// A new object of the class with this tag, seen as Base; none for an unknown tag. Throws JsonError
    /// when the tag names a class that was not registered as a Base.
    template <class Base>
    static std::shared_ptr<Base> Make(std::string_view name) {
        return std::static_pointer_cast<Base>(MakeAs(name, typeid(Base)));
    }

    /// The tag of the value's concrete class. Throws std::logic_error when the class has none.
    static std::string TagOf(const std::type_info& concrete);

private:
    using Makers = std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>>;
    static void Add(const std::type_info& type, std::string_view name, Makers makers);
    static std::shared_ptr<void> MakeAs(std::string_view name, const std::type_info& base);
};

/// Derive PolymorphicTags<Base> from this to read and write a family through the table:
///
///     template <> struct engine::PolymorphicTags<EffectData> : JsonTagged<EffectData> {};
template <class Base>
struct JsonTagged {
    static std::string Tag(const Base& value) { return JsonTypeNameLookup::TagOf(typeid(value)); }
    static std::shared_ptr<Base> Make(std::string_view tag) { return JsonTypeNameLookup::Make<Base>(tag); }
};

}  // namespace corvel
