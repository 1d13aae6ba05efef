// JSON texts carried inside binary objects, packed with zlib when they are long.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace VarnObjectExtensions
}  // namespace corvel
