// JSON texts carried inside binary objects, packed with zlib when they are long.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

class VarnObject;

namespace VarnObjectExtensions {

/// A JSON text longer than this many UTF-16 code units travels packed; one of exactly this many, plain.
inline constexpr std::size_t PACKED_JSON_THRESHOLD = 2048;

/// Stores a JSON text under the key: as a UtfString, or, when it is longer than the threshold, as a
/// ByteArray holding its zlib stream. The key is tested as by VarnObject::PutObj.
void PutJsonText(VarnObject& object, std::string_view key, std::string json);

/// The JSON text under the key, in whichever form it arrived; none for a missing key or a Null
/// value. A value of any other kind throws VarnCastError, and damaged packed data ZipError.
std::optional<std::string> GetJsonText(const VarnObject& object, std::string_view key);

/// Thrown when the JSON under a key does not read as the asked type; the JSON error is nested inside.
class SerializedObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowUnreadable(std::type_index type, const std::string& json);

/// Stores a record (or an enumeration, a date, a board cell) as compact JSON under the key, packed when
/// long. An empty shared_ptr is stored as the text null.
template <class T>
void PutSerializedObject(VarnObject& object, std::string_view key, const T& value) {
    PutJsonText(object, key, JsonUtilFacade::WriteToJson(value));
}

/// Reads the JSON under the key as T. A missing key or a Null value gives T's default: nothing for a
/// shared_ptr record, the zero value for an enumeration.
template <class T>
T GetDeserializedObject(const VarnObject& object, std::string_view key) {
    const std::optional<std::string> json = GetJsonText(object, key);
    if (!json) return T{};
    try {
        return JsonUtilFacade::ReadFromJson<T>(*json);
    } catch (const std::exception&) {
        ThrowUnreadable(typeid(T), *json);
    }
}

}  // namespace VarnObjectExtensions
}  // namespace corvel
