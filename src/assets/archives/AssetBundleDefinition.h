#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "data/items/ItemType.h"

namespace corvel {

/// How one family of art is packed into archives: the content folder that fills them, the file
/// extensions taken in, and the rule that names the archive of an asset id. Archive names are lower case.
class AssetBundleDefinition {
public:
    class ConstantBundleName;
    class PrefixedBundleName;
    class ItemBundleName;
    class EquipmentGroupBundleName;

    using Extensions = std::optional<std::set<std::string, std::less<>>>;

    /// Throws std::invalid_argument when the folder does not end with "/".
    AssetBundleDefinition(std::string path, Extensions validFileExtensions);
    virtual ~AssetBundleDefinition() = default;

    const std::string& Path() const { return path; }
    const Extensions& ValidFileExtensions() const { return validFileExtensions; }

    /// The full type name, followed by the rule's own field for the two kinds that have one.
    virtual std::string ToString() const;
    /// The archive that a content-project file belongs to; "" for none.
    virtual std::string GetBundleNameFromPath(std::string_view path) const = 0;

    /// Whether a content-project file belongs to this family: inside its folder, with an accepted
    /// extension (compared in lower case).
    bool MatchesPath(std::string_view path) const;
    /// The path with "/" separators and without this family's folder in front, when it stands there.
    std::string PathRelativeToThis(std::string_view path) const;

protected:
    /// The parts of the path below this family's folder.
    std::vector<std::string> RelativeSegments(std::string_view path) const;

private:
    std::string path;
    Extensions validFileExtensions;
};

/// One archive for the whole family, whatever the id.
class AssetBundleDefinition::ConstantBundleName final : public AssetBundleDefinition {
public:
    ConstantBundleName(std::string bundleName, std::string path, Extensions validFileExtensions);
    const std::string& BundleName() const { return bundleName; }
    std::string ToString() const override;
    std::string GetBundleNameFromPath(std::string_view path) const override;

private:
    std::string bundleName;
};

/// One archive per asset id: the prefix followed by the id.
class AssetBundleDefinition::PrefixedBundleName : public AssetBundleDefinition {
public:
    PrefixedBundleName(std::string prefix, std::string path, Extensions validFileExtensions);
    const std::string& Prefix() const { return prefix; }
    /// lower-case(prefix + assetID).
    std::string GetBundleNameFromId(std::string_view assetID) const;
    std::string ToString() const override;
    /// A file directly in the folder has an archive of its own; a sub-folder shares one, named after it.
    std::string GetBundleNameFromPath(std::string_view path) const override;
    /// lower-case(first part of the relative path, without its extension).
    std::string GetUnprefixedBundleIDFromPath(std::string_view path) const;

private:
    std::string prefix;
};

/// Item icons, one archive per item type and asset id: "item_" + type + "_" + id.
class AssetBundleDefinition::ItemBundleName final : public PrefixedBundleName {
public:
    ItemBundleName(std::string path, Extensions validFileExtensions);
    /// lower-case("item_" + item type name + "_" + assetID); the icon inside is named by the bare id.
    std::string GetBundleNameFromData(std::string_view assetID, ItemType itemType) const;
    /// lower-case(assetID + item type name).
    std::string GetAssetNameFromData(std::string_view assetID, ItemType itemType) const;
    /// The first folder names the item type (in any case, not None); the file names the id. A path with
    /// no such folder belongs to no archive ("").
    std::string GetBundleNameFromPath(std::string_view path) const override;
};

/// Equipment art, one archive per asset id and body shape: "equipment_" + id + "_" + group.
class AssetBundleDefinition::EquipmentGroupBundleName final : public PrefixedBundleName {
public:
    /// The body shape whose art an archive holds; a character's gender picks it.
    using BundleType = EquipmentGroupBundleType;

    EquipmentGroupBundleName(std::string path, Extensions validFileExtensions);
    /// lower-case("equipment_" + assetID + "_" + group name).
    std::string GetBundleNameFromData(std::string_view assetID, BundleType bundleType) const;
    /// lower-case(assetID + slot name).
    std::string GetAssetNameFromData(std::string_view assetID, EquipmentSlotType slotType) const;
    /// Files lie at any folder / group / item file; any other depth belongs to no archive ("").
    std::string GetBundleNameFromPath(std::string_view path) const override;
};

/// ASCII lower case, which is what archive names use.
std::string ToLowerAscii(std::string_view text);
/// The file name of a path without its extension.
std::string FileNameWithoutExtension(std::string_view path);

}  // namespace corvel
