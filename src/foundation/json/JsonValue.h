#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

#include "foundation/json/JsonReader.h"
#include "foundation/json/JsonUtilFacade.h"

/// The token model, for JSON that no record describes: chat payloads, envelopes, values handed on.
namespace corvel::JsonValue {

/// Parses with the depth cap; malformed UTF-8 inside texts is kept for the readers to replace.
/// Throws JsonError with the byte offset of the fault. The value's memory comes from `storage`, the
/// default resource unless another is given.
boost::json::value Parse(std::string_view text, boost::json::storage_ptr storage = {});

/// Takes a batch of a root array's elements, in order.
using ElementHandler = std::function<void(std::span<const boost::json::value>)>;

/// Parses as Parse does, but a root array is never built whole: its elements are built a few at a time
/// in `elementStorage`, handed to `elements` in order and dropped, and the storage is released for the
/// next few, so that a long list is read through memory the size of a few elements. Gives the whole value
/// when the root is not an array, and none when it is. Malformed text throws as Parse does, though only
/// once some of the elements before the fault may have been handed over.
std::optional<boost::json::value> ParseElements(std::string_view text,
                                                boost::json::monotonic_resource& elementStorage,
                                                const ElementHandler& elements);

/// Compact (or indented) text with members in their stored order and numbers in their shortest form.
std::string Write(const boost::json::value& value, bool indented = false);

/// Reads a parsed value as T, as JsonUtilFacade::ReadFromJson reads text.
template <class T>
T Read(const boost::json::value& value, const JsonReadOptions& options = {}) {
    T result{};
    JsonReader reader(value, options);
    reader.Visit(engine::FieldInfo{}, result);
    return result;
}

}  // namespace corvel::JsonValue
