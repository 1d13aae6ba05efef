/*
 * Checks how ids, item data and content paths turn into archive names, and how archive names turn
 * into addresses or package files. The first two tests work on the shared definitions alone and
 * need no setup. The rest go through a fixture that configures the static asset settings with a
 * content address, a temporary package folder and the Linux platform. Those settings are shared by
 * the whole process, so the fixture sets them again before each test and a test may change them
 * midway.
 */
#include <gtest/gtest.h>

#include "../../engine/platform/TemporaryFolder.h"
#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManagerUtil.h"
#include "data/items/ItemType.h"
#include "engine/core/Application.h"

namespace corvel {
namespace {

using Definitions = AssetBundleDefinitions;

TEST(AssetBundleDefinition, NamesArchivesInLowerCaseWhateverTheCaseOfTheIds) {
    EXPECT_EQ(Definitions::npcs.GetBundleNameFromId("Ghost"), "npc_ghost");
    // An empty id is accepted and leaves the bare prefix.
    EXPECT_EQ(Definitions::npcs.GetBundleNameFromId(""), "npc_");
    EXPECT_EQ(Definitions::allyHeadshots.GetBundleNameFromId("KnightB"), "allyheadshot_knightb");
    EXPECT_EQ(Definitions::battleicons.GetBundleNameFromPath("anything"), "battleicons");
    // The prefix is put in lower case as well, not just the id that follows it.
    EXPECT_EQ(AssetBundleDefinition::PrefixedBundleName("NPC_", "Assets/", std::nullopt).Prefix(), "npc_");
    // For items the type comes before the id, while equipment below puts the id before the group:
    // item_equipment_sword01 against equipment_helm2_female.
    EXPECT_EQ(Definitions::items.GetBundleNameFromData("XP1", ItemType::AllyExperience),
              "item_allyexperience_xp1");
    EXPECT_EQ(Definitions::items.GetBundleNameFromData("Sword01", ItemType::Equipment),
              "item_equipment_sword01");
    // Asset names run the id and the type together without a separator, unlike archive names.
    EXPECT_EQ(Definitions::items.GetAssetNameFromData("Sword01", ItemType::Equipment), "sword01equipment");
    EXPECT_EQ(Definitions::equipment.GetBundleNameFromData("Helm2", EquipmentGroupBundleType::Female),
              "equipment_helm2_female");
    EXPECT_EQ(Definitions::equipment.GetAssetNameFromData("Helm2", EquipmentSlotType::MainHand),
              "helm2mainhand");
    // Adding or removing a discoverable definition changes this count, so the number must be
    // updated with it.
    EXPECT_EQ(Definitions::GetDiscoverableValues().size(), 28u);
    EXPECT_EQ(Definitions::npcs.ToString(),
              "corvel::AssetBundleDefinition::PrefixedBundleName(prefix = npc_)");
    EXPECT_EQ(Definitions::battleicons.ToString(),
              "corvel::AssetBundleDefinition::ConstantBundleName(bundleName = battleicons)");
}

TEST(AssetBundleDefinition, AssignsContentFilesToArchivesByFolderAndExtension) {
    const auto& monsters = Definitions::monsters;
    const std::string folder = "Assets/Templates/Battle/Fighter/Visual/Monsters/";
    EXPECT_EQ(monsters.GetBundleNameFromPath(folder + "Wolf.xml"), "monster_wolf");
    // The first folder below the root names the archive, so Bears/Grizzly.xml goes to
    // monster_bears; a file directly in the root, such as Wolf.xml, names its own.
    EXPECT_EQ(monsters.GetBundleNameFromPath(folder + "Bears/Grizzly.xml"), "monster_bears");
    // Backslashes are treated like slashes, so a Windows path gives the same archive.
    EXPECT_EQ(
        monsters.GetBundleNameFromPath("Assets\\Templates\\Battle\\Fighter\\Visual\\Monsters\\Wolf.xml"),
        "monster_wolf");
    EXPECT_EQ(monsters.GetUnprefixedBundleIDFromPath(folder + "Bears/Grizzly.xml"), "bears");
    EXPECT_TRUE(monsters.MatchesPath(folder + "Wolf.XML")) << "extensions are compared in lower case";
    EXPECT_FALSE(monsters.MatchesPath(folder + "Wolf.png"));
    EXPECT_FALSE(monsters.MatchesPath("Assets/Templates/Effects/Fire.xml"));
    EXPECT_TRUE(Definitions::music.MatchesPath("Assets/Audio/Music/Theme.WAV"));
    EXPECT_FALSE(Definitions::music.MatchesPath("Assets/Audio/Music/notes.txt"));
    // A path outside the definition's folder comes back unchanged instead of failing.
    EXPECT_EQ(monsters.PathRelativeToThis("Elsewhere/Wolf.xml"), "Elsewhere/Wolf.xml");

    // An empty bundle means that the path belongs to no archive. For items the first folder must
    // be a usable item type in whatever case, and folders below it are skipped:
    // CURRENCY/Gems/Gold.asset gives item_currency_gold. For equipment the group is read from the
    // second folder, so Helms/Female/Helm2.asset has a place, but one folder fewer or one more has
    // none.
    const struct {
        const AssetBundleDefinition& definition;
        std::string path;
        std::string bundle;
    } placed[] = {
        {Definitions::items, "Assets/Data/ItemAssets/equipment/Sword01.asset", "item_equipment_sword01"},
        {Definitions::items, "Assets/Data/ItemAssets/CURRENCY/Gems/Gold.asset", "item_currency_gold"},
        {Definitions::items, "Assets/Data/ItemAssets/Sword01.asset", ""},
        {Definitions::items, "Assets/Data/ItemAssets/None/Sword01.asset", ""},
        {Definitions::items, "Assets/Data/ItemAssets/Weapons/Sword01.asset", ""},
        {Definitions::equipment, "Assets/Data/EquipmentAssets/Helms/Female/Helm2.asset",
         "equipment_helm2_female"},
        {Definitions::equipment, "Assets/Data/EquipmentAssets/Female/Helm2.asset", ""},
        {Definitions::equipment, "Assets/Data/EquipmentAssets/A/Helms/Female/Helm2.asset", ""},
    };
    for (const auto& [definition, path, bundle] : placed)
        EXPECT_EQ(definition.GetBundleNameFromPath(path), bundle) << path;

    try {
        // The constructor itself must throw, so the failure on the next line is reached just when
        // the folder was accepted.
        AssetBundleDefinition::PrefixedBundleName("x_", "Assets/NoSlash", std::nullopt);
        ADD_FAILURE() << "a folder without a trailing slash was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "AssetBundleDefinition path (\"Assets/NoSlash\")is missing a trailing '/'");
    }
}

// Holds the application and the package folder that the static settings point to. Call Configure
// again to change the content address within a test; the package folder and platform stay the
// same.
class AssetPlaces : public ::testing::Test {
protected:
    void SetUp() override { Configure("http://content.test/game"); }
    void Configure(std::string contentURL) {
        AssetManagerUtil::Configure({std::move(contentURL), package.Path(), RuntimePlatform::LinuxPlayer});
    }

    engine::Application app{engine::Application::Options{{}, 1, true}};
    engine::testing::TemporaryFolder package;
};

TEST_F(AssetPlaces, ArchivesAreOnTheContentServerUnderThePlatformFolderUnlessPackaged) {
    EXPECT_EQ(AssetManagerUtil::GetPlatformName(), "Linux");
    EXPECT_EQ(AssetManagerUtil::GetCDNPath("monster_wolf"),
              "http://content.test/game/AssetBundles/Linux/monster_wolf");
    // A trailing slash on the content address makes no difference here: the slash before
    // AssetBundles is added when it is lacking and not doubled when it is there.
    Configure("http://content.test/game/");
    EXPECT_EQ(AssetManagerUtil::GetCDNPath("Linux"), "http://content.test/game/AssetBundles/Linux/Linux");
    EXPECT_EQ(AssetManagerUtil::GetCDNPath("hero.hd"), "http://content.test/game/AssetBundles/Linux/hero.hd");
    EXPECT_EQ(AssetManagerUtil::GetCDNPath("name with blank"),
              "http://content.test/game/AssetBundles/Linux/name%20with%20blank");
    EXPECT_EQ(AssetManagerUtil::GetAssetBundlePath("x"), "AssetBundles/x");

    // With nothing in the package the content server's address is used. Once a file of that name
    // exists under AssetBundles its path wins, without a new Configure, so the package is looked
    // at on the call.
    EXPECT_EQ(AssetManagerUtil::GetURL("battleicons"), AssetManagerUtil::GetCDNPath("battleicons"));
    std::filesystem::create_directories(package / "AssetBundles");
    engine::testing::WriteText(package / "AssetBundles" / "battleicons", "zip");
    EXPECT_EQ(AssetManagerUtil::GetURL("battleicons"), (package / "AssetBundles" / "battleicons").string());

    const struct {
        RuntimePlatform platform;
        const char* folder;
    } platforms[] = {{RuntimePlatform::OSXPlayer, "OSX"},     {RuntimePlatform::WindowsPlayer, "Windows"},
                     {RuntimePlatform::IPhonePlayer, "iOS"},  {RuntimePlatform::Android, "Android"},
                     {RuntimePlatform::WebGLPlayer, "WebGL"}, {RuntimePlatform::LinuxPlayer, "Linux"}};
    for (const auto& [platform, folder] : platforms)
        EXPECT_EQ(AssetManagerUtil::GetPlatformForAssetBundles(platform), folder);
    // The editor platform has no archive folder, which gives an empty result here and makes the
    // address below throw.
    EXPECT_FALSE(AssetManagerUtil::GetPlatformForAssetBundles(RuntimePlatform::LinuxEditor));
    AssetManagerUtil::Configure({"http://content.test/", {}, RuntimePlatform::LinuxEditor});
    EXPECT_THROW(AssetManagerUtil::GetCDNPath("x"), std::runtime_error);
}

TEST_F(AssetPlaces, NamesThatCouldLeaveTheirFolderFormNoPlace) {
    // The names cover parent folders, both kinds of slash, an absolute path, an empty name, a line
    // break and a drive prefix. Both functions must refuse them, as one forms an address and the
    // other a file path.
    for (const char* name : {"../x", "a/b", "/etc/passwd", "a\\b", "..", "", "a\nb", "c:x"}) {
        EXPECT_THROW(AssetManagerUtil::GetCDNPath(name), std::invalid_argument) << name;
        EXPECT_THROW(AssetManagerUtil::GetStreamingAssetsPath(name), std::invalid_argument) << name;
    }
}

TEST_F(AssetPlaces, ScrollImagesAreTheContentAddressAndTheFileRunTogether) {
    // No slash is put between the two parts, so ".../game" and "images/scroll/" become
    // ".../gameimages/scroll/". Unlike archive addresses, these need the trailing slash in the
    // content address.
    EXPECT_EQ(AssetURL::GetScrollImageURL("map.png"), "http://content.test/gameimages/scroll/map.png");
    Configure("http://content.test/game/");
    EXPECT_EQ(AssetURL::GetScrollImageURL("old map.png"),
              "http://content.test/game/images/scroll/old%20map.png");
    // Subfolders are allowed in image names, while archive names may hold no slash.
    EXPECT_EQ(AssetURL::GetScrollImageURL("2026/map.png"),
              "http://content.test/game/images/scroll/2026/map.png");
    // Bad image names give an empty result rather than an exception, and one bad segment anywhere
    // in the path is enough.
    for (const char* name : {"../secret", "a/../../b", "", "a//b", "./x"})
        EXPECT_FALSE(AssetURL::GetScrollImageURL(name)) << name;
}

}  // namespace
}  // namespace corvel
