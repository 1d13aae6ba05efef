#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"

namespace corvel::engine {

class Node;
class Object;

/// Resources by path ("Prefab/UI/Button", "Config/app-info"), found in the package folders in order and
/// cached. A path is relative, with '/' between parts, and can never leave its folder. A resource that
/// is missing is remembered as missing.
class ResourceStore {
public:
    using Loader = std::function<std::shared_ptr<Object>(const std::filesystem::path& file)>;

    explicit ResourceStore(std::vector<std::filesystem::path> roots);
    ~ResourceStore();

    const std::vector<std::filesystem::path>& Roots() const { return roots; }

    /// Whether a path is safe to look up: relative, no "..", no empty parts, no control characters.
    static bool IsSafePath(std::string_view path);
    /// The file for a path with one of the extensions (".xml"), or none.
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions) const;

    /// A text resource (".json", ".txt", ".xml" or no extension), or none.
    std::optional<std::string> Text(std::string_view path);
    void AddText(std::string path, std::string text);

    /// A template: the root of a loaded scene file, never awake and in no scene. Clone it to use it.
    /// Throws SceneLoadError when the file is broken; none when there is no such file.
    std::shared_ptr<Node> Template(std::string_view path);
    void AddTemplate(std::string path, std::shared_ptr<Node> root);

    /// Objects made by a loader for a file extension (".png" to a sprite, ".wav" to a clip).
    void AddLoader(std::string extension, Loader loader);
    std::shared_ptr<Object> Load(std::string_view path);
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    void AddObject(std::string path, std::shared_ptr<Object> object);

    /// The resource paths (without extension) of every file under a folder, sorted.
    std::vector<std::string> List(std::string_view folder) const;

    /// Names of colours that scene files may use in place of "#rrggbb" (the theme's).
    void SetNamedColors(std::map<std::string, Color, std::less<>> colors) { namedColors = std::move(colors); }
    std::optional<Color> NamedColor(std::string_view name) const;
    /// Colours that mark-up names and the colour each is drawn in instead, so that a text whose words
    /// come in pure primaries is drawn in the theme's own shades (the theme's "markupColours").
    void SetMarkupColors(std::vector<std::pair<Color, Color>> colors) { markupColors = std::move(colors); }
    Color ShownMarkupColor(const Color& color) const;

    /// Forgets every cached resource (not the added ones).
    void Clear();

private:
    std::vector<std::filesystem::path> roots;
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
    std::map<std::string, std::shared_ptr<Node>, std::less<>> templates;
    std::map<std::string, std::shared_ptr<Object>, std::less<>> objects;
    std::map<std::string, std::string, std::less<>> addedTexts;
    std::map<std::string, std::shared_ptr<Node>, std::less<>> addedTemplates;
    std::map<std::string, std::shared_ptr<Object>, std::less<>> addedObjects;
    std::map<std::string, Loader, std::less<>> loaders;
    std::map<std::string, Color, std::less<>> namedColors;
    std::vector<std::pair<Color, Color>> markupColors;
};

}  // namespace corvel::engine
