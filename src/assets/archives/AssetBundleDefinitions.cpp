/*
 * Builds the table of archive families as constant objects during static initialisation, each from
 * a prefix or fixed name, a folder and the extensions it takes in. A folder without its closing
 * "/" makes the constructor throw, and an exception at this stage ends the program through
 * std::terminate. No folder here lies inside another, so a file matches at most one family. No
 * prefix is the beginning of another, so two families cannot produce the same name; a new entry
 * has to keep both rules.
 */
#include "assets/archives/AssetBundleDefinitions.h"

namespace corvel {
namespace {

using Prefixed = AssetBundleDefinition::PrefixedBundleName;
using Extensions = AssetBundleDefinition::Extensions;

// The root already ends with "/", so the folder is appended directly: "TownAssets/" becomes
// "Assets/Data/TownAssets/".
std::string Data(std::string_view folder) {
    return std::string(AssetBundleDefinitions::DATA_ROOT) + std::string(folder);
}
std::string Templates(std::string_view folder) {
    return std::string(AssetBundleDefinitions::TEMPLATE_ROOT) + std::string(folder);
}
// A set with one entry, not an empty optional, which would let files of any extension into the
// family.
Extensions DataFiles() {
    return Extensions{{std::string(AssetBundleDefinitions::DATA_EXTENSION)}};
}
Extensions TemplateFiles() {
    return Extensions{{std::string(AssetBundleDefinitions::TEMPLATE_EXTENSION)}};
}
Extensions AudioFiles() {
    // Returns a copy, so each audio family owns its set.
    return AssetBundleDefinitions::AudioFileExtensions;
}

}  // namespace

// Has to stand above the definitions: objects in one source file are constructed from top to
// bottom, and the audio families copy this set while they are being constructed.
const std::set<std::string, std::less<>> AssetBundleDefinitions::AudioFileExtensions = {
    ".mp3", ".ogg", ".wav", ".aiff", ".aif", ".mod", ".it", ".s3m", ".xm"};

// Static objects in another source file may be constructed before these, so their constructors
// cannot count on the definitions being ready.
const Prefixed AssetBundleDefinitions::npcs("npc_", Data("NPCAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::allyHeadshots("allyheadshot_", Data("AllyAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::allyFulls("allyfulls_", Data("AllyFulls/"), DataFiles());
const AssetBundleDefinition::EquipmentGroupBundleName AssetBundleDefinitions::equipment(
    Data("EquipmentAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::itemSets("itemset_", Data("ItemSetAssets/"), DataFiles());
const AssetBundleDefinition::ItemBundleName AssetBundleDefinitions::items(Data("ItemAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::shopPackages("shop_", Data("ShopAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::worlds("world_", Data("WorldAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::provinces("province_", Data("ProvinceAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::territories("territory_", Data("TerritoryAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::towns("town_", Data("TownAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::abilities("ability_", Templates("Effects/"), TemplateFiles());
// The one family with a fixed name: whatever the file in the folder, the archive is "battleicons".
const AssetBundleDefinition::ConstantBundleName AssetBundleDefinitions::battleicons("battleicons",
                                                                                    Data("BattleIcons/"),
                                                                                    DataFiles());
const Prefixed AssetBundleDefinitions::dungeons("dungeon_", Templates("Battle/Dungeon/"), TemplateFiles());
const Prefixed AssetBundleDefinitions::maps("map_", Templates("Instance/Maps/"), TemplateFiles());
const Prefixed AssetBundleDefinitions::monsters("monster_", Templates("Battle/Fighter/Visual/Monsters/"),
                                                TemplateFiles());
const Prefixed AssetBundleDefinitions::allies("ally_", Templates("Battle/Fighter/Visual/Allies/"),
                                              TemplateFiles());
const Prefixed AssetBundleDefinitions::avatars("avatar_",
                                               Templates("Battle/Fighter/Visual/Avatar/Templates/"),
                                               TemplateFiles());
const Prefixed AssetBundleDefinitions::monsterIcons("monstericons_", Data("FighterAssets/"), DataFiles());
const Prefixed AssetBundleDefinitions::raidBossIcons("raidbossicons_", Data("RaidBossIconAssets/"),
                                                     DataFiles());
// The folder lies outside both roots and is therefore written out in full; the files taken from it
// are still the ".asset" ones.
const Prefixed AssetBundleDefinitions::staticons("staticon_", "Assets/Textures/StatIcons/", DataFiles());
const Prefixed AssetBundleDefinitions::raids("raid_", Templates("Battle/Raid/"), TemplateFiles());
const Prefixed AssetBundleDefinitions::raidAbilities("raidability_", Data("RaidAbilityAssets/"), DataFiles());
// A sub-folder groups sounds into one archive: "Assets/Audio/Abilities/Fire/Cast.wav" goes to
// "abilitysfx_fire".
const Prefixed AssetBundleDefinitions::abilitySounds("abilitysfx_", "Assets/Audio/Abilities/", AudioFiles());
const Prefixed AssetBundleDefinitions::music("music_", "Assets/Audio/Music/", AudioFiles());
const Prefixed AssetBundleDefinitions::globalUISounds("globaluisfx_", "Assets/Audio/UI Global/",
                                                      AudioFiles());
const Prefixed AssetBundleDefinitions::combatUISounds("combatuisfx_", "Assets/Audio/UI Combat/",
                                                      AudioFiles());
const Prefixed AssetBundleDefinitions::tutorial("tutorial_", Data("Tutorial/"), DataFiles());

std::vector<const AssetBundleDefinition*> AssetBundleDefinitions::GetDiscoverableValues() {
    // The list is kept by hand, so a new definition must be added here as well or a walk over the
    // families misses it. The pointers lead to static objects, which the caller must not delete.
    return {&npcs,         &allyHeadshots,  &allyFulls,      &equipment,   &itemSets,      &items,
            &shopPackages, &worlds,         &provinces,      &territories, &towns,         &abilities,
            &battleicons,  &dungeons,       &maps,           &monsters,    &allies,        &avatars,
            &monsterIcons, &raidBossIcons,  &staticons,      &raids,       &raidAbilities, &abilitySounds,
            &music,        &globalUISounds, &combatUISounds, &tutorial};
}

}  // namespace corvel
