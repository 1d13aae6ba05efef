#pragma once

#include <optional>
#include <string>

namespace corvel {

struct InstanceRef;

/// The names of instances as the player knows them, from the content books.
struct InstanceNames {
    /// The map's display name of the instance content, looked up in the book of the instance's kind.
    static std::optional<std::string> Lookup(const InstanceRef& instance, const std::string& contentID);
};

}  // namespace corvel
