/*
 * Finds resources by path, in what was added by hand first, then in the cache, then in the files
 * under the root folders. Texts, templates and loaded objects each have their own pair of maps, so
 * one path can name a resource of each kind. A failed lookup is cached as an empty entry, and a
 * file created later is not seen until Clear. Added entries survive Clear and need no cache reset,
 * since they are looked at first.
 */
#include "engine/scene/ResourceStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace corvel::engine {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ResourceStore::ResourceStore(std::vector<std::filesystem::path> roots) : roots(std::move(roots)) {}

ResourceStore::~ResourceStore() = default;

// Walks the parts between slashes. For the last part, end is the path's length and start moves one
// past it, which ends the loop.
bool ResourceStore::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // The cast matters where char is signed: bytes of UTF-8 letters would otherwise be negative
    // and be taken for control characters.
    return std::none_of(path.begin(), path.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f;
    });
}

std::optional<std::filesystem::path> ResourceStore::Locate(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
    if (!IsSafePath(path)) return std::nullopt;
    // The root order outranks the extension order: a match for the last extension in the first
    // root wins over one for the first extension in the second root.
    for (const auto& root : roots) {
        for (auto extension : extensions) {
            auto file = root / (std::string(path) + std::string(extension));
            // The overload with an error code does not throw for a path that cannot be examined;
            // such a file counts as not found and the search goes on.
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error)) return file;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ResourceStore::Text(std::string_view path) {
    if (auto added = addedTexts.find(path); added != addedTexts.end()) return added->second;
    if (auto cached = texts.find(path); cached != texts.end()) return cached->second;
    std::optional<std::string> text;
    if (auto file = Locate(path, {".json", ".txt", ".xml", ""})) text = ReadFile(*file);
    texts.emplace(std::string(path), text);
    return text;
}

void ResourceStore::AddText(std::string path, std::string text) {
    addedTexts.insert_or_assign(std::move(path), std::move(text));
}

std::shared_ptr<Node> ResourceStore::Template(std::string_view path) {
    if (auto added = addedTemplates.find(path); added != addedTemplates.end()) return added->second;
    if (auto cached = templates.find(path); cached != templates.end()) return cached->second;
    std::shared_ptr<Node> root;
    if (auto file = Locate(path, {".xml"})) {
        // Remember it as loading first, so that a template that uses itself is an error, not a loop.
        templates.emplace(std::string(path), nullptr);
        try {
            root = SceneLoader(*this).LoadTemplate(*file);
        } catch (...) {
            // Takes the loading mark away again. Left in place, it would make the next request
            // report a missing template instead of the error in the file.
            templates.erase(std::string(path));
            throw;
        }
        // The root is named after the last part of the path, whatever name the file gives it:
        // "Prefab/UI/Button" becomes "Button".
        root->SetName(std::filesystem::path(std::string(path)).filename().string());
    }
    // Must overwrite, because the loading mark already holds this key and emplace would leave it
    // null.
    templates.insert_or_assign(std::string(path), root);
    return root;
}

void ResourceStore::AddTemplate(std::string path, std::shared_ptr<Node> root) {
    if (root) root->SetTemplate(true);
    addedTemplates.insert_or_assign(std::move(path), std::move(root));
}

void ResourceStore::AddLoader(std::string extension, Loader loader) {
    loaders.insert_or_assign(std::move(extension), std::move(loader));
}

std::shared_ptr<Object> ResourceStore::Load(std::string_view path) {
    if (auto added = addedObjects.find(path); added != addedObjects.end()) return added->second;
    if (auto cached = objects.find(path); cached != objects.end()) return cached->second;
    std::shared_ptr<Object> object;
    if (IsSafePath(path)) {
        // The map is sorted by extension, so where files for several loaders share a path, the
        // alphabetically first extension is used, not the loader added first.
        for (const auto& [extension, loader] : loaders) {
            if (auto file = Locate(path, {extension})) {
                object = loader(*file);
                break;
            }
        }
    }
    objects.emplace(std::string(path), object);
    return object;
}

void ResourceStore::AddObject(std::string path, std::shared_ptr<Object> object) {
    addedObjects.insert_or_assign(std::move(path), std::move(object));
}

std::vector<std::string> ResourceStore::List(std::string_view folder) const {
    std::vector<std::string> paths;
    if (!IsSafePath(folder)) return paths;
    for (const auto& root : roots) {
        std::error_code error;
        const auto base = root / std::string(folder);
        if (!std::filesystem::is_directory(base, error)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(base, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (error) break;
            if (!it->is_regular_file(error)) continue;
            auto relative = std::filesystem::relative(it->path(), root, error);
            relative.replace_extension();
            paths.push_back(relative.generic_string());
        }
    }
    for (const auto* added : {&addedTexts}) {
        for (const auto& [path, text] : *added)
            if (path.starts_with(std::string(folder) + "/")) paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    // Removes only neighbouring equals, hence the sort before it. A path found in two roots, or
    // with two extensions, is listed once.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::optional<Color> ResourceStore::NamedColor(std::string_view name) const {
    auto it = namedColors.find(name);
    if (it == namedColors.end()) return std::nullopt;
    return it->second;
}

Color ResourceStore::ShownMarkupColor(const Color& color) const {
    // Mark-up colours arrive as bytes; half a step of one is the same colour.
    constexpr float SAME = 0.5f / 255;
    const auto same = [&](const Color& other) {
        return std::abs(other.r - color.r) <= SAME && std::abs(other.g - color.g) <= SAME &&
               std::abs(other.b - color.b) <= SAME;
    };
    // The first matching pair wins, and alpha takes no part in the match. The alphas multiply: a
    // colour at 0.5 shown in a shade of 0.8 comes out at 0.4.
    for (const auto& [named, shown] : markupColors)
        if (same(named)) return Color{shown.r, shown.g, shown.b, color.a * shown.a};
    return color;
}

void ResourceStore::Clear() {
    texts.clear();
    templates.clear();
    objects.clear();
}

}  // namespace corvel::engine
