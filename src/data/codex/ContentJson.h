#pragma once

#include <exception>
#include <stdexcept>
#include <string_view>

namespace corvel {

/// Reads a content JSON text into a record or a map of records.
template <class T>
void ReadContentJson(std::string_view json, T& into) {
    throw std::logic_error("Reading content JSON needs the JSON facade");
}

/// True for the errors of reading JSON: malformed text, or text that does not fit the record.
inline bool IsContentReadError(const std::exception& error) {
    return false;
}

}  // namespace corvel
