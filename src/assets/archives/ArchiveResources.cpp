/*
 * Walks an archive's entries and files the loaded objects in the application's resource store
 * under paths that begin with the archive's name. Sprite sheets are filed sprite by sprite;
 * skeletons, animation states and sounds are filed whole. The file loaders are registered before
 * the walk, because loading an entry depends on them.
 */
#include "assets/archives/ArchiveResources.h"

#include <string_view>

#include "assets/archives/AssetBundle.h"
#include "assets/content/SpriteAsset.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ResourceStore.h"

namespace corvel {

namespace {

// The view borrows the bytes, so it must not outlive the vector.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Skeletons and animation states are files of the archive, read only when a template names them.
void AddFileLoaders() {
    // This runs again for each archive offered; a loader is stored by extension, so a repeat
    // replaces the one before it.
    AssetBundle::AddLoader(
        ".skel", [](const std::string& name, const std::string&, const std::vector<std::uint8_t>& bytes,
                    AssetBundle&) { return engine::SkeletonData::Parse(AsText(bytes), name); });
    AssetBundle::AddLoader(
        ".anim", [](const std::string& name, const std::string&, const std::vector<std::uint8_t>& bytes,
                    AssetBundle&) { return engine::AnimationStates::Parse(AsText(bytes), name); });
}

void Offer(AssetBundle& bundle, const std::string& entry, engine::ResourceStore& resources) {
    const std::string prefix = bundle.Name() + "/";
    if (entry.ends_with(".asset")) {
        // The six characters cut off are ".asset": in an archive "ui", the sprite "sword" of
        // "icons.asset" is filed as "ui/icons/sword".
        const std::string stem = entry.substr(0, entry.size() - 6);
        auto sheet = std::dynamic_pointer_cast<SpritesheetAsset>(bundle.LoadEntry(entry));
        if (!sheet) return;
        for (const auto& sprite : sheet->sprites)
            if (sprite) resources.AddObject(prefix + stem + "/" + sprite->Name(), sprite);
    } else if (entry.ends_with(".skel") || entry.ends_with(".anim") || entry.ends_with(".wav")) {
        // Unlike a sheet's path, this one keeps the extension.
        if (auto object = bundle.LoadEntry(entry)) resources.AddObject(prefix + entry, std::move(object));
    }
}

}  // namespace

void OfferArchiveResources(AssetBundle& bundle) {
    if (!engine::Application::HasCurrent()) return;
    AddFileLoaders();
    auto& resources = engine::Application::Current().Resources();
    for (const auto& entry : bundle.EntryNames()) {
        // The try stands inside the loop so that one unreadable entry does not keep the later ones
        // from being offered.
        try {
            Offer(bundle, entry, resources);
        } catch (const std::exception& error) {
            engine::Log::Warning("Archive \"{}\": \"{}\" cannot be offered to its templates: {}",
                                 bundle.Name(), entry, error.what());
        }
    }
}

}  // namespace corvel
