// Checks the archives that the build packed for the sample world: that every id of the roster has its
// art, that the manifest and the two roads agree, and that every file inside loads as the game reads it.

#include "Archive.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Skeleton.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <boost/json.hpp>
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

namespace fs = std::filesystem;
namespace json = boost::json;

fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? fs::path{} : fs::path(value);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using Entries = std::map<std::string, std::string>;

/// The packed world, read once: every archive of both roads by name, its entries unzipped.
class PackedWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path package = FromEnvironment("CORVEL_PACKAGE_DIR") / "AssetBundles";
        const fs::path served = FromEnvironment("CORVEL_ARCHIVE_DIR") / "Linux";
        if (!fs::is_directory(package) || !fs::is_directory(served)) return;
        packed = true;
        for (const auto& [folder, road] : {std::pair{package, &shipped}, std::pair{served, &fromServer}}) {
            for (const auto& file : fs::directory_iterator(folder)) {
                const std::string name = file.path().filename().string();
                std::ifstream in(file.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                raw[name] = bytes.str();
                archives[name] = Unzip(raw[name]);
                road->insert(name);
            }
        }
        std::ifstream roster(FromEnvironment("CORVEL_SOURCE_DIR") / "art" / "roster.json");
        std::ostringstream text;
        text << roster.rdbuf();
        world = json::parse(text.str());
    }

    void SetUp() override {
        // The build runs these after packing; run by hand without the folders they are skipped.
        if (std::getenv("CORVEL_PACKAGE_DIR") == nullptr) GTEST_SKIP() << "no packed art named";
        ASSERT_TRUE(packed) << "the packed art is missing: build corvel-art";
    }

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
    static std::string Id(const json::value& entry) {
        return entry.is_string() ? std::string(entry.as_string()) : std::string(entry.at("id").as_string());
    }

    /// The asset's class as the archive's index names it; none when the archive or asset is missing.
    static std::optional<std::string> AssetType(const std::string& archive, const std::string& asset) {
        const auto found = archives.find(archive);
        if (found == archives.end() || !found->second.contains("index.json")) return std::nullopt;
        const json::value index = json::parse(found->second.at("index.json"));
        const json::object& assets = index.at("assets").as_object();
        if (!assets.contains(asset)) return std::nullopt;
        const std::string file(assets.at(asset).at("file").as_string());
        if (!found->second.contains(file)) return "(no file " + file + ")";
        return std::string(assets.at(asset).at("type").as_string());
    }

    static inline bool packed = false;
    static inline std::map<std::string, std::string> raw;
    static inline std::map<std::string, Entries> archives;
    static inline std::set<std::string> shipped, fromServer;
    static inline json::value world;
};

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
    const std::map<std::string, std::string> drawnSlots = {
        {"Head", "EquipmentToggleAsset"},    {"MainHand", "EquipmentToggleAsset"},
        {"OffHand", "EquipmentToggleAsset"}, {"Chest", "EquipmentGeneralAsset"},
        {"Back", "EquipmentGeneralAsset"},   {"Shoulders", "EquipmentShouldersAsset"},
        {"Hands", "EquipmentHandsAsset"},    {"Legs", "EquipmentLegsAsset"},
        {"Feet", "EquipmentFeetAsset"}};
    for (const json::value& item : Family("items")) {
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
        {"raids", "raidability_", "RaidAbilityAsset"},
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
    for (const json::value& raid : Family("raids")) {
        const std::string boss(raid.at("boss").as_string());
        expected.push_back({"raidbossicons_" + boss, boss, "SpriteAsset"});
    }
    const std::string worldId(world.at("world").at("id").as_string());
    expected.push_back({"world_" + worldId, worldId, "WorldAsset"});

    for (const Expected& want : expected) {
        EXPECT_EQ(AssetType(want.archive, want.asset).value_or("(missing)"), want.type)
            << want.archive << " / " << want.asset;
    }
}

TEST_F(PackedWorld, TheManifestNamesEveryArchiveOnceWithTheHashOfItsBytes) {
    ASSERT_TRUE(fromServer.contains("Linux")) << "the manifest always comes from the content server";
    const json::value manifest = json::parse(archives.at("Linux").at("AssetBundleManifest.asset"));
    const json::object& listed = manifest.at("archives").as_object();
    EXPECT_EQ(listed.size() + 1, archives.size()) << "every archive but the manifest is listed";
    EXPECT_FALSE(shipped.empty());
    EXPECT_GT(fromServer.size(), 1u) << "both roads are in use";
    for (const auto& [name, entry] : listed) {
        const std::string archive(name);
        ASSERT_TRUE(archives.contains(archive)) << archive;
        EXPECT_NE(shipped.contains(archive), fromServer.contains(archive))
            << archive << " is on exactly one road";
        const std::vector<uint8_t> bytes(raw.at(archive).begin(), raw.at(archive).end());
        EXPECT_EQ(std::string(entry.at("hash").as_string()), ArchiveHash(bytes)) << archive;
        const json::value index = json::parse(archives.at(archive).at("index.json"));
        EXPECT_EQ(index.at("dependencies"), entry.at("dependencies")) << archive;
        for (const json::value& dependency : entry.at("dependencies").as_array())
            EXPECT_TRUE(listed.contains(dependency.as_string())) << archive << " needs " << dependency;
    }
}

TEST_F(PackedWorld, EverySkeletonAndAnimationLoadsInTheEngineWithTheNamesTheRenderersPlay) {
    int skeletons = 0, states = 0;
    for (const auto& [archive, entries] : archives) {
        for (const auto& [file, text] : entries) {
            const std::string where = archive + "/" + file;
            if (file.ends_with(".skel")) {
                ++skeletons;
                std::shared_ptr<engine::SkeletonData> data;
                ASSERT_NO_THROW(data = engine::SkeletonData::Parse(text, where)) << where;
                for (const char* name : {"idle", "attack", "hurt", "death"})
                    EXPECT_NE(data->FindAnimation(name), nullptr) << where << " " << name;
                EXPECT_TRUE(data->HasEvent("effect"))
                    << where << ": the attack shows its effects at an \"effect\" event";
            } else if (file.ends_with(".anim")) {
                ++states;
                std::shared_ptr<engine::AnimationStates> data;
                ASSERT_NO_THROW(data = engine::AnimationStates::Parse(text, where)) << where;
                const bool effect = archive.starts_with("ability_");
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
        const float facing = ally ? 1.0f : -1.0f;
        if (entries.contains("figure.skel")) {
            const auto data = engine::SkeletonData::Parse(entries.at("figure.skel"), archive);
            engine::AnimationState state(data);
            state.SetAnimation(0, "attack", false);
            state.Update(0.3f);
            EXPECT_GT(state.Pose()[0][2].x * facing, 0.2f) << archive << ": the strike";
            state.SetAnimation(0, "death", false);
            state.Update(0.9f);
            EXPECT_LT(state.Pose()[0][1].y, 0.2f) << archive << ": the fallen figure lies flat";
        } else if (entries.contains("figure.anim")) {
            const auto data = engine::AnimationStates::Parse(entries.at("figure.anim"), archive);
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
    // "archive/sheet/sprite" names a sprite of a sheet; "archive/file.ext" a file; "archive/asset" an asset.
    const std::regex reference(R"~("([a-z0-9_]+)/([A-Za-z0-9_.]+)(?:/([A-Za-z0-9_]+))?")~");
    int checked = 0;
    for (const auto& [archive, entries] : archives) {
        const json::value index = json::parse(entries.at("index.json"));
        std::set<std::string> reachable = {archive};
        for (const json::value& dependency : index.at("dependencies").as_array())
            reachable.insert(std::string(dependency.as_string()));
        for (const auto& [file, text] : entries) {
            if (!file.ends_with(".asset") && !file.ends_with(".xml")) continue;
            if (file.ends_with(".xml")) {
                pugi::xml_document document;
                EXPECT_TRUE(document.load_string(text.c_str())) << archive << "/" << file;
            }
            for (auto match = std::sregex_iterator(text.begin(), text.end(), reference);
                 match != std::sregex_iterator(); ++match) {
                const std::string target = (*match)[1], path = (*match)[2], sprite = (*match)[3];
                const std::string where = archive + "/" + file + ": " + match->str();
                if (!archives.contains(target)) continue;  // not a reference (a size, a colour...)
                ++checked;
                EXPECT_TRUE(reachable.contains(target))
                    << where << " reaches outside its archive and dependencies";
                const Entries& inside = archives.at(target);
                if (!sprite.empty()) {
                    ASSERT_TRUE(inside.contains(path + ".sheet")) << where;
                    EXPECT_NE(inside.at(path + ".sheet").find("\"name\": \"" + sprite + "\""),
                              std::string::npos)
                        << where;
                } else if (path.find('.') != std::string::npos) {
                    EXPECT_TRUE(inside.contains(path)) << where;
                } else {
                    EXPECT_TRUE(AssetType(target, path).has_value()) << where;
                }
            }
        }
    }
    EXPECT_GT(checked, 500);
}

TEST_F(PackedWorld, TheDollsHeadSitsWhereTheHeadshotCameraLooks) {
    // Shown at 0.9 scale, the head's centre is at (-0.1, 1.88) units: (-0.111, 2.089) in the doll's own
    // units.
    for (const std::string gender : {"male", "female", "neutral"}) {
        const json::value sheet = json::parse(archives.at("avatar_" + gender).at("body.sheet"));
        const double pixelsPerUnit = sheet.at("pixelsPerUnit").to_number<double>();
        EXPECT_EQ(pixelsPerUnit, 500);
        bool found = false;
        for (const json::value& sprite : sheet.at("sprites").as_array()) {
            if (sprite.at("name") != "HeadBase") continue;
            found = true;
            const json::array& rect = sprite.at("rect").as_array();
            const json::array& pivot = sprite.at("pivot").as_array();
            const double w = rect[2].to_number<double>(), h = rect[3].to_number<double>();
            const double x = (w / 2 - pivot[0].to_number<double>() * w) / pixelsPerUnit;
            const double y = (h / 2 - pivot[1].to_number<double>() * h) / pixelsPerUnit;
            EXPECT_NEAR(x * 0.9, -0.1, 0.01) << gender;
            EXPECT_NEAR(y * 0.9, 1.88, 0.01) << gender;
            EXPECT_LT(h * 0.9 / pixelsPerUnit, 0.58) << gender << ": the head fits the headshot";
        }
        EXPECT_TRUE(found) << gender;
    }
}

}  // namespace
}  // namespace corvel::pack
