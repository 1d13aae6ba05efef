/*
 * Turns the path of a content-project file, or an asset id, into the name of the archive that
 * holds it. A path is first given "/" separators and stripped of the family's folder;
 * RelativeSegments then cuts the rest into parts, from which the prefixed kinds build their names.
 * Names made from ids and names made from paths have to agree, or an archive packed for a file
 * would not be found by its id. MatchesPath is the only test of folder and extension:
 * GetBundleNameFromPath does not repeat it, so callers need to ask it first.
 */
#include "assets/archives/AssetBundleDefinition.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/TypeRegistry.h"

namespace corvel {
namespace {

std::string WithForwardSlashes(std::string_view path) {
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// Expects "/" separators, since a backslash does not end a folder name here. A dot before the last
// slash belongs to a folder: "Maps.v2/readme" has no extension, while "Maps/Cave.XML" gives
// ".xml".
std::string ExtensionOf(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return ToLowerAscii(path.substr(dot));
}

}  // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    // Changes A to Z alone, whatever the locale, so the bytes of other UTF-8 letters pass through
    // unchanged.
    for (auto& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

// Takes both separators, because ItemBundleName hands its path over as it came. The last dot ends
// the name: "Pack/Fire.v2.asset" gives "Fire.v2", and ".asset" gives "".
std::string FileNameWithoutExtension(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

AssetBundleDefinition::AssetBundleDefinition(std::string path, Extensions validFileExtensions)
    : path(std::move(path)), validFileExtensions(std::move(validFileExtensions)) {
    // Tests the member, as the parameter of the same name has been moved from. Without the slash,
    // "Assets/Data/Town" would also match files in "Assets/Data/TownAssets/".
    if (!this->path.ends_with('/'))
        throw std::invalid_argument("AssetBundleDefinition path (\"" + this->path +
                                    "\")is missing a trailing '/'");
}

std::string AssetBundleDefinition::ToString() const {
    // typeid looks at the object's dynamic type, so the overrides below can append their field to
    // the right name.
    return engine::TypeRegistry::Demangle(typeid(*this).name());
}

std::string AssetBundleDefinition::PathRelativeToThis(std::string_view projectPath) const {
    auto relative = WithForwardSlashes(projectPath);
    // A path outside the folder stays whole, and its first part is then a project folder. The
    // comparison is case-sensitive.
    if (relative.starts_with(path)) relative.erase(0, path.size());
    return relative;
}

bool AssetBundleDefinition::MatchesPath(std::string_view projectPath) const {
    const auto normal = WithForwardSlashes(projectPath);
    // With no set given, any extension passes. The entries of a set must be lower case and include
    // the dot, because that is the form ExtensionOf returns.
    if (validFileExtensions && !validFileExtensions->contains(ExtensionOf(normal))) return false;
    return normal.starts_with(path);
}

std::vector<std::string> AssetBundleDefinition::RelativeSegments(std::string_view projectPath) const {
    const auto relative = PathRelativeToThis(projectPath);
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The bound includes size(), so that the last part is kept even when empty: "a/b" gives "a"
    // and "b", "a/" gives "a" and "", and "" gives one empty part. The result therefore has at
    // least one part, which callers of front() rely on.
    while (start <= relative.size()) {
        const auto end = std::min(relative.find('/', start), relative.size());
        segments.push_back(relative.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

AssetBundleDefinition::ConstantBundleName::ConstantBundleName(std::string bundleName, std::string path,
                                                              Extensions validFileExtensions)
    : AssetBundleDefinition(std::move(path), std::move(validFileExtensions)),
      bundleName(ToLowerAscii(bundleName)) {}

std::string AssetBundleDefinition::ConstantBundleName::ToString() const {
    return AssetBundleDefinition::ToString() + "(bundleName = " + bundleName + ")";
}

std::string AssetBundleDefinition::ConstantBundleName::GetBundleNameFromPath(std::string_view) const {
    return bundleName;
}

AssetBundleDefinition::PrefixedBundleName::PrefixedBundleName(std::string prefix, std::string path,
                                                              Extensions validFileExtensions)
    : AssetBundleDefinition(std::move(path), std::move(validFileExtensions)), prefix(ToLowerAscii(prefix)) {}

std::string AssetBundleDefinition::PrefixedBundleName::GetBundleNameFromId(std::string_view assetID) const {
    return ToLowerAscii(prefix + std::string(assetID));
}

std::string AssetBundleDefinition::PrefixedBundleName::ToString() const {
    return AssetBundleDefinition::ToString() + "(prefix = " + prefix + ")";
}

std::string AssetBundleDefinition::PrefixedBundleName::GetBundleNameFromPath(std::string_view path) const {
    return ToLowerAscii(prefix + GetUnprefixedBundleIDFromPath(path));
}

std::string AssetBundleDefinition::PrefixedBundleName::GetUnprefixedBundleIDFromPath(
    std::string_view path) const {
    // With the prefix "npc_", both "Guard.asset" and "Guard/Face.asset" end up in "npc_guard".
    return ToLowerAscii(FileNameWithoutExtension(RelativeSegments(path).front()));
}

AssetBundleDefinition::ItemBundleName::ItemBundleName(std::string path, Extensions validFileExtensions)
    : PrefixedBundleName("item_", std::move(path), std::move(validFileExtensions)) {}

std::string AssetBundleDefinition::ItemBundleName::GetBundleNameFromData(std::string_view assetID,
                                                                         ItemType itemType) const {
    return ToLowerAscii(Prefix() + engine::EnumName(itemType) + "_" + std::string(assetID));
}

std::string AssetBundleDefinition::ItemBundleName::GetAssetNameFromData(std::string_view assetID,
                                                                        ItemType itemType) const {
    return ToLowerAscii(std::string(assetID) + engine::EnumName(itemType));
}

std::string AssetBundleDefinition::ItemBundleName::GetBundleNameFromPath(std::string_view path) const {
    const auto segments = RelativeSegments(path);
    // A single part is a file directly in the family's folder, with no type folder to read.
    if (segments.size() < 2) return {};
    const auto& members = engine::EnumTableOf<ItemType>().Members();
    const auto type = std::find_if(members.begin(), members.end(), [&](const auto& member) {
        return ToLowerAscii(member.name) == ToLowerAscii(segments.front());
    });
    if (type == members.end() || type->value == static_cast<std::int64_t>(ItemType::None)) return {};
    // The id comes from the file itself, so folders between the type and the file do not count:
    // for an item type T, "T/Old/Sword.asset" gives "item_t_sword", the same as
    // GetBundleNameFromData("Sword", T).
    return ToLowerAscii(Prefix() + segments.front() + "_" + FileNameWithoutExtension(path));
}

AssetBundleDefinition::EquipmentGroupBundleName::EquipmentGroupBundleName(std::string path,
                                                                          Extensions validFileExtensions)
    : PrefixedBundleName("equipment_", std::move(path), std::move(validFileExtensions)) {}

std::string AssetBundleDefinition::EquipmentGroupBundleName::GetBundleNameFromData(
    std::string_view assetID, BundleType bundleType) const {
    return ToLowerAscii(Prefix() + std::string(assetID) + "_" + engine::EnumName(bundleType));
}

std::string AssetBundleDefinition::EquipmentGroupBundleName::GetAssetNameFromData(
    std::string_view assetID, EquipmentSlotType slotType) const {
    return ToLowerAscii(std::string(assetID) + engine::EnumName(slotType));
}

std::string AssetBundleDefinition::EquipmentGroupBundleName::GetBundleNameFromPath(
    std::string_view path) const {
    const auto segments = RelativeSegments(path);
    if (segments.size() != 3) return {};
    // The first folder leaves no trace in the name: "Plate/Heavy/Helm.asset" gives
    // "equipment_helm_heavy". The group folder is not checked against the enum, so its spelling,
    // apart from case, must be that of a BundleType for GetBundleNameFromData to reach the
    // archive.
    return Prefix() + ToLowerAscii(FileNameWithoutExtension(segments[2]) + "_" + segments[1]);
}

}  // namespace corvel
