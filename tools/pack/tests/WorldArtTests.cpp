// Checks the archives that the build packed for the sample world: that every id of the roster has its
// art, that the manifest and the two roads agree, and that every file inside loads as the game reads it.

#include "Archive.h"
#include "assets/archives/AssetBundle.h"
#include "assets/content/SpriteAsset.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Skeleton.h"
#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveManifest.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/SceneLoader.h"
#include "ui/audio/AudioTypes.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <boost/json.hpp>
#include <cstdio>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace corvel::pack {
namespace {

using corvel::AssetBundle;
using corvel::RegisterAudioTypes;
using corvel::SpritesheetAsset;

namespace fs = std::filesystem;
namespace json = boost::json;

// An unset variable gives an empty path. Joining a folder name to it yields a relative path, so
// callers still have to check that the folder exists.
fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? fs::path{} : fs::path(value);
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a signed char can hold.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using Entries = std::map<std::string, std::string>;

/// The packed world, read once: every archive of both roads by name, its entries unzipped.
class PackedWorld : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite and before any SetUp. When a folder is missing
    // it leaves packed false and returns, and SetUp then decides between a skip and a failure. The
    // roster is read last, so world stays null in that case too.
    static void SetUpTestSuite() {
        const fs::path package = FromEnvironment("CORVEL_PACKAGE_DIR") / "AssetBundles";
        const fs::path served = FromEnvironment("CORVEL_ARCHIVE_DIR") / "Linux";
        if (!fs::is_directory(package) || !fs::is_directory(served)) return;
        packed = true;
        // Pairs each folder with the set that records its road. The contents of both roads go into
        // the same maps, so an archive present on both is kept once in raw and archives but
        // appears in both sets, which is how the manifest test notices it.
        for (const auto& [folder, road] : {std::pair{package, &shipped}, std::pair{served, &fromServer}}) {
            for (const auto& file : fs::directory_iterator(folder)) {
                const std::string name = file.path().filename().string();
                std::ifstream in(file.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                raw[name] = bytes.str();
                // Unzips from the copy held in raw, because libzip reads straight from the buffer
                // it is given.
                archives[name] = Unzip(raw[name]);
                road->insert(name);
            }
        }
        std::ifstream roster(FromEnvironment("CORVEL_SOURCE_DIR") / "art" / "roster.json");
        std::ostringstream text;
        text << roster.rdbuf();
        // A roster that cannot be opened leaves the text empty, and json::parse throws on that, so
        // the suite fails here and not later in a lookup.
        world = json::parse(text.str());
    }

    void SetUp() override {
        // The build runs these after packing; run by hand without the folders they are skipped.
        if (std::getenv("CORVEL_PACKAGE_DIR") == nullptr) GTEST_SKIP() << "no packed art named";
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // shared maps without asking whether they were filled.
        ASSERT_TRUE(packed) << "the packed art is missing: build corvel-art";
    }

    // Opens the archive in memory and copies out each entry by name. The zero passed when the
    // source is created leaves the buffer with the caller, so bytes must outlive the open archive.
    // Bytes that are not a zip give an empty map, which shows up later as missing assets.
    static Entries Unzip(const std::string& bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        Entries entries;
        if (zip == nullptr) return entries;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t stat;
            zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
            // The string gets its full uncompressed size first, since zip_fread writes into memory
            // that must already be there.
            std::string data(stat.size, '\0');
            zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
            zip_fread(file, data.data(), data.size());
            zip_fclose(file);
            entries[stat.name] = std::move(data);
        }
        zip_close(zip);
        return entries;
    }

    static const json::array& Family(const char* name) { return world.at(name).as_array(); }
    // A roster entry is either a bare string, which is the id itself, or an object with an "id"
    // member. Reading both here lets the tests treat the families alike.
    static std::string Id(const json::value& entry) {
        return entry.is_string() ? std::string(entry.as_string()) : std::string(entry.at("id").as_string());
    }

    /// The class of the asset of that name, as the game makes it from its entry: a data asset's root
    /// element, "Template" for a template, "Texture" for a picture; none when the archive or asset is
    /// missing.
    static std::optional<std::string> AssetType(const std::string& archive, const std::string& asset) {
        const auto found = archives.find(archive);
        if (found == archives.end()) return std::nullopt;
        for (const auto& [file, text] : found->second) {
            const fs::path path(file);
            // The stem drops folders and the last extension, so the picture and the data of one
            // sheet share a name. The map is sorted, so body.asset comes before body.png and
            // asking for "body" reports the root element of the asset. Files with other
            // extensions, such as a skeleton of the same stem, are passed over and the search goes
            // on.
            if (path.stem() != asset) continue;
            if (path.extension() == ".asset") {
                pugi::xml_document document;
                // Matches none of the expected type names, so a damaged asset fails the comparison
                // and the message tells it apart from a missing one.
                if (!document.load_string(text.c_str())) return "(damaged)";
                return std::string(document.document_element().name());
            }
            if (path.extension() == ".xml") return "Template";
            if (path.extension() == ".png") return "Texture";
        }
        return std::nullopt;
    }

    /// The manifest's archives with their hashes and dependencies.
    struct Listed {
        std::string hash;
        std::vector<std::string> dependencies;
    };
    // Reads the manifest with pugixml alone, apart from the engine's parser, so the two readings
    // can be compared. The manifest is an entry of the archive called Linux, and at() throws if
    // either is absent. A name listed twice folds into one map entry and its dependencies are
    // joined.
    static std::map<std::string, Listed> Manifest() {
        std::map<std::string, Listed> listed;
        pugi::xml_document document;
        document.load_string(archives.at("Linux").at("AssetBundleManifest.xml").c_str());
        for (const auto& node : document.child("AssetBundleManifest").children("Archive")) {
            Listed& entry = listed[node.attribute("name").value()];
            entry.hash = node.attribute("hash").value();
            for (const auto& dependency : node.children("Dependency"))
                entry.dependencies.push_back(dependency.attribute("name").value());
        }
        return listed;
    }

    // These are static because GoogleTest makes a new fixture object for each test, while
    // unpacking should happen once. The tests treat them as read-only.
    static inline bool packed = false;
    // The archives' bytes as they lie on disk. The hash is taken over these and the engine opens
    // them, so the unzipped entries cannot stand in for them.
    static inline std::map<std::string, std::string> raw;
    static inline std::map<std::string, Entries> archives;
    static inline std::set<std::string> shipped, fromServer;
    static inline json::value world;
};

// First builds one list of archive, asset and type from the roster, then checks it in a single
// loop. The checks do not stop the test, so one run reports each gap.
TEST_F(PackedWorld, EveryIdOfTheRosterHasItsArchiveAndAsset) {
    struct Expected {
        std::string archive, asset, type;
    };
    std::vector<Expected> expected = {{"battleicons", "abilityIcons", "SpritesheetAsset"},
                                      {"battleicons", "shapeIcons", "SpritesheetAsset"},
                                      {"battleicons", "raceIcons", "SpritesheetAsset"},
                                      {"battleicons", "classIcons", "SpritesheetAsset"},
                                      {"battleicons", "roleIcons", "SpritesheetAsset"},
                                      {"battleicons", "sourceIcons", "SpritesheetAsset"},
                                      {"battleicons", "statIcons", "SpritesheetAsset"},
                                      {"monster_dummy", "dummy", "Template"}};
    for (const std::string gender : {"male", "female", "neutral"}) {
        expected.push_back({"avatar_" + gender, gender, "Template"});
        expected.push_back({"avatar_" + gender, "hair", "HairAsset"});
        expected.push_back({"avatar_" + gender, "heads", "SpritesheetAsset"});
    }
    // Maps a slot to the class of asset that draws it on the doll. A slot that is not in this
    // table expects an icon and no doll art.
    const std::map<std::string, std::string> drawnSlots = {
        {"Head", "EquipmentToggleAsset"},    {"MainHand", "EquipmentToggleAsset"},
        {"OffHand", "EquipmentToggleAsset"}, {"Chest", "EquipmentGeneralAsset"},
        {"Back", "EquipmentGeneralAsset"},   {"Shoulders", "EquipmentShouldersAsset"},
        {"Hands", "EquipmentHandsAsset"},    {"Legs", "EquipmentLegsAsset"},
        {"Feet", "EquipmentFeetAsset"}};
    for (const json::value& item : Family("items")) {
        // The whole archive name is lower-cased but the asset keeps the id's own case: type "Gem"
        // with id "Ruby" is looked for as Ruby in item_gem_ruby.
        expected.push_back({Lower("item_" + std::string(item.at("type").as_string()) + "_" + Id(item)),
                            Id(item), "SpriteAsset"});
    }
    for (const json::value& item : Family("equipment")) {
        expected.push_back({"item_equipment_" + Id(item), Id(item), "SpriteAsset"});
        const auto drawn = drawnSlots.find(std::string(item.at("slot").as_string()));
        if (drawn == drawnSlots.end()) continue;  // neck, waist and ring items are never drawn on the doll
        for (const std::string gender : {"male", "female", "neutral"})
            expected.push_back({"equipment_" + Id(item) + "_" + gender, Id(item), drawn->second});
    }
    // Families whose archive name is a prefix followed by the id. A family may stand here more
    // than once, as monsters does for its template and its icon, and each row adds its own
    // expectation.
    const std::vector<std::tuple<const char*, const char*, const char*>> simple = {
        {"monsters", "monster_", "Template"},
        {"monsters", "monstericons_", "SpriteAsset"},
        {"allies", "ally_", "Template"},
        {"allies", "allyheadshot_", "AllyAsset"},
        {"allies", "allyfulls_", "AllyFullLengthAsset"},
        {"tutorialAllies", "allyheadshot_", "AllyAsset"},
        {"abilities", "ability_", "Template"},
        {"dungeons", "dungeon_", "Template"},
        {"instances", "map_", "Template"},
        {"raids", "raid_", "Template"},
        {"towns", "town_", "TownAsset"},
        {"provinces", "province_", "ProvinceAsset"},
        {"territories", "territory_", "TerritoryAsset"},
        {"npcs", "npc_", "NPCAsset"},
        {"itemSets", "itemset_", "SpriteAsset"},
        {"shopPackages", "shop_", "SpriteAsset"}};
    for (const auto& [family, prefix, type] : simple) {
        for (const json::value& entry : Family(family))
            expected.push_back({prefix + Id(entry), Id(entry), type});
    }
    // Boss icons and raid ability icons are named by fields of the raid and not by its id, so the
    // table above cannot express them. Raids that share a boss add the same expectation twice,
    // which does no more than repeat the check.
    for (const json::value& raid : Family("raids")) {
        const std::string boss(raid.at("boss").as_string());
        expected.push_back({"raidbossicons_" + boss, boss, "SpriteAsset"});
        const std::string icons(raid.at("abilityIcon").as_string());
        expected.push_back({"raidability_" + icons, icons, "RaidAbilityAsset"});
    }
    const std::string worldId(world.at("world").at("id").as_string());
    expected.push_back({"world_" + worldId, worldId, "WorldAsset"});

    for (const Expected& want : expected) {
        // A missing archive or asset is turned into text, so the failure prints "(missing)" beside
        // the type that was wanted.
        EXPECT_EQ(AssetType(want.archive, want.asset).value_or("(missing)"), want.type)
            << want.archive << " / " << want.asset;
    }
}

/// Every asset id that the stand-in's sample world names, with the archive and asset the game will ask for.
void CollectContentAssets(const json::value& value, const std::string& file,
                          std::set<std::pair<std::string, std::string>>& wanted) {
    // Walks the whole JSON tree. The file name is passed down unchanged because the same "assetID"
    // key means a different kind of art in different files, however deep the record lies.
    if (value.is_array()) {
        for (const json::value& item : value.as_array()) CollectContentAssets(item, file, wanted);
        return;
    }
    if (!value.is_object()) return;
    const json::object& record = value.as_object();
    // Gives an empty string for an absent key and also for a value that is not a string, such as
    // null, so the tests for emptiness below cover both.
    auto text = [&](const char* key) -> std::string {
        const auto found = record.find(key);
        return found != record.end() && found->value().is_string() ? std::string(found->value().as_string())
                                                                   : std::string();
    };
    const std::string asset = text("assetID"), type = text("itemType");
    const std::map<std::string, std::vector<std::string>> families = {
        {"FighterTemplates.json", {"monster_", "monstericons_"}},
        {"Abilities.json", {"ability_"}},
        {"NPCs.json", {"npc_"}},
        {"Towns.json", {"town_"}},
        {"World.json", {"world_"}},
        {"Provinces.json", {"province_"}},
        {"Territories.json", {"territory_"}},
        {"Raids.json", {"raid_"}},
        {"ShopPackages.json", {"shop_"}},
        {"LootPools.json", {"itemset_"}},
        {"battles.json", {"dungeon_"}}};
    if (!asset.empty()) {
        // An item type decides the archive before the file does, so an item record found inside
        // any of the listed files is still looked up as an item. A record with neither an item
        // type nor a listed file adds nothing for its assetID.
        if (!type.empty()) {
            wanted.insert({Lower("item_" + type + "_" + asset), asset});
        } else if (const auto family = families.find(file); family != families.end()) {
            // One id can ask for several archives: a fighter template needs both its monster_
            // template and its monstericons_ picture.
            for (const std::string& prefix : family->second) wanted.insert({prefix + asset, asset});
        }
    }
    // From here on the key alone tells the kind of art, whichever file it stands in. These checks
    // are independent, so a record may add several of them beside its assetID.
    if (const std::string id = text("battleAssetID"); !id.empty()) wanted.insert({"allyheadshot_" + id, id});
    if (const std::string id = text("backgroundID"); !id.empty()) wanted.insert({"town_" + id, id});
    // The same background id is wanted twice, once as a map and once as a dungeon, and both
    // archives must exist.
    if (const std::string id = text("backgroundAssetID"); !id.empty()) {
        wanted.insert({"map_" + id, id});
        wanted.insert({"dungeon_" + id, id});
    }
    if (const std::string id = text("bossIconAssetID"); !id.empty())
        wanted.insert({"raidbossicons_" + id, id});
    if (const std::string id = text("abilityIconAssetID"); !id.empty())
        wanted.insert({"raidability_" + id, id});
    // Descends into each member even after the record itself has matched, since records nest. The
    // set drops ids that are met again.
    for (const auto& [key, member] : record) CollectContentAssets(member, file, wanted);
}

TEST_F(PackedWorld, EveryAssetIdOfTheSampleWorldHasItsArt) {
    const fs::path content = FromEnvironment("CORVEL_SOURCE_DIR") / "standin" / "content";
    std::set<std::pair<std::string, std::string>> wanted;
    for (const auto& file : fs::recursive_directory_iterator(content)) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        std::ostringstream text;
        text << in.rdbuf();
        CollectContentAssets(json::parse(text.str()), file.path().filename().string(), wanted);
    }
    // Guards against a renamed key or an emptied folder, which would leave little to look up and
    // let the loop below pass.
    EXPECT_GT(wanted.size(), 100u);
    // This asks just for presence; the type of each asset is compared in the roster test.
    for (const auto& [archive, asset] : wanted)
        EXPECT_TRUE(AssetType(archive, asset).has_value()) << "no art for " << archive << " / " << asset;
}

TEST_F(PackedWorld, TheManifestNamesEveryArchiveOnceWithTheHashOfItsBytes) {
    // Asserted first because the lines below read this archive with at(), which would throw.
    ASSERT_TRUE(fromServer.contains("Linux")) << "the manifest always comes from the content server";
    const std::string& text = archives.at("Linux").at("AssetBundleManifest.xml");
    std::shared_ptr<engine::ArchiveManifest> parsed;
    ASSERT_NO_THROW(parsed = engine::ArchiveManifest::Parse(text)) << "the game reads the manifest";
    const std::map<std::string, Listed> listed = Manifest();
    EXPECT_EQ(parsed->Archives().size(), listed.size());
    // The one added is the Linux archive, which carries the manifest and is not listed in it.
    EXPECT_EQ(listed.size() + 1, archives.size()) << "every archive but the manifest is listed";
    EXPECT_FALSE(shipped.empty());
    EXPECT_GT(fromServer.size(), 1u) << "both roads are in use";
    int dependencies = 0;
    for (const auto& [archive, entry] : listed) {
        ASSERT_TRUE(archives.contains(archive)) << archive;
        // Comparing the two answers for inequality is an exclusive or: it fails when the archive
        // is on both roads and also when it is on neither.
        EXPECT_NE(shipped.contains(archive), fromServer.contains(archive))
            << archive << " is on exactly one road";
        const std::vector<uint8_t> bytes(raw.at(archive).begin(), raw.at(archive).end());
        // The hash covers the packed file, not its entries, so packing the same entries into
        // different bytes changes it.
        EXPECT_EQ(entry.hash, ArchiveHash(bytes)) << archive;
        ASSERT_TRUE(engine::Archive::FromBytes(archive, bytes))
            << archive << " opens within the game's limits";
        dependencies += static_cast<int>(entry.dependencies.size());
    }
    EXPECT_GT(dependencies, 0) << "some archives bring others with them";
}

// Goes through the archives by file extension. A parse failure ends the test, because the parsed
// data is used straight afterwards; a missing animation or event is noted and the loop goes on.
TEST_F(PackedWorld, EverySkeletonAndAnimationLoadsInTheEngineWithTheNamesTheRenderersPlay) {
    int skeletons = 0, states = 0;
    for (const auto& [archive, entries] : archives) {
        for (const auto& [file, text] : entries) {
            const std::string where = archive + "/" + file;
            if (file.ends_with(".skel")) {
                ++skeletons;
                std::shared_ptr<engine::SkeletonData> data;
                ASSERT_NO_THROW(data = engine::SkeletonData::Parse(text, where)) << where;
                // The first battle's dragon plays one animation, whose breath the battle's end waits for;
                // every other skeleton is a fighter's.
                const bool dragon = archive.starts_with("tutorial_");
                for (const char* name : dragon ? std::vector<const char*>{"all_anim"}
                                               : std::vector<const char*>{"idle", "attack", "hurt", "death"})
                    EXPECT_NE(data->FindAnimation(name), nullptr) << where << " " << name;
                // Its regions are sprites of the sheet that its atlas names.
                const std::string atlas = data->Atlas();
                // The atlas is written as archive/sheet. The archive part must be the skeleton's
                // own, and what is left after the slash names the sheet: an atlas "ally_x/body" in
                // the archive ally_x needs the entry body.asset.
                ASSERT_TRUE(atlas.starts_with(archive + "/")) << where;
                const std::string sheet = atlas.substr(archive.size() + 1) + ".asset";
                ASSERT_TRUE(entries.contains(sheet)) << where;
                for (const auto& attachment : data->Attachments())
                    EXPECT_NE(entries.at(sheet).find("name=\"" + attachment.region + "\""), std::string::npos)
                        << where;
                if (dragon)
                    EXPECT_TRUE(data->HasEvent("fire_fx"))
                        << where << ": the fire is lit at a \"fire_fx\" event";
                else
                    EXPECT_TRUE(data->HasEvent("effect"))
                        << where << ": the attack shows its effects at an \"effect\" event";
            } else if (file.ends_with(".anim")) {
                ++states;
                std::shared_ptr<engine::AnimationStates> data;
                ASSERT_NO_THROW(data = engine::AnimationStates::Parse(text, where)) << where;
                const bool effect = archive.starts_with("ability_");
                // An ability's animation needs one state, burst; the other archives' animations
                // need the same four names as a fighter's skeleton.
                for (const char* name : effect ? std::vector<const char*>{"burst"}
                                               : std::vector<const char*>{"idle", "attack", "hurt", "death"})
                    EXPECT_NE(data->Find(name), nullptr) << where << " " << name;
            }
        }
    }
    EXPECT_GT(skeletons, 0);
    EXPECT_GT(states, 0);
}

TEST_F(PackedWorld, FightersLungeTowardsTheOtherSideAndFallWhenTheyDie) {
    // Allies stand on the left and strike to the right; monsters the other way.
    for (const auto& [archive, entries] : archives) {
        const bool ally = archive.starts_with("ally_");
        if (!ally && !archive.starts_with("monster_")) continue;
        // Multiplying by this sign lets one comparison serve both sides: a monster that moves to x
        // = -0.35 gives 0.35, which passes the limit of 0.2, while a lunge the wrong way turns
        // negative and fails.
        const float facing = ally ? 1.0f : -1.0f;
        if (entries.contains("skeleton.skel")) {
            const auto data = engine::SkeletonData::Parse(entries.at("skeleton.skel"), archive);
            engine::AnimationState state(data);
            state.SetAnimation(0, "attack", false);
            state.Update(0.3f);
            // The pose is read as one matrix per bone: element [2] of the first bone as its
            // position, and element [1] as its up axis. The y of that axis is near 1 for an
            // upright figure and falls towards cos 90 = 0 as it tips over, which the death check
            // below relies on.
            EXPECT_GT(state.Pose()[0][2].x * facing, 0.2f) << archive << ": the strike";
            state.SetAnimation(0, "death", false);
            state.Update(0.9f);
            EXPECT_LT(state.Pose()[0][1].y, 0.2f) << archive << ": the fallen figure lies flat";
        } else if (entries.contains("motion.anim")) {
            const auto data = engine::AnimationStates::Parse(entries.at("motion.anim"), archive);
            // Starts false, so an attack with no curve for the X of Body fails just as one that
            // moves too little does.
            bool lunges = false;
            for (const auto& curve : data->Find("attack")->curves) {
                if (curve.path == "Body" && curve.property == engine::AnimationStates::Property::X)
                    lunges = curve.curve.Evaluate(0.3f) * facing > 0.2f;
            }
            EXPECT_TRUE(lunges) << archive;
            EXPECT_EQ(data->Find("attack")->next, "idle") << archive << ": a strike returns to idling";
        }
    }
}

TEST_F(PackedWorld, EveryReferenceInsideAnArchiveFindsItsSpriteOrFile) {
    // In templates, "archive/sheet/sprite" names a sprite of a sheet, "archive/file.ext" a file and
    // "archive/asset" an asset; in data assets, a picture is an entry of the same archive.
    const std::regex reference(R"~("([a-z0-9_]+)/([A-Za-z0-9_.]+)(?:/([A-Za-z0-9_]+))?")~");
    const std::regex picture(R"~(="([A-Za-z0-9_/]+\.png)")~");
    const std::map<std::string, Listed> listed = Manifest();
    int checked = 0;
    for (const auto& [archive, entries] : archives) {
        // The manifest's archive is not listed in the manifest, so at() below would throw for it.
        if (archive == "Linux") continue;
        // An archive may refer to itself and to the dependencies it names directly. What those
        // depend on in turn does not count.
        std::set<std::string> reachable = {archive};
        for (const std::string& dependency : listed.at(archive).dependencies) reachable.insert(dependency);
        for (const auto& [file, text] : entries) {
            const std::string where = archive + "/" + file;
            if (file.ends_with(".asset")) {
                // The iterators point into text and the regex, so both have to stay alive and
                // unchanged for the whole loop, as they do here.
                for (auto match = std::sregex_iterator(text.begin(), text.end(), picture);
                     match != std::sregex_iterator(); ++match) {
                    ++checked;
                    EXPECT_TRUE(entries.contains((*match)[1])) << where << ": " << match->str();
                }
                // Data assets are searched for pictures alone; the reference pattern is meant for
                // templates.
                continue;
            }
            if (!file.ends_with(".xml")) continue;
            pugi::xml_document document;
            EXPECT_TRUE(document.load_string(text.c_str())) << where;
            for (auto match = std::sregex_iterator(text.begin(), text.end(), reference);
                 match != std::sregex_iterator(); ++match) {
                const std::string target = (*match)[1], path = (*match)[2], sprite = (*match)[3];
                if (!archives.contains(target)) continue;  // not a reference (a size, a colour...)
                ++checked;
                EXPECT_TRUE(reachable.contains(target))
                    << where << ": " << match->str() << " reaches outside its archive";
                const Entries& inside = archives.at(target);
                // Three shapes are checked in turn: with a third part it is a sprite in a sheet,
                // with a dot in the second part it is a file by its full name, and otherwise an
                // asset by its stem.
                if (!sprite.empty()) {
                    ASSERT_TRUE(inside.contains(path + ".asset")) << where << ": " << match->str();
                    EXPECT_NE(inside.at(path + ".asset").find("name=\"" + sprite + "\""), std::string::npos)
                        << where;
                } else if (path.find('.') != std::string::npos) {
                    EXPECT_TRUE(inside.contains(path)) << where << ": " << match->str();
                } else {
                    EXPECT_TRUE(AssetType(target, path).has_value()) << where << ": " << match->str();
                }
            }
        }
    }
    // Many matches are expected, so a pattern that stops recognising references fails here instead
    // of checking nothing.
    EXPECT_GT(checked, 400);
}

TEST_F(PackedWorld, EveryDataAssetLoadsThroughTheGamesOwnReader) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    int loaded = 0;
    for (const auto& [archive, entries] : archives) {
        if (archive == "Linux") continue;
        const std::vector<uint8_t> bytes(raw.at(archive).begin(), raw.at(archive).end());
        // Built from the packed bytes and not from the unzipped entries, so the game's classes do
        // their own unpacking as well as their own parsing.
        AssetBundle bundle(engine::Archive::FromBytes(archive, bytes));
        for (const auto& [file, text] : entries) {
            if (!file.ends_with(".asset")) continue;
            // The tutorials' assets build templates of the game's own widgets in its theme as they load; the
            // game's package tests load them (tests/ui: the screen tutorials' and the first battle's
            // archives).
            if (text.starts_with("<TutorialAsset") || text.starts_with("<FTUETutorialAsset")) continue;
            // Assets are asked for by stem, without folder or extension.
            const std::string asset = fs::path(file).stem().string();
            std::shared_ptr<engine::Object> object;
            EXPECT_NO_THROW(object = bundle.LoadAsset(asset)) << archive << "/" << asset;
            EXPECT_TRUE(object) << archive << "/" << asset;
            // The cast gives null for other kinds of asset and also when nothing was loaded, so
            // the body runs just for sheets.
            if (auto* sheet = dynamic_cast<SpritesheetAsset*>(object.get()))
                EXPECT_FALSE(sheet->sprites.empty()) << archive << "/" << asset;
            ++loaded;
        }
    }
    EXPECT_GT(loaded, 200);
}

TEST_F(PackedWorld, BackgroundAndEffectTemplatesLoadWithTheirArchivesPathsResolved) {
    // The archive's sheets, sounds and animations are offered under "<archive>/..." as the asset manager
    // offers them, and the templates are built by the game's own scene loader.
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterAudioTypes(app);
    // Puts an archive's contents into the resource store under the keys that templates write:
    // archive/sheet/sprite for sprites, with the sheet's extension dropped, and archive/file for
    // sounds and animations, with the extension kept.
    auto offer = [&](const std::string& archive) {
        const Entries& entries = archives.at(archive);
        const std::vector<uint8_t> bytes(raw.at(archive).begin(), raw.at(archive).end());
        AssetBundle bundle(engine::Archive::FromBytes(archive, bytes));
        for (const auto& [file, text] : entries) {
            const std::string stem = fs::path(file).stem().string();
            if (file.ends_with(".asset")) {
                // An asset that is not a sheet gives null here and is not offered.
                if (auto sheet = std::dynamic_pointer_cast<SpritesheetAsset>(bundle.LoadAsset(stem))) {
                    for (const auto& sprite : sheet->sprites)
                        app.Resources().AddObject(archive + "/" + stem + "/" + sprite->Name(), sprite);
                }
            } else if (file.ends_with(".wav")) {
                app.Resources().AddObject(archive + "/" + file,
                                          engine::AudioClip::FromWavBytes(
                                              stem, std::vector<unsigned char>(text.begin(), text.end())));
            } else if (file.ends_with(".anim")) {
                app.Resources().AddObject(archive + "/" + file, engine::AnimationStates::Parse(text, file));
            }
        }
    };
    const std::map<std::string, Listed> listed = Manifest();
    int built = 0;
    for (const auto& [archive, entries] : archives) {
        const bool effect = archive.starts_with("ability_");
        if (!effect && !archive.starts_with("dungeon_") && !archive.starts_with("map_")) continue;
        // The archive and its direct dependencies must be in the store before its templates are
        // loaded, because the loader looks names up there. The store lives for the whole loop, so
        // a dependency shared by two archives is offered again under the same names.
        offer(archive);
        for (const std::string& dependency : listed.at(archive).dependencies) offer(dependency);
        for (const auto& [file, text] : entries) {
            if (!file.ends_with(".xml")) continue;
            // Declared outside the try block, so after an exception it is still empty: the count
            // below fails as well and the loop moves on to the next template.
            std::vector<std::shared_ptr<engine::Node>> roots;
            try {
                roots = engine::SceneLoader(app.Resources()).LoadSceneText(text, archive + "/" + file);
            } catch (const std::exception& error) {
                ADD_FAILURE() << archive << "/" << file << ": " << error.what();
            }
            // A template must have exactly one top node.
            EXPECT_EQ(roots.size(), 1u) << archive << "/" << file;
            ++built;
        }
    }
    EXPECT_GT(built, 25);
}

TEST_F(PackedWorld, TheDollsHeadSitsWhereTheHeadshotCameraLooks) {
    // Shown at 0.9 scale, the head's centre is at (-0.1, 1.88) units: (-0.111, 2.089) in the doll's own
    // units.
    for (const std::string gender : {"male", "female", "neutral"}) {
        pugi::xml_document sheet;
        ASSERT_TRUE(sheet.load_string(archives.at("avatar_" + gender).at("body.asset").c_str())) << gender;
        const pugi::xml_node root = sheet.child("SpritesheetAsset");
        const double pixelsPerUnit = root.attribute("pixelsPerUnit").as_double();
        EXPECT_EQ(pixelsPerUnit, 500);
        const pugi::xml_node head = root.find_child_by_attribute("Sprite", "name", "HeadBase");
        ASSERT_TRUE(head) << gender;
        double x, y, w, h, px, py;
        // All four numbers have to be read to reach the width and height; the position in the
        // sheet plays no part in the sums below.
        ASSERT_EQ(std::sscanf(head.attribute("rect").value(), "%lf %lf %lf %lf", &x, &y, &w, &h), 4);
        ASSERT_EQ(std::sscanf(head.attribute("pivot").value(), "%lf %lf", &px, &py), 2);
        // The pivot is a fraction of the sprite's size, so w / 2 - px * w is the distance in
        // pixels from the pivot to the centre. At 500 pixels a unit and 0.9 scale, -0.1 units
        // means the centre lies about 56 pixels to the left of the pivot, and the tolerance of
        // 0.01 is about 5.6 pixels.
        EXPECT_NEAR((w / 2 - px * w) / pixelsPerUnit * 0.9, -0.1, 0.01) << gender;
        // Here 1.88 units are about 1044 pixels, far more than the head's height, so the pivot
        // lies well outside the sprite and py is negative: for a height of 300 it is about -2.98.
        EXPECT_NEAR((h / 2 - py * h) / pixelsPerUnit * 0.9, 1.88, 0.01) << gender;
        // The limit of 0.58 units allows a head of up to about 322 pixels.
        EXPECT_LT(h * 0.9 / pixelsPerUnit, 0.58) << gender << ": the head fits the headshot";
    }
}

}  // namespace
}  // namespace corvel::pack
