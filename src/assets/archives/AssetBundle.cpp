/*
 * Gives access to one archive's entries as engine objects. The constructor only indexes the
 * entries; an object is made on first request by the loader registered for its extension, and then
 * kept for later requests. Before a template is built, the bundle and its loaded dependencies file
 * their other objects in the resource store, where the template's references are looked up.
 * Unloading passes null for those paths, lets go of the archive and the kept objects, and leaves
 * the bundle unable to load anything more.
 */
#include "assets/archives/AssetBundle.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include "assets/archives/AssetBundleDefinition.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/DataAssetReader.h"
#include "assets/content/SpriteAsset.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Skeleton.h"
#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveManifest.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/SceneLoader.h"

namespace corvel {
namespace {

/// Templates from archives are outside data: deeper trees than this are refused before they are built.
constexpr int MAX_TEMPLATE_DEPTH = 64;

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Measures the element tree with its own stack instead of recursion, so a very deep template
// cannot exhaust the call stack. The root counts as level 1, and text or comment nodes are not
// counted.
int DepthOf(const pugi::xml_node& root) {
    int deepest = 0;
    std::vector<std::pair<pugi::xml_node, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // The walk stops at the first node past the limit, so the result is exact only up to 64; a
        // deeper tree gives 65, which is enough for the caller to refuse it.
        if (deepest > MAX_TEMPLATE_DEPTH) return deepest;
        for (const auto& child : node.children())
            if (child.type() == pugi::node_element) pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

/// The manifest by its entry name; any other XML entry is a template of one root node, whose references
/// reach its own archive and those it depends on.
std::shared_ptr<engine::Object> LoadXml(const std::string& assetName, const std::string&,
                                        const std::vector<std::uint8_t>& bytes, AssetBundle& bundle) {
    // The manifest is recognised before anything else because it shares the .xml extension with
    // templates but is not a node tree.
    if (assetName == engine::ArchiveManifest::ASSET_NAME)
        return engine::ArchiveManifest::Parse(AsText(bytes));
    pugi::xml_document document;
    if (document.load_buffer(bytes.data(), bytes.size()) &&
        DepthOf(document.document_element()) > MAX_TEMPLATE_DEPTH)
        throw std::runtime_error(
            fmt::format("Template \"{}\" nests deeper than {} levels", assetName, MAX_TEMPLATE_DEPTH));
    auto& app = engine::Application::Current();
    // The resources must be in the store before the scene loader runs. Repeated calls are cheap,
    // since a bundle does this work only once.
    bundle.OfferResources(app.Resources());
    if (AssetManager::InstanceExists())
        for (auto* dependency : AssetManager::Instance()->LoadedDependenciesOf(bundle.Name()))
            dependency->OfferResources(app.Resources());
    // Only registered component types can be named in it: the loader refuses any other.
    auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(AsText(bytes), assetName + ".xml");
    // An asset stands for one object, so a template with no root is refused just like one with
    // several.
    if (roots.size() != 1)
        throw std::runtime_error(
            fmt::format("Template \"{}\" holds {} root nodes, not one", assetName, roots.size()));
    roots.front()->SetTemplate(true);
    return roots.front();
}

using Loaders = std::map<std::string, AssetBundle::Loader, std::less<>>;

// The loader table belongs to the application and is shared by all its bundles. AddLoader also
// comes through here, so the built-in loaders are in place before a custom one is added; otherwise
// the table would no longer be empty and they would never be registered.
Loaders& LoadersOfTheApplication() {
    auto& loaders = engine::Application::Current().Service<Loaders>();
    if (loaders.empty()) {
        loaders[".xml"] = &LoadXml;
        loaders[".asset"] = [](const std::string& name, const std::string&,
                               const std::vector<std::uint8_t>& bytes,
                               AssetBundle& bundle) { return ReadDataAsset(name, bytes, bundle); };
        // The archive holds the picture's file already: the texture reads it from there when it decodes.
        loaders[".png"] = [](const std::string& name, const std::string& entry,
                             const std::vector<std::uint8_t>& bytes, AssetBundle& bundle) {
            return engine::Texture::DecodePng(bytes, bundle.EntryReader(entry), name);
        };
        loaders[".wav"] = [](const std::string& name, const std::string&,
                             const std::vector<std::uint8_t>& bytes,
                             AssetBundle&) { return engine::AudioClip::FromWavBytes(name, bytes); };
        loaders[".skel"] = [](const std::string& name, const std::string&,
                              const std::vector<std::uint8_t>& bytes, AssetBundle&) {
            // The asset's name has lost its extension, so it is put back here: "hero" is parsed
            // under the name "hero.skel".
            return engine::SkeletonData::Parse(AsText(bytes), name + ".skel");
        };
        loaders[".anim"] = [](const std::string& name, const std::string&,
                              const std::vector<std::uint8_t>& bytes, AssetBundle&) {
            return engine::AnimationStates::Parse(AsText(bytes), name + ".anim");
        };
    }
    return loaders;
}

// Gives the extension in lower case with its dot, to match the keys of the loader table:
// "Icons/Sword.PNG" gives ".png".
std::string ExtensionOf(std::string_view entry) {
    const auto slash = entry.rfind('/');
    const auto dot = entry.rfind('.');
    // A dot in a folder's name is no extension: "icons.v2/readme" gives an empty string, for which
    // there is no built-in loader.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return ToLowerAscii(entry.substr(dot));
}

}  // namespace

// The key is lowered as entry extensions are, so ".WAV" and ".wav" name the same loader. Objects
// already made are kept as they are.
void AssetBundle::AddLoader(std::string extension, Loader loader) {
    LoadersOfTheApplication()[ToLowerAscii(extension)] = std::move(loader);
}

// The member is read through this->archive because the parameter of the same name has been moved
// from by then.
AssetBundle::AssetBundle(std::shared_ptr<engine::Archive> archive) : archive(std::move(archive)) {
    name = this->archive->Name();
    for (const auto& entry : this->archive->Entries())
        assets.push_back(
            {FileNameWithoutExtension(entry.name), entry.name, ExtensionOf(entry.name), nullptr});
}

AssetBundle::~AssetBundle() = default;

// The returned reader holds its own share of the archive, so it can still read the entry after
// Unload has dropped the bundle's share.
std::function<std::vector<std::uint8_t>()> AssetBundle::EntryReader(std::string entry) const {
    return [archive = archive, entry = std::move(entry)] { return archive->Read(entry); };
}

const std::string& AssetBundle::Name() const {
    return name;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return std::any_of(assets.begin(), assets.end(),
                       [&](const Asset& asset) { return asset.name == assetName; });
}

std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> names;
    for (const auto& asset : assets) names.push_back(asset.name);
    return names;
}

std::vector<std::string> AssetBundle::EntryNames() const {
    std::vector<std::string> names;
    for (const auto& asset : assets) names.push_back(asset.entry);
    return names;
}

// The single place where an entry becomes an object. The result is stored only after the loader
// returns, so an entry whose loader threw or gave null is tried again at the next request.
std::shared_ptr<engine::Object> AssetBundle::Make(Asset& asset) {
    if (asset.loaded) return asset.loaded;
    // An unloaded bundle and an extension without a loader both give null; only reading or parsing
    // can throw.
    if (unloaded || !archive) return nullptr;
    const auto& loaders = LoadersOfTheApplication();
    const auto loader = loaders.find(asset.extension);
    if (loader == loaders.end()) return nullptr;
    auto object = loader->second(asset.name, asset.entry, archive->Read(asset.entry), *this);
    // A name set by the loader is kept; the asset's name only fills an empty one.
    if (object && object->Name().empty()) object->SetName(asset.name);
    asset.loaded = object;
    return object;
}

std::shared_ptr<engine::Object> AssetBundle::LoadAsset(std::string_view assetName) {
    return LoadAsset(assetName, [](const engine::Object&) { return true; });
}

// Names lack their extension, so "hero.asset" and "hero.png" are both "hero", and the predicate
// decides between them in archive order. A candidate it turns down has still been loaded and stays
// in the bundle. An exception from a loader ends the search and reaches the caller.
std::shared_ptr<engine::Object> AssetBundle::LoadAsset(std::string_view assetName, const Accepts& accepts) {
    for (auto& asset : assets) {
        if (asset.name != assetName) continue;
        auto object = Make(asset);
        if (object && accepts(*object)) return object;
    }
    return nullptr;
}

// Matches the full entry name with its extension, so it can single out one of several assets that
// share a short name.
std::shared_ptr<engine::Object> AssetBundle::LoadEntry(std::string_view entryName) {
    for (auto& asset : assets)
        if (asset.entry == entryName) return Make(asset);
    return nullptr;
}

// One broken asset costs only itself here, whereas LoadAsset and LoadEntry pass the exception on.
std::vector<std::shared_ptr<engine::Object>> AssetBundle::LoadAllAssets() {
    std::vector<std::shared_ptr<engine::Object>> all;
    for (auto& asset : assets) {
        try {
            if (auto object = Make(asset)) all.push_back(std::move(object));
        } catch (const std::exception& error) {
            engine::Log::Warning("Archive \"{}\": asset \"{}\" cannot be loaded: {}", name, asset.name,
                                 error.what());
        }
    }
    return all;
}

void AssetBundle::Offer(engine::ResourceStore& store, const std::string& path,
                        std::shared_ptr<engine::Object> object) {
    // The first object offered under a path keeps it, which is why the order of offering matters.
    // A null object does not take up its path.
    if (!object || std::find(offered.begin(), offered.end(), path) != offered.end()) return;
    store.AddObject(path, std::move(object));
    offered.push_back(path);
}

void AssetBundle::OfferResources(engine::ResourceStore& store) {
    // The flag is set before any loading, so a call that comes back here from a loader returns at
    // once. It is not cleared afterwards, so the work is done once in the bundle's life.
    if (offering || unloaded) return;
    offering = true;
    // Pictures last: a data asset and the picture it is drawn from may share a name.
    std::vector<Asset*> order;
    // Templates are left out because loading one calls this method: they use these resources and
    // are not among them.
    for (auto& asset : assets)
        if (asset.extension != ".xml" && asset.extension != ".png") order.push_back(&asset);
    for (auto& asset : assets)
        if (asset.extension == ".png") order.push_back(&asset);
    for (auto* asset : order) {
        std::shared_ptr<engine::Object> object;
        try {
            object = Make(*asset);
        } catch (const std::exception& error) {
            engine::Log::Warning("Archive \"{}\": \"{}\" cannot be offered: {}", name, asset->entry,
                                 error.what());
            continue;
        }
        // With "hero.asset" and "hero.png" in the archive "units", "units/hero" is the data asset,
        // which comes first, and the picture is still reached as "units/hero.png".
        Offer(store, name + "/" + asset->entry, object);
        Offer(store, name + "/" + asset->name, object);
        if (const auto* sheet = dynamic_cast<const SpritesheetAsset*>(object.get()))
            for (const auto& sprite : sheet->sprites)
                if (sprite) Offer(store, name + "/" + asset->name + "/" + sprite->Name(), sprite);
    }
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Only the paths this bundle filed itself are touched, so the list must be walked before it is
    // cleared.
    if (engine::Application::HasCurrent())
        for (const auto& path : offered) engine::Application::Current().Resources().AddObject(path, nullptr);
    offered.clear();
    unloaded = true;
    archive.reset();
    for (auto& asset : assets) {
        // With the flag set, loaded node trees are destroyed at once, even if others still hold
        // them. Other objects, and nodes without the flag, only lose the bundle's share and live
        // on while someone else keeps one.
        if (unloadAllLoadedObjects && asset.loaded && engine::Application::HasCurrent())
            if (auto* node = dynamic_cast<engine::Node*>(asset.loaded.get()))
                engine::Application::Current().DestroyImmediate(*node);
        asset.loaded.reset();
    }
}

}  // namespace corvel
