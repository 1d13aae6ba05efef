#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace corvel::pack {

/// The shapes of the icon set, read at build time from its JSON file in node_modules (they are never
/// copied into our tree). Each is SVG path mark-up on a square view box.
class IconShapes {
public:
    static IconShapes Load(const std::filesystem::path& path);

    int ViewSize() const { return viewSize; }
    size_t Count() const { return bodies.size(); }
    /// The mark-up of a shape, aliases followed; an unknown name is an error naming `where`.
    const std::string& Body(std::string_view name, std::string_view where) const;

private:
    int viewSize = 512;
    std::map<std::string, std::string, std::less<>> bodies;
};

}  // namespace corvel::pack
