#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::engine {
class Archive;
class Object;
class ResourceStore;
}  // namespace corvel::engine

namespace corvel {

/// A loaded archive as the asset manager hands it out: named assets made from its entries when they are
/// first loaded. An asset is named by its entry's file name without the extension, in the case in which
/// it was packed ("Prefab/Wolf.xml" is the asset "Wolf"). Which object an entry becomes depends on its
/// extension; the loaders are set per application (AddLoader), and those for the manifest, sounds and
/// templates are there from the start.
class AssetBundle {
public:
    /// Makes an entry into an object from its path in the archive and its contents; the bundle is there to
    /// load the entries that it refers to, or to read this one again.
    using Loader = std::function<std::shared_ptr<engine::Object>(
        const std::string& assetName, const std::string& entry, const std::vector<std::uint8_t>& bytes,
        AssetBundle& bundle)>;
    using Accepts = std::function<bool(const engine::Object&)>;

    explicit AssetBundle(std::shared_ptr<engine::Archive> archive);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    /// Makes the entries with this extension (".png", with its dot) into objects of the loader's kind.
    static void AddLoader(std::string extension, Loader loader);

    const std::string& Name() const;
    bool Contains(std::string_view assetName) const;
    /// The asset names in stored order.
    std::vector<std::string> AssetNames() const;
    /// The entry paths with their extensions, in stored order.
    std::vector<std::string> EntryNames() const;

    /// The asset of that name, made on first use and the same object afterwards; none when the archive
    /// has no such asset or no loader takes its extension. Throws std::runtime_error (an ArchiveError or a
    /// loader's error) when the entry cannot be made into one.
    std::shared_ptr<engine::Object> LoadAsset(std::string_view assetName);
    /// The first asset of that name that `accepts` takes (several entries may share a name, such as an
    /// icon record and its picture).
    std::shared_ptr<engine::Object> LoadAsset(std::string_view assetName, const Accepts& accepts);
    /// The object made from the entry at that path ("Pictures/Fire.png"); none when there is none.
    std::shared_ptr<engine::Object> LoadEntry(std::string_view entryName);
    /// Every asset that a loader takes, skipping those that cannot be made (with a warning).
    std::vector<std::shared_ptr<engine::Object>> LoadAllAssets();

    /// Offers the archive's contents to the scene loader's resources under "<archive>/<asset>" (an
    /// asset or a picture used whole), "<archive>/<entry path>" (a file: "figure.skel") and
    /// "<archive>/<sheet>/<sprite>", so that its templates can name them. Done once; templates are
    /// not offered. Withdrawn when the archive is let go.
    void OfferResources(engine::ResourceStore& store);

    /// Reads an entry again, for an object that lets go of what it was made from and makes it again, as a
    /// picture does its pixels: the reader keeps the archive, so that no copy of the entry need be kept.
    std::function<std::vector<std::uint8_t>()> EntryReader(std::string entry) const;

    /// Lets the archive go. Objects already loaded stay valid for those who hold them (a picture still held
    /// keeps the archive that it decodes from); with unloadAllLoadedObjects the template nodes among them
    /// are destroyed as well.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded; }

private:
    struct Asset {
        std::string name;
        std::string entry;
        std::string extension;
        std::shared_ptr<engine::Object> loaded;
    };

    std::shared_ptr<engine::Object> Make(Asset& asset);

    std::shared_ptr<engine::Archive> archive;
    std::string name;
    void Offer(engine::ResourceStore& store, const std::string& path, std::shared_ptr<engine::Object> object);

    std::vector<Asset> assets;
    std::vector<std::string> offered;
    bool offering = false;
    bool unloaded = false;
};

}  // namespace corvel
