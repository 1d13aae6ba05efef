/*
 * Declares the shared table through which an archive name is worked out, either from an asset id
 * or from a file's path. Code that knows the family uses its member directly, and the member's
 * type decides which naming calls it offers. Code that starts from a file goes through
 * GetDiscoverableValues and asks each definition whether the path matches. The members are
 * constants, so nothing in the table changes after start-up.
 */
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/archives/AssetBundleDefinition.h"

namespace corvel {

/// The archive families of the content, one definition each, in the order the content build walks them.
/// Folders are below the content project: its data assets in DATA_ROOT, its templates in TEMPLATE_ROOT.
class AssetBundleDefinitions {
public:
    // Both roots need their closing "/", since folder names are appended to them without a
    // separator.
    static constexpr std::string_view DATA_ROOT = "Assets/Data/";
    static constexpr std::string_view TEMPLATE_ROOT = "Assets/Templates/";
    // Written in lower case with the dot, the form in which MatchesPath compares extensions;
    // "Wolf.ASSET" on disk still matches.
    static constexpr std::string_view DATA_EXTENSION = ".asset";
    static constexpr std::string_view TEMPLATE_EXTENSION = ".xml";

    // Has the same set type as AssetBundleDefinition::Extensions, so it can be handed to a
    // definition as it is.
    static const std::set<std::string, std::less<>> AudioFileExtensions;

    static const AssetBundleDefinition::PrefixedBundleName npcs;
    static const AssetBundleDefinition::PrefixedBundleName allyHeadshots;
    static const AssetBundleDefinition::PrefixedBundleName allyFulls;
    // Needs a body shape besides the id to name an archive, hence its own type.
    static const AssetBundleDefinition::EquipmentGroupBundleName equipment;
    static const AssetBundleDefinition::PrefixedBundleName itemSets;
    // Needs an item type besides the id.
    static const AssetBundleDefinition::ItemBundleName items;
    static const AssetBundleDefinition::PrefixedBundleName shopPackages;
    static const AssetBundleDefinition::PrefixedBundleName worlds;
    static const AssetBundleDefinition::PrefixedBundleName provinces;
    static const AssetBundleDefinition::PrefixedBundleName territories;
    static const AssetBundleDefinition::PrefixedBundleName towns;
    static const AssetBundleDefinition::PrefixedBundleName abilities;
    // Its archive name does not depend on an id.
    static const AssetBundleDefinition::ConstantBundleName battleicons;
    static const AssetBundleDefinition::PrefixedBundleName dungeons;
    static const AssetBundleDefinition::PrefixedBundleName maps;
    static const AssetBundleDefinition::PrefixedBundleName monsters;
    static const AssetBundleDefinition::PrefixedBundleName allies;
    static const AssetBundleDefinition::PrefixedBundleName avatars;
    static const AssetBundleDefinition::PrefixedBundleName monsterIcons;
    static const AssetBundleDefinition::PrefixedBundleName raidBossIcons;
    static const AssetBundleDefinition::PrefixedBundleName staticons;
    static const AssetBundleDefinition::PrefixedBundleName raids;
    static const AssetBundleDefinition::PrefixedBundleName raidAbilities;
    static const AssetBundleDefinition::PrefixedBundleName abilitySounds;
    static const AssetBundleDefinition::PrefixedBundleName music;
    static const AssetBundleDefinition::PrefixedBundleName globalUISounds;
    static const AssetBundleDefinition::PrefixedBundleName combatUISounds;
    static const AssetBundleDefinition::PrefixedBundleName tutorial;

    /// Every definition, in table order; the content build walks them.
    static std::vector<const AssetBundleDefinition*> GetDiscoverableValues();
};

}  // namespace corvel
