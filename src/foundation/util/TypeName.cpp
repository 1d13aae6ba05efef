/*
 * Turns a runtime type into a printable name by demangling it, with the raw name as fallback; the
 * short form cuts namespaces off that result.
 */
#include "foundation/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace corvel {

std::string ClassName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

std::string ShortClassName(std::type_index type) {
    auto name = ClassName(type);
    // Namespaces end at the last "::" before any template arguments.
    const auto templateStart = name.find('<');
    // For "a::Box<b::Item>" the search runs backwards from the '<', giving "Box<b::Item>".
    const auto scope = name.rfind("::", templateStart);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace corvel
