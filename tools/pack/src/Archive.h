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
    Edges border;  ///< kept for the packer's own frames; a sheet's data asset has no borders
};

/// Sprites packed into one picture, with the SpritesheetAsset that names them (see the packer's README).
struct PackedSheet {
    Image atlas;
    std::string description;  ///< the data asset's XML
};

/// Packs sprites in rows of falling height, one pixel of air apart so that filtering never bleeds.
/// Names must be unique within a sheet. `picture` is the entry that the description names.
PackedSheet PackSheet(const std::vector<SheetSprite>& sprites, float pixelsPerUnit,
                      const std::string& picture, std::string_view where);

/// One asset archive: a zip of pictures, sounds, templates and data assets. Every entry is an asset named
/// by its file name without the extension; the archives it needs are listed in the manifest. Entries
/// are stored in name order with a fixed time, so that the same art gives the same bytes and the same
/// hash on every build.
class Archive {
public:
    explicit Archive(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    const std::vector<std::string>& Dependencies() const { return dependencies; }
    const std::map<std::string, std::vector<uint8_t>>& Entries() const { return entries; }

    void AddDependency(std::string archive);
    /// Adds a file; two files of one name are an error.
    void AddEntry(const std::string& path, std::vector<uint8_t> bytes);
    void AddText(const std::string& path, const std::string& text);
    /// A whole picture, "<name>.png".
    void AddPicture(const std::string& pictureName, const Image& picture);
    /// A sheet of sprites: the data asset "<name>.asset" (a SpritesheetAsset naming each sprite's
    /// rectangle and pivot) over its picture "<name>_sheet.png".
    void AddSheet(const std::string& sheetName, const std::vector<SheetSprite>& sprites, float pixelsPerUnit);
    /// A data asset, "<name>.asset": XML whose root names the class and whose attributes its fields.
    void AddDataAsset(const std::string& assetName, const std::string& xml);

    std::vector<uint8_t> Zip() const;

private:
    std::string name;
    std::vector<std::string> dependencies;
    std::map<std::string, std::vector<uint8_t>> entries;
};

/// The 128-bit version of an archive: the first 16 bytes of its SHA-256, as 32 lower-case hex digits.
std::string ArchiveHash(const std::vector<uint8_t>& bytes);

/// The manifest archive: one entry "AssetBundleManifest.xml" listing every archive with its hash and its
/// direct dependencies.
Archive ManifestArchive(const std::string& platform, const std::vector<const Archive*>& archives,
                        const std::map<std::string, std::string>& hashes);

/// Text made safe for an XML attribute or element.
std::string XmlText(std::string_view text);

}  // namespace corvel::pack
