#include "IconShapes.h"

#include "Json.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <stdexcept>

namespace corvel::pack {

IconShapes IconShapes::Load(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error(
            fmt::format("the icon shapes are missing ({}): run tools/install-node-packages first", path));
    }
    const boost::json::value document = JsonNode::ParseFile(path);
    const JsonNode root(document, path.filename().string());
    IconShapes shapes;
    shapes.viewSize = root.Int("height", 512);
    if (root.Int("width", shapes.viewSize) != shapes.viewSize)
        root.Fail("the icon set's shapes are not square");
    for (const auto& [name, icon] : root["icons"].Members()) {
        // Shapes of their own size would need their own view box; the set has none, so refuse them.
        if (icon.Int("width", shapes.viewSize) != shapes.viewSize) continue;
        shapes.bodies.emplace(name, icon["body"].String());
    }
    if (root.Has("aliases")) {
        // Only plain renamings; an alias that turns or flips its parent would draw wrong here.
        for (const auto& [name, alias] : root["aliases"].Members()) {
            if (alias.Members().size() != 1) continue;
            const auto parent = shapes.bodies.find(alias["parent"].String());
            if (parent != shapes.bodies.end()) shapes.bodies.emplace(name, parent->second);
        }
    }
    return shapes;
}

const std::string& IconShapes::Body(std::string_view name, std::string_view where) const {
    const auto found = bodies.find(name);
    if (found == bodies.end())
        throw std::runtime_error(fmt::format("{}: the icon set has no shape \"{}\"", where, name));
    return found->second;
}

}  // namespace corvel::pack
