#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/ArchiveHash.h"
#include "engine/core/Object.h"

namespace corvel::engine {

/// What the content server offers: every archive with its hash and the archives it needs. It is the
/// entry "AssetBundleManifest.xml" of the manifest archive (the asset "AssetBundleManifest"), written by
/// the packer:
///
///   <AssetBundleManifest>
///     <Archive name="battleicons" hash="3f7a0c1e9b2d4a6f8e0c1b2a3d4e5f60"/>
///     <Archive name="monster_wolf" hash="...">
///       <Dependency name="shared_fur"/>
///     </Archive>
///     <Archive name="shared_fur" hash="..."/>
///     <Archive name="hero.hd" hash="..."/>
///   </AssetBundleManifest>
///
/// Archives stand in the packer's order. The hash is an ArchiveHash. A name with a "." is a variant
/// ("hero.hd" is the "hd" variant of "hero"). A dependency names an archive of the same manifest,
/// directly; the indirect ones follow from the others' lists.
class ArchiveManifest final : public Object {
public:
    static constexpr std::string_view ASSET_NAME = "AssetBundleManifest";
    static constexpr std::string_view ENTRY_NAME = "AssetBundleManifest.xml";
    static constexpr std::size_t MAX_ARCHIVES = 100'000;
    static constexpr std::size_t MAX_DEPENDENCIES = 1'000;

    struct Listing {
        std::string name;
        ArchiveHash hash;
        std::vector<std::string> dependencies;
    };

    /// Reads the manifest text. Throws ArchiveError naming the line for a broken file, a bad or doubled
    /// archive name, a bad hash or a dependency on an archive that is not listed.
    static std::shared_ptr<ArchiveManifest> Parse(std::string_view xml);
    explicit ArchiveManifest(std::vector<Listing> archives);

    const std::vector<Listing>& Archives() const { return archives; }
    bool Lists(std::string_view name) const;
    /// The names that carry a variant, in manifest order.
    std::vector<std::string> ArchivesWithVariant() const;
    std::optional<ArchiveHash> HashOf(std::string_view name) const;
    /// Every archive that the named one needs, directly or not, each once, those it needs first before
    /// the ones that need them. Empty for an unlisted name. Throws ArchiveError naming the loop when the
    /// dependencies lead back to an archive on the way.
    std::vector<std::string> AllDependencies(std::string_view name) const;

private:
    const Listing* Find(std::string_view name) const;

    std::vector<Listing> archives;
    std::map<std::string, std::size_t, std::less<>> indexOf;
};

}  // namespace corvel::engine
