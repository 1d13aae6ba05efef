#pragma once

#include "Image.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace corvel::pack {

/// One sprite of a sheet before packing: its picture, the point of it that sits on the renderer's
/// position (0 to 1 from the lower left) and its nine-slice borders in pixels.
struct SheetSprite {
    SheetSprite(std::string name, Image image, float pivotX = 0.5f, float pivotY = 0.5f, Edges border = {})
        : name(std::move(name)), image(std::move(image)), pivotX(pivotX), pivotY(pivotY), border(border) {}

    std::string name;
    Image image;
    float pivotX = 0.5f, pivotY = 0.5f;
    Edges border;
};

/// Sprites packed into one picture, with the description that names them (see the packer's README).
struct PackedSheet {
    Image atlas;
    std::string description;  ///< JSON
};

/// Packs sprites in rows of falling height, one pixel of air apart so that filtering never bleeds.
/// Names must be unique within a sheet.
PackedSheet PackSheet(const std::vector<SheetSprite>& sprites, float pixelsPerUnit, std::string_view where);

/// What an archive holds under one name, as the client asks for it.
struct ArchiveAsset {
    std::string type;  ///< a class name, "Template", "Sheet", "Texture" or "AudioClip"
    std::string file;  ///< the entry that holds it
};

/// One asset archive: a zip of pictures, sounds, templates and data assets with an index that names its
/// assets. Entries are stored in name order with a fixed time, so that the same art gives the same bytes
/// and the same hash on every build.
class Archive {
public:
    explicit Archive(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    const std::vector<std::string>& Dependencies() const { return dependencies; }
    const std::map<std::string, ArchiveAsset>& Assets() const { return assets; }
    const std::map<std::string, std::vector<uint8_t>>& Entries() const { return entries; }

    void AddDependency(std::string archive);
    /// Adds a file; two files of one name are an error.
    void AddEntry(const std::string& path, std::vector<uint8_t> bytes);
    void AddText(const std::string& path, const std::string& text);
    /// Names an entry as an asset of the archive.
    void AddAsset(const std::string& assetName, std::string type, std::string file);
    /// A sheet of sprites: "<name>.png" and its description "<name>.sheet".
    void AddSheet(const std::string& sheetName, const std::vector<SheetSprite>& sprites, float pixelsPerUnit,
                  bool asAsset);
    /// A data asset: "<name>.asset", a JSON object of the class's fields.
    void AddDataAsset(const std::string& assetName, const std::string& type, const std::string& json);

    /// The index entry "index.json" followed by the zip's bytes.
    std::vector<uint8_t> Zip() const;

private:
    std::string IndexJson() const;

    std::string name;
    std::vector<std::string> dependencies;
    std::map<std::string, ArchiveAsset> assets;
    std::map<std::string, std::vector<uint8_t>> entries;
};

/// The 128-bit version of an archive: the first 16 bytes of its SHA-256, as 32 lower-case hex digits.
std::string ArchiveHash(const std::vector<uint8_t>& bytes);

/// The manifest archive: one asset "AssetBundleManifest" listing every archive with its hash and its
/// direct dependencies.
Archive ManifestArchive(const std::string& platform, const std::vector<const Archive*>& archives,
                        const std::map<std::string, std::string>& hashes);

/// A JSON string literal.
std::string JsonString(std::string_view text);

}  // namespace corvel::pack
