/*
 * Stores JSON text in an object either plain or compressed, depending on its length, and reads
 * both forms back. The reader goes by the kind of data it finds, not by the length or the type id,
 * so a short text that arrives packed is read as well.
 */
#include "foundation/binary/VarnObjectExtensions.h"

#include <fmt/format.h>

#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/Zip.h"
#include "foundation/util/TypeName.h"
#include "foundation/util/Utf8.h"

namespace corvel::VarnObjectExtensions {

void PutJsonText(VarnObject& object, std::string_view key, std::string json) {
    if (Utf16Length(json) > PACKED_JSON_THRESHOLD) {
        object.PutByteArray(key, Zip::Compress(json));
    } else {
        object.PutUtfString(key, std::move(json));
    }
}

std::optional<std::string> GetJsonText(const VarnObject& object, std::string_view key) {
    const VarnDataWrapper* value = object.Find(key);
    if (!value || value->IsNull()) return std::nullopt;
    if (const auto* packed = std::get_if<Bytes>(&value->Data())) return Zip::Uncompress(*packed);
    if (const auto* text = std::get_if<std::string>(&value->Data())) return *text;
    throw VarnCastError(
        fmt::format("Could not convert to json string : {}", engine::EnumName(value->HeldType())));
}

// Must be called while an exception is being handled, as in the catch block of
// GetDeserializedObject, because std::throw_with_nested attaches the current exception as the
// cause.
void ThrowUnreadable(std::type_index type, const std::string& json) {
    std::throw_with_nested(SerializedObjectError(
        fmt::format("Could not convert to object of type ({}), json: {}", ClassName(type), json)));
}

}  // namespace corvel::VarnObjectExtensions
