/*
 * Checks the archives that carry the game's art, from the bytes of one zip to the choice of which
 * archives ship. The archive tests put entries into an Archive, turn it into bytes with Zip, and
 * read those back with libzip through Unzip, so the packer's writing is judged by another reader.
 * Archive names are tested as plain strings, and a sprite sheet by holding the rectangles of its
 * description against the pixels of its atlas. The closing tests cover encoding, measuring and
 * cropping an Image. No test leaves state for another.
 */
#include "Archive.h"
#include "Image.h"
#include "WorldParts.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace corvel::pack {
namespace {

/// The entries of a zip held in memory, by name.
std::map<std::string, std::string> Unzip(const std::vector<uint8_t>& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads the vector in place, so it must
    // outlive the zip handle.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    EXPECT_NE(zip, nullptr);
    std::map<std::string, std::string> entries;
    // A zip that does not open gives an empty map, so a caller's at() throws and its test still
    // fails.
    if (zip == nullptr) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        // The size here is the uncompressed one, so a single read takes the whole entry.
        std::string data(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        entries[stat.name] = data;
    }
    // Closing the handle also frees the source, which the handle took over when it opened.
    zip_close(zip);
    return entries;
}

Image Square(Pixel colour, int size) {
    return Image(size, size, colour);
}

TEST(Archive, ZipsTheSameArtToTheSameBytes) {
    // Each call builds a new archive, and only the last byte of the sound differs between calls,
    // so a changed hash can come from nothing else.
    auto make = [](uint8_t byte) {
        Archive archive("ability_fire_bolt");
        archive.AddEntry("fire.wav", {1, 2, byte});
        archive.AddDataAsset("fire_bolt", "<SpriteAsset sprite=\"icon.png\"/>");
        archive.AddPicture("icon", Square({1, 0, 0, 1}, 4));
        return archive.Zip();
    };
    const std::vector<uint8_t> first = make(3);
    EXPECT_EQ(first, make(3)) << "a rebuild of unchanged art must not change its hash";
    EXPECT_NE(ArchiveHash(first), ArchiveHash(make(4)));
    EXPECT_EQ(ArchiveHash(first).size(), 32u);

    const auto entries = Unzip(first);
    EXPECT_EQ(entries.size(), 3u);
    // The length is given because these are raw bytes, not text.
    EXPECT_EQ(entries.at("fire.wav"), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(entries.at("fire_bolt.asset"), "<SpriteAsset sprite=\"icon.png\"/>");
    EXPECT_TRUE(entries.at("icon.png").starts_with("\x89PNG"));
}

TEST(Archive, RefusesTwoEntriesOfOneName) {
    Archive archive("x");
    archive.AddDataAsset("a", "<SpriteAsset/>");
    // The data asset "a" is stored as "a.asset", so the clash is found on the full entry name,
    // whichever call added it.
    EXPECT_THROW(archive.AddText("a.asset", "<SpriteAsset/>"), std::runtime_error);
}

TEST(Archive, ManifestListsEveryArchiveWithItsHashAndDependencies) {
    Archive icons("battleicons"), effect("ability_bite");
    effect.AddDependency("abilitysfx_claw");
    effect.AddDependency("abilitysfx_claw");  // named once however often it is added
    // The archives are listed in the order given, not by name, and each hash is looked up by the
    // archive's name. The dependency is written although no archive of that name is in the list.
    const Archive manifest =
        ManifestArchive("Linux", {&icons, &effect}, {{"battleicons", "aa"}, {"ability_bite", "bb"}});
    EXPECT_EQ(manifest.Name(), "Linux");
    const auto entries = Unzip(manifest.Zip());
    EXPECT_EQ(entries.at("AssetBundleManifest.xml"),
              "<AssetBundleManifest>\n"
              "  <Archive name=\"battleicons\" hash=\"aa\"/>\n"
              "  <Archive name=\"ability_bite\" hash=\"bb\">\n"
              "    <Dependency name=\"abilitysfx_claw\"/>\n"
              "  </Archive>\n"
              "</AssetBundleManifest>\n");
}

TEST(ArchiveNames, AreLowerCaseWordsThatCannotLeaveAFolder) {
    for (const char* good :
         {"battleicons", "monster_ash_wolf", "item_currency_gold", "equipment_iron_helm_female", "a1"})
        EXPECT_TRUE(IsArchiveSafe(good)) << good;
    // Beyond path separators and dots, this refuses capitals, hyphens, and a space or line break
    // at the end, which are easy to miss in a check.
    for (const char* bad : {"", "../x", "a/b", "a\\b", ".", "Ash_Wolf", "wolf ", "x\n", "monster-wolf"})
        EXPECT_FALSE(IsArchiveSafe(bad)) << bad;
    EXPECT_FALSE(IsArchiveSafe(std::string(65, 'a'))) << "too long for a file name on every system";
}

// The kind of archive does not settle the answer: monster_dummy ships while monster_ash_wolf is
// served, and the two towns part in the same way.
TEST(ArchiveNames, ShipTheStartOfTheGameAndServeTheWorldBeyond) {
    for (const char* shipped :
         {"battleicons", "avatar_female", "equipment_iron_helm_male", "item_currency_gold", "monster_dummy",
          "town_town_burdens_rest", "world_map_world"})
        EXPECT_TRUE(ShipsInPackage(shipped)) << shipped;
    for (const char* served :
         {"monster_ash_wolf", "ability_fx_fire", "abilitysfx_fire", "allyheadshot_maelis",
          "dungeon_bg_wolfden", "town_town_tidewatch", "npc_npc_warden_holt", "raid_raid_old_ember"})
        EXPECT_FALSE(ShipsInPackage(served)) << served;
}

TEST(PackSheet, PlacesEverySpriteWhereItsRectangleSaysCountedFromTheBottom) {
    const Pixel red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // Each sprite has its own size and colour, so a swapped or overlapping place shows up as a
    // wrong colour.
    const std::vector<SheetSprite> sprites = {
        {"small", Square(red, 3)}, {"tall", Image(2, 9, green)}, {"wide", Image(7, 4, blue)}};
    const PackedSheet sheet = PackSheet(sprites, 100, "atlas.png", "test");
    EXPECT_TRUE(
        sheet.description.starts_with(R"(<SpritesheetAsset picture="atlas.png" pixelsPerUnit="100">)"));
    // Read each rectangle back from the description and find its own colour at both of its corners.
    for (const auto& [name, colour] :
         {std::pair{"small", red}, std::pair{"tall", green}, std::pair{"wide", blue}}) {
        const std::string key = std::string("<Sprite name=\"") + name + "\" rect=\"";
        const size_t at = sheet.description.find(key);
        ASSERT_NE(at, std::string::npos) << name;
        int x, y, w, h;
        // The numbers are unset until sscanf fills them, so the test stops here unless it reads
        // all four.
        ASSERT_EQ(std::sscanf(sheet.description.c_str() + at + key.size(), "%d %d %d %d", &x, &y, &w, &h), 4);
        // The description counts y up from the bottom, while the atlas counts rows down from the
        // top. In an atlas 16 high, a sprite with y 2 and height 9 starts at row 16 - 2 - 9 = 5.
        const int top = sheet.atlas.Height() - y - h;
        for (const auto& [px, py] : {std::pair{x, top}, std::pair{x + w - 1, top + h - 1}}) {
            const Pixel& p = sheet.atlas.At(px, py);
            EXPECT_EQ(p.r, colour.r) << name;
            EXPECT_EQ(p.g, colour.g) << name;
            EXPECT_EQ(p.b, colour.b) << name;
        }
    }
    EXPECT_THROW(PackSheet({{"a", Square(red, 2)}, {"a", Square(blue, 2)}}, 100, "atlas.png", "test"),
                 std::runtime_error);
}

TEST(Image, EncodesPngThatTheImageLibraryReadsBack) {
    Image picture(5, 3);
    for (int y = 0; y < 3; ++y) {
        // Alternate pixels are half transparent, so the round trip also covers colours scaled by
        // their alpha.
        for (int x = 0; x < 5; ++x)
            picture.At(x, y) = Colour{x / 4.0f, y / 2.0f, 0.5f, (x + y) % 2 ? 1.0f : 0.5f}.Premultiplied();
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "corvel-pack-encode-test.png";
    const std::vector<uint8_t> png = picture.EncodePng();
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before Load reads it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const Image back = Image::Load(file);
    std::filesystem::remove(file);
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_NEAR(back.At(x, y).a, picture.At(x, y).a, 1 / 255.0f) << x << "," << y;
            // Red gets twice the tolerance of alpha: PNG keeps colour unscaled by alpha, so the
            // rounding of both channels reaches the premultiplied value.
            EXPECT_NEAR(back.At(x, y).r, picture.At(x, y).r, 2 / 255.0f) << x << "," << y;
        }
    }
}

TEST(Image, FindsTheOpaquePartAndCropsToIt) {
    Image picture(10, 8);
    picture.At(3, 2) = {1, 1, 1, 1};
    picture.At(6, 5) = {0.5f, 0.5f, 0.5f, 0.5f};
    // Both end pixels count: columns 3 to 6 make a width of 4, and rows 2 to 5 a height of 4. The
    // half-transparent pixel counts as well.
    const Rect bounds = picture.OpaqueBounds();
    EXPECT_EQ(bounds.x, 3);
    EXPECT_EQ(bounds.y, 2);
    EXPECT_EQ(bounds.w, 4);
    EXPECT_EQ(bounds.h, 4);
    const Image part = picture.Cropped(bounds);
    EXPECT_EQ(part.At(0, 0).a, 1);
    // The pixel at (6, 5) moves to (6 - 3, 5 - 2).
    EXPECT_EQ(part.At(3, 3).a, 0.5f);
    EXPECT_EQ(Image(4, 4).OpaqueBounds().w, 0) << "an empty picture covers nothing";
    // The picture is 10 wide, so only columns 8 and 9 are left to take.
    EXPECT_EQ(picture.Cropped({8, 6, 10, 10}).Width(), 2) << "a crop stops at the picture's edge";
}

}  // namespace
}  // namespace corvel::pack
