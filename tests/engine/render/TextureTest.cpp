/*
 * Checks textures built from raw bytes and PNG files, then the materials, sprites and meshes made
 * from them. A texture decoded from a file holds no pixels until something reads them; it can let
 * them go and decode them again, whereas pixels made at run time have no second source. TwoRows()
 * supplies a small known picture and PngOf() turns a texture into file bytes, so the decoding
 * tests can compare a picture with its origin. The order of calls matters in these tests, because
 * reading pixels changes what HoldsPixels() answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/Texture.h"

namespace corvel::engine {
namespace {

/// Two rows: the bottom one red, the top one translucent blue.
std::shared_ptr<Texture> TwoRows() {
    // The bytes begin with the top row while PixelAt() counts from the bottom, so the last eight
    // bytes, the red ones, are the row at y = 0.
    return Texture::FromPixels(2, 2, {0, 0, 255, 128, 0, 0, 255, 128, 255, 0, 0, 255, 255, 0, 0, 255},
                               "rows");
}

/// The PNG file of a texture's pixels.
std::vector<std::uint8_t> PngOf(const Texture& texture) {
    // Each call writes, reads and removes this one path before it returns, so the next call starts
    // afresh and the caller keeps nothing but the bytes.
    const auto path = std::filesystem::temp_directory_path() / "corvel-texture-bytes.png";
    texture.SavePng(path);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return bytes;
}

TEST(Texture, CountsPixelsFromTheBottomLeft) {
    auto texture = TwoRows();
    EXPECT_EQ(texture->PixelAt(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_NEAR(texture->PixelAt(1, 1).a, 128 / 255.0f, 1e-6f);
    // Columns run from 0 to 1 here, so x = 2 is the first one outside.
    EXPECT_THROW(texture->PixelAt(2, 0), std::out_of_range);
}

TEST(Texture, RefusesSizesAndBytesThatDoNotMatch) {
    // Two by two pixels of four bytes need 16 bytes, so 15 are one short.
    EXPECT_THROW(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(15)), TextureError);
    EXPECT_THROW(Texture::FromPixels(0, 2, {}), TextureError);
    EXPECT_THROW(Texture::CreateRenderTarget(Texture::MAX_SIDE + 1, 1), TextureError);
    auto texture = TwoRows();
    // The eight bytes are right for a block of 2 x 1, so only its place is wrong: two pixels from
    // x = 1 end at 3 in a texture 2 wide.
    EXPECT_THROW(texture->WriteBlock(1, 1, 2, 1, std::vector<std::uint8_t>(8)), std::out_of_range);
}

TEST(Texture, APackedCopyKeepsAFileOfItsPixelsAndDecodesThemWhenRead) {
    auto source = TwoRows();
    source->SetFiltering(Texture::Filter::Nearest);
    const auto packed = source->Packed("portrait");
    EXPECT_EQ(packed->Name(), "portrait");
    EXPECT_EQ(packed->Filtering(), Texture::Filter::Nearest);
    // This has to be asked before Pixels() is called, which decodes the packed file and would
    // change the answer.
    EXPECT_FALSE(packed->HoldsPixels());
    EXPECT_TRUE(std::ranges::equal(packed->Pixels(), source->Pixels()));
    EXPECT_TRUE(packed->ReleasePixels()) << "made again from its file whenever read";
    EXPECT_TRUE(std::ranges::equal(packed->Pixels(), source->Pixels()));
}

TEST(Texture, SavesAndLoadsPng) {
    const auto path = std::filesystem::temp_directory_path() / "corvel-texture-test.png";
    TwoRows()->SavePng(path);
    auto loaded = Texture::LoadPng(path);
    // The file goes before the pixels are read below, so the loaded texture must not need the path
    // any more by then.
    std::filesystem::remove(path);
    EXPECT_EQ(loaded->Width(), 2);
    EXPECT_EQ(loaded->Name(), "corvel-texture-test.png");
    const auto expected = TwoRows();
    EXPECT_TRUE(std::ranges::equal(loaded->Pixels(), expected->Pixels()));
}

// Each case is decoded twice from the same bytes, once into the texture's own pixels and once
// straight into a caller's buffer, and both must give the same RGBA rows, top row first. The kind
// serves as the picture's name and as the message of a failed check.
TEST(Texture, DecodesEveryKindOfPngToRgba) {
    const struct {
        const char* kind;
        int width, height;
        std::vector<std::uint8_t> file, rgba;
    } cases[] = {
        {"a palette with a partly transparent entry",
         2,
         1,
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
          0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3,
          0xfc, 0x8f, 0xb8, 0x00, 0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0x0a, 0x14, 0x1e, 0x28,
          0x32, 0x3c, 0xd5, 0x1b, 0xb4, 0xe9, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0x00,
          0x80, 0x9b, 0x2b, 0x4e, 0x18, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7,
          0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0x27, 0x02, 0x91, 0xee, 0x00, 0x00,
          0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82},
         {10, 20, 30, 0, 40, 50, 60, 128}},
        {"grey with a transparent grey",
         2,
         1,
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
          0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00,
          0x00, 0xd1, 0x49, 0x20, 0x56, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0x00,
          0x07, 0xe8, 0xf7, 0x58, 0x9b, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x08,
          0xd7, 0x63, 0x60, 0x3f, 0x01, 0x00, 0x00, 0xd9, 0x00, 0xd0, 0x4f, 0xde, 0x8c, 0x98,
          0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82},
         {7, 7, 7, 0, 200, 200, 200, 255}},
        {"16-bit grey and alpha, of which the high bytes count",
         1,
         1,
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
          0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x04, 0x00, 0x00,
          0x00, 0xe5, 0x8c, 0xd0, 0x41, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x08,
          0xd7, 0x63, 0x10, 0x32, 0x59, 0x7d, 0x16, 0x00, 0x03, 0x0c, 0x01, 0xbf, 0x95, 0xbc,
          0xa9, 0x27, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82},
         {0x12, 0x12, 0x12, 0xab}},
        {"one bit of grey a pixel",
         3,
         1,
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
          0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00,
          0x00, 0x33, 0x9b, 0x29, 0x19, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x08,
          0xd7, 0x63, 0x58, 0x00, 0x00, 0x00, 0xa2, 0x00, 0xa1, 0x76, 0x03, 0xa9, 0x8e, 0x00,
          0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82},
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"interlaced colour",
         3,
         3,
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
          0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x01, 0xae,
          0x4d, 0x12, 0x7e, 0x00, 0x00, 0x00, 0x20, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x05, 0xc1,
          0x41, 0x01, 0x00, 0x30, 0x10, 0x02, 0x20, 0x6e, 0x1f, 0x8b, 0x1a, 0xd6, 0x58, 0x03, 0xc4,
          0xe4, 0x2c, 0x43, 0xe5, 0x99, 0xd3, 0x94, 0xf2, 0x01, 0x52, 0x04, 0x04, 0xd8, 0xb1, 0x42,
          0x49, 0x1c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82},
         {0, 0,   7,   255, 100, 0,   7, 255, 200, 0,   7,   255, 0, 100, 7,   255, 100, 100,
          7, 255, 200, 100, 7,   255, 0, 200, 7,   255, 100, 200, 7, 255, 200, 200, 7,   255}},
    };
    for (const auto& each : cases) {
        auto picture = Texture::DecodePng(each.file, each.kind);
        EXPECT_EQ(picture->Width(), each.width) << each.kind;
        EXPECT_EQ(picture->Height(), each.height) << each.kind;
        EXPECT_TRUE(std::ranges::equal(picture->Pixels(), each.rgba)) << each.kind;
        // Row by row, as a device that keeps a picture shrunk or in part has it decoded.
        std::vector<std::uint8_t> rows(each.rgba.size());
        // A fresh texture is decoded here because the one above already holds its pixels. The area
        // is the whole picture and the target has the same size, so nothing is shrunk and the
        // bytes must match exactly: a 3 x 3 picture gives rows of 12 bytes, 36 in all.
        Texture::DecodePng(each.file, each.kind)
            ->WriteShrunk({0, 0, each.width, each.height}, each.width, each.height, rows.data(),
                          std::size_t(each.width) * 4);
        EXPECT_EQ(rows, each.rgba) << each.kind << ", row by row";
    }
}

TEST(Texture, RefusesPicturesThatAreNotPngOrTooLargeBeforeDecoding) {
    // These bytes lack the PNG signature, so DecodePng() throws at once and not at the first
    // reading of pixels.
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_THROW(Texture::DecodePng(text, "hello"), TextureError);
    // A valid signature and header claiming 100000 x 1 pixels.
    std::vector<std::uint8_t> huge{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    1,    0x86, 0xa0, 0, 0, 0, 1};
    // A try block is used because the message is compared as well as the type. The bytes end right
    // after the claimed height, so the size must be refused from the header alone, before any
    // pixel data is looked for.
    try {
        Texture::DecodePng(huge, "huge");
        FAIL() << "decoded a picture over the size limit";
    } catch (const TextureError& error) {
        EXPECT_STREQ(error.what(), "'huge' is 100000x1 pixels; at most 8192 a side is taken");
    }
    EXPECT_THROW(Texture::LoadPng("/nonexistent/picture.png"), TextureError);
}

// Follows one picture through its states: undecoded, decoded, let go, decoded again and finally
// changed. ReleasePixels() answers true only while the pixels can be made again from the file, so
// a write turns the answer to false.
TEST(Texture, DecodesAPictureWhenFirstReadAndAgainAfterLettingItsPixelsGo) {
    const auto expected = TwoRows();
    auto picture = Texture::DecodePng(PngOf(*expected), "rows.png");
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_FALSE(picture->HoldsPixels()) << "nothing is decoded before it is needed";
    EXPECT_TRUE(std::ranges::equal(picture->Pixels(), expected->Pixels()));
    EXPECT_TRUE(picture->ReleasePixels());
    EXPECT_FALSE(picture->HoldsPixels());
    EXPECT_EQ(picture->PixelAt(1, 1), expected->PixelAt(1, 1)) << "decoded again";
    EXPECT_FALSE(expected->ReleasePixels()) << "pixels made at run time exist nowhere else";
    EXPECT_TRUE(expected->HoldsPixels());

    // The copy is taken before the write below, so it can show that the two do not share later
    // changes.
    const auto copy = picture->Copy("copy");
    EXPECT_TRUE(std::ranges::equal(copy->Pixels(), expected->Pixels()));

    // WriteBlock() counts rows from the top and PixelAt() from the bottom, so the block at (0, 0)
    // is read back at (0, 1) in this picture of two rows.
    picture->WriteBlock(0, 0, 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    EXPECT_FALSE(picture->ReleasePixels()) << "changed pixels are no longer the file's";
    EXPECT_EQ(picture->PixelAt(0, 1), (Color{1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f}));
    EXPECT_EQ(copy->PixelAt(0, 1), expected->PixelAt(0, 1)) << "the copy keeps the file's pixels";
}

TEST(Texture, MakesAVariantOfADecodedPictureAgainFromTheFile) {
    auto picture = Texture::DecodePng(PngOf(*TwoRows()), "rows.png");
    auto grey = picture->Greyscale();
    EXPECT_FALSE(picture->HoldsPixels()) << "a variant does not keep its source decoded";
    // The bytes are copied out because the view that Pixels() returns would not outlive
    // ReleasePixels().
    const auto first = std::vector<std::uint8_t>(grey->Pixels().begin(), grey->Pixels().end());
    EXPECT_TRUE(grey->ReleasePixels());
    // The test gives up its own pointer to the source, so the variant has to be made again from
    // what it kept itself.
    picture.reset();
    EXPECT_TRUE(std::ranges::equal(grey->Pixels(), first)) << "made again without its source";
    // Pure red becomes 0.299 of full brightness; in bytes that is 76.2, so the stored value can
    // differ by up to one step of 1/255.
    EXPECT_NEAR(grey->PixelAt(0, 0).r, 0.299f, 1.0f / 255);
}

// The reader counts its calls, which shows when a picture goes back to its file. Pixels() makes
// the first read, WritePixels() after the release the second, and the failing WritePixels() the
// third; PixelAt() after that answers transparent without a fourth.
TEST(Texture, ReadsThePictureFileAgainEachTimeItDecodesAndSaysWhenItCannot) {
    const auto expected = TwoRows();
    const auto file = PngOf(*expected);
    int reads = 0;
    bool gone = false;
    auto picture = Texture::DecodePng(
        file,
        [&] {
            // Counted before the throw, so that a failed reading shows in the total too.
            ++reads;
            if (gone) throw std::runtime_error("the archive is damaged");
            return file;
        },
        "rows.png");
    EXPECT_EQ(reads, 0) << "the bytes given are enough for its size";
    EXPECT_TRUE(std::ranges::equal(picture->Pixels(), expected->Pixels()));
    ASSERT_TRUE(picture->ReleasePixels());
    std::vector<std::uint8_t> rows(2 * 2 * 4 * 2);  // A pitch of twice the width.
    // A row is 8 bytes and the pitch 16, so the second row starts at byte 16. The decoded pixels
    // are not kept by the texture, which is why the same call below has to read the file again.
    picture->WritePixels(rows.data(), 16);
    EXPECT_EQ(reads, 2);
    const auto pixels = expected->Pixels();
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + 8, pixels.begin())) << "the top row";
    EXPECT_TRUE(std::equal(rows.begin() + 16, rows.begin() + 24, pixels.begin() + 8)) << "a pitch further";

    gone = true;
    EXPECT_THROW(picture->WritePixels(rows.data(), 16), TextureError);
    EXPECT_EQ(picture->PixelAt(1, 1), (Color{0, 0, 0, 0}));
    EXPECT_EQ(reads, 3) << "a failed reading is not tried again";
}

TEST(Texture, ReadsADamagedPictureAsTransparentAfterSayingSoOnce) {
    auto bytes = PngOf(*Texture::Solid(16, 16, {1, 0, 0, 1}));
    bytes.resize(bytes.size() - 20);  // Cut off inside its pixel data.
    // The signature and the header chunk take the first 33 bytes and stay whole, so DecodePng()
    // still learns the size and accepts the picture. The damage comes to light when the pixels are
    // first needed.
    std::fill(bytes.begin() + 40, bytes.end(), std::uint8_t{0x5a});
    auto picture = Texture::DecodePng(bytes, "cut.png");
    // The first reading throws; the ones after it find transparent pixels and do not throw again,
    // so this check must come before PixelAt().
    EXPECT_THROW(picture->Pixels(), TextureError);
    EXPECT_EQ(picture->PixelAt(3, 3), (Color{0, 0, 0, 0}));
    EXPECT_FALSE(picture->ReleasePixels());
}

TEST(Texture, TakesThePixelsOfAFileDecodedAheadAndLeavesWhatFailedThereToItsOwnDecoding) {
    Application app(Application::Options{{}, 1, true});
    const auto folder = std::filesystem::temp_directory_path();
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its path is returned.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    };
    const auto rows = TwoRows();
    const auto green = Texture::Solid(2, 2, {0, 1, 0, 1});

    // The file changes after it was decoded ahead, so that the pixels show where they came from.
    const auto read = write("corvel-ahead-read.png", PngOf(*rows));
    const auto written = write("corvel-ahead-written.png", PngOf(*rows));
    // Two files are used because what was decoded ahead is consumed in two ways below, through
    // Pixels() and through WritePixels(). Both are overwritten with green right after these calls,
    // so red and blue pixels can come only from the earlier bytes.
    Texture::DecodeAhead(read);
    Texture::DecodeAhead(written);
    write("corvel-ahead-read.png", PngOf(*green));
    write("corvel-ahead-written.png", PngOf(*green));
    const auto picture = Texture::LoadPng(read);
    EXPECT_TRUE(std::ranges::equal(picture->Pixels(), rows->Pixels()));
    // Letting the pixels go also ends the use of what was decoded ahead: the next reading decodes
    // the bytes LoadPng() found, which were green by then.
    ASSERT_TRUE(picture->ReleasePixels());
    EXPECT_TRUE(std::ranges::equal(picture->Pixels(), green->Pixels())) << "decoded again from its own file";
    std::vector<std::uint8_t> into(2 * 2 * 4);
    // With a pitch of 8, the length of a row of two pixels, the rows lie without gaps and the
    // buffer can be compared with Pixels() as a whole.
    Texture::LoadPng(written)->WritePixels(into.data(), 8);
    EXPECT_TRUE(std::ranges::equal(into, rows->Pixels())) << "written from what was decoded ahead";

    auto cut = PngOf(*Texture::Solid(16, 16, {1, 0, 0, 1}));
    cut.resize(cut.size() - 20);
    std::fill(cut.begin() + 40, cut.end(), std::uint8_t{0x5a});
    const auto damaged = write("corvel-ahead-damaged.png", cut);
    Texture::DecodeAhead(damaged);
    const auto broken = Texture::LoadPng(damaged);
    EXPECT_THROW(broken->Pixels(), TextureError) << "the damage is reported as without decoding ahead";
    EXPECT_EQ(broken->PixelAt(3, 3), (Color{0, 0, 0, 0}));

    // Decoding ahead stays silent about a missing file; the error is raised by LoadPng(), where a
    // caller can deal with it.
    EXPECT_NO_THROW(Texture::DecodeAhead(folder / "corvel-ahead-missing.png"));
    EXPECT_THROW(Texture::LoadPng(folder / "corvel-ahead-missing.png"), TextureError);
    for (const auto& file : {read, written, damaged}) std::filesystem::remove(file);
}

// Variant() takes a grey amount and a gamma. Amount 0 with gamma 1 changes nothing, so the texture
// itself comes back, and so it does for NaN. Other variants are kept, so asking twice gives the
// same pointer until the pixels change.
TEST(Texture, KeepsGreyAndGammaVariantsAndRenewsThemWhenThePixelsChange) {
    auto texture = TwoRows();
    EXPECT_EQ(texture->Variant(0, 1), texture);
    EXPECT_EQ(texture->Variant(std::nanf(""), std::nanf("")), texture);
    auto grey = texture->Greyscale();
    EXPECT_NE(grey, texture);
    EXPECT_EQ(texture->Greyscale(), grey) << "kept for reuse";
    const float red = 0.299f;
    EXPECT_NEAR(grey->PixelAt(0, 0).r, red, 1.0f / 255);
    EXPECT_NEAR(grey->PixelAt(0, 0).g, red, 1.0f / 255);
    EXPECT_EQ(grey->PixelAt(0, 0).a, 1);

    auto half = texture->Variant(0.5f, 1);
    // Halfway between red and its grey: (1 + 0.299) / 2 is about 0.65.
    EXPECT_NEAR(half->PixelAt(0, 0).r, (1 + red) / 2, 1.0f / 255);

    auto opaque = texture->Variant(0, 0);
    EXPECT_EQ(opaque->PixelAt(1, 1).a, 1) << "gamma 0 makes every pixel opaque";
    // Gamma is an exponent on alpha: 128 / 255 is about 0.502, and its square about 0.252.
    EXPECT_NEAR(texture->Variant(0, 2)->PixelAt(1, 1).a, std::pow(128 / 255.0f, 2.0f), 1.0f / 255);

    texture->SetPixels(std::vector<std::uint8_t>(16, 255));
    // The old variant is still held by this test, so its address cannot have been reused and a
    // different pointer proves a new texture.
    EXPECT_NE(texture->Greyscale(), grey);
    EXPECT_EQ(texture->Greyscale()->PixelAt(0, 0), (Color{1, 1, 1, 1}));
}

// A copy shares the main texture but has its own floats, so changing it leaves the original at 0.
// A name the material does not know throws in SetFloat(), and HasFloat() can be asked first.
TEST(Material, SetsItsFloatPropertiesByNameAndItsCopiesAreItsOwn) {
    auto shared = Material::Create(TwoRows(), {1, 1, 1, 1}, "portrait");
    auto own = shared->Copy();
    own->SetFloat(Material::GREYSCALE_AMOUNT, 1);
    own->SetFloat("_Gamma", 0.25f);
    EXPECT_EQ(shared->GetFloat("_GrayscaleAmount"), 0);
    EXPECT_EQ(own->GreyscaleAmount(), 1);
    EXPECT_EQ(own->Gamma(), 0.25f);
    EXPECT_EQ(own->MainTexture(), shared->MainTexture());
    EXPECT_THROW(own->SetFloat("_Glow", 1), std::invalid_argument);
    EXPECT_FALSE(own->HasFloat("_Glow"));

    EXPECT_EQ(shared->DrawTexture(), shared->MainTexture());
    // Comparing pointers works because Variant() returns the texture it kept for the same amount
    // and gamma.
    EXPECT_EQ(own->DrawTexture(), shared->MainTexture()->Variant(1, 0.25f));
    EXPECT_EQ(Material().DrawTexture(), nullptr);
}

// A rectangle is given by its lower and upper corners, in pixels. The refused cases are an area
// one pixel too wide, one whose right edge lies left of its left edge, zero pixels per unit,
// borders of 40 + 30 = 70 pixels in a width of 64, no texture, and padding of 20 + 20 in a height
// of 32.
TEST(Sprite, RefusesAreasOutsideItsTextureAndBordersThatDoNotFit) {
    auto texture = Texture::Solid(64, 32, {});
    EXPECT_THROW(Sprite::Create(texture, {{0, 0}, {65, 32}}), std::invalid_argument);
    EXPECT_THROW(Sprite::Create(texture, {{10, 0}, {5, 32}}), std::invalid_argument);
    EXPECT_THROW(Sprite::Create(texture, {{0, 0}, {64, 32}}, {0.5f, 0.5f}, 0), std::invalid_argument);
    EXPECT_THROW(Sprite::Create(texture, {{0, 0}, {64, 32}}, {0.5f, 0.5f}, 100, {40, 0, 30, 0}),
                 std::invalid_argument);
    EXPECT_THROW(Sprite::Create(nullptr, {{0, 0}, {1, 1}}), std::invalid_argument);
    auto sprite = Sprite::Create(texture, {{0, 0}, {64, 32}});
    EXPECT_THROW(sprite->SetPadding({0, 20, 0, 20}), std::invalid_argument);
    sprite->SetPadding({2, 2, 2, 2});
    EXPECT_EQ(sprite->Padding().left, 2);
}

// The area is 128 x 64 pixels, at 500 a unit 0.256 x 0.128. The pivot in the middle of the bottom
// edge puts x from -0.128 to 0.128 and y from 0 up. The UVs divide by the whole texture: 64 / 256
// = 0.25, 192 / 256 = 0.75 and 64 / 128 = 0.5.
TEST(Sprite, MeasuresInUnitsAroundItsPivot) {
    auto sprite = Sprite::Create(Texture::Solid(256, 128, {}), {{64, 0}, {192, 64}}, {0.5f, 0}, 500);
    EXPECT_EQ(sprite->Size(), glm::vec2(0.256f, 0.128f));
    EXPECT_EQ(sprite->LocalBounds(), (Rect{{-0.128f, 0}, {0.128f, 0.128f}}));
    EXPECT_EQ(sprite->OuterUv(), (Rect{{0.25f, 0}, {0.75f, 0.5f}}));
}

TEST(SpriteMesh, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
    auto sprite =
        Sprite::Create(Texture::Solid(32, 32, {}), {{0, 0}, {32, 32}}, {0.5f, 0.5f}, 100, {8, 8, 8, 8});
    DrawList list;
    SpriteMesh::Sliced(list, {}, *sprite, {{0, 0}, {200, 100}}, {}, 2);
    list.Finish();
    // Three columns by three rows make nine cells of two triangles each.
    ASSERT_EQ(list.TriangleCount(), 18u);
    const auto& corner = list.SortedVertices();
    EXPECT_EQ(corner[0].position, glm::vec2(0, 0));
    EXPECT_EQ(corner[2].position, glm::vec2(16, 16)) << "an 8 pixel border at 2 units a pixel";
    EXPECT_EQ(corner[2].uv, glm::vec2(0.25f, 0.25f));

    DrawList small;
    // Two borders of 16 need 32 units but the width is 20, so each shrinks to 10 and the middle
    // column vanishes. The height of 100 has room, so the borders there stay 16. Two columns by
    // three rows leave six cells, 12 triangles.
    SpriteMesh::Sliced(small, {}, *sprite, {{0, 0}, {20, 100}}, {}, 2, false);
    small.Finish();
    EXPECT_EQ(small.TriangleCount(), 12u) << "no centre and no middle column";
    EXPECT_EQ(small.SortedVertices()[2].position, glm::vec2(10, 16));
}

TEST(SpriteMesh, FillsFromTheLeftAndDrawsNothingForZeroOrNaN) {
    auto sprite = Sprite::Whole(Texture::Solid(10, 10, {}));
    const struct {
        float amount;
        // The amounts cover a part, more than the whole, nothing and NaN: 0.25 of 100 units ends
        // at 25, while 1.56 is held to the full width of 100.
        std::size_t triangles;
        float right;
    } cases[] = {{0.25f, 2, 25}, {1.56f, 2, 100}, {0, 0, 0}, {std::nanf(""), 0, 0}};
    for (const auto& [amount, triangles, right] : cases) {
        DrawList list;
        SpriteMesh::FilledHorizontally(list, {}, *sprite, {{0, 0}, {100, 10}}, {}, amount);
        list.Finish();
        ASSERT_EQ(list.TriangleCount(), triangles) << "amount " << amount;
        // An empty list has no vertex 2 to look at.
        if (triangles) {
            EXPECT_EQ(list.SortedVertices()[2].position.x, right) << "amount " << amount;
            EXPECT_EQ(list.SortedVertices()[2].uv.x, right / 100) << "amount " << amount;
        }
    }
}

}  // namespace
}  // namespace corvel::engine
