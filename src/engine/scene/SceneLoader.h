#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::engine {

class Node;
class ResourceStore;

/// A scene or template file that cannot be loaded; the message names the file and the line.
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(std::string file, int line, const std::string& message);
    const std::string& File() const { return file; }
    int Line() const { return line; }

private:
    std::string file;
    int line;
};

/// Builds nodes and components from a scene file. The nodes it returns are free (in no scene), so that
/// nothing wakes until the whole file is built and its references are resolved.
///
///   <Scene>
///     <Node name="Camp" use="Prefab/UI/Window" size="560 320">
///       <CampWindow/>
///       <Node name="Rest" use="Prefab/UI/Button" anchor="bottom" position="0 24"/>
///     </Node>
///   </Scene>
///
/// A child element names a registered component type and sets its described fields from attributes;
/// nested records, lists and maps are child elements named after the field. "#Name" refers to the first
/// node of that name in the file (a component reference takes the node's component of the right type),
/// "#Name/Child" to a path below it; a reference without '#' is a resource path. A component's widgets
/// (Widget<T>) are no attributes: they bind to the nodes of their names below it. "use" clones a template
/// and applies the element on top of it; a child node named as one of the template's slots fills that slot.
/// Node attributes other than name, use, active, tag, layer, position, rotation and scale belong to the
/// node's UI rectangle.
class SceneLoader {
public:
    explicit SceneLoader(ResourceStore& resources);

    std::vector<std::shared_ptr<Node>> LoadScene(const std::filesystem::path& file);
    std::vector<std::shared_ptr<Node>> LoadSceneText(std::string_view text, const std::string& fileName);
    /// A file holding one root node, in a <Template> or <Scene> element. The root is marked as a template.
    std::shared_ptr<Node> LoadTemplate(const std::filesystem::path& file);

private:
    ResourceStore& resources;
};

}  // namespace corvel::engine
