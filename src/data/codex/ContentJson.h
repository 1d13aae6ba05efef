#pragma once

#include <exception>
#include <string_view>

#include "foundation/json/JsonError.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

/// Reads a content JSON text into a record or a map of records.
template <class T>
void ReadContentJson(std::string_view json, T& into) {
    JsonUtilFacade::ReadJsonInto(json, into);
}

/// True for the errors of reading JSON: malformed text, or text that does not fit the record.
inline bool IsContentReadError(const std::exception& error) {
    return dynamic_cast<const JsonError*>(&error) != nullptr;
}

}  // namespace corvel
