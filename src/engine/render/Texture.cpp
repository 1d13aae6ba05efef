/*
 * Keeps a picture as RGBA bytes, top row first, or as functions that make those bytes when they
 * are needed. Decoding a PNG checks only its header at first; HoldPixels later takes pixels
 * decoded ahead or runs the remake, while WritePixels and WriteShrunk can decode straight into the
 * caller's rows. Replacing or editing the pixels drops the functions, so that an old picture
 * cannot return. Changes to the picture raise the revision, by which Variant tells that a kept
 * variant is stale.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/Application.h"

namespace corvel::engine {
namespace {

// Effect amounts are rounded to this many steps per unit, so that nearly equal amounts share one
// variant.
constexpr int VARIANT_STEPS = 64;
// The limit for each source texture; beyond it the variant asked for longest ago is let go.
constexpr std::size_t KEPT_VARIANTS = 8;

std::uint8_t ToByte(float value) {
    if (!(value > 0)) return 0;  // NaN too.
    // Rounds to the nearest byte: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
}

/// A PNG held in memory, as libpng reads it.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    // Never passes the end of bytes, so the remainder computed in ReadPngBytes cannot wrap.
    std::size_t at = 0;
};

/// What went wrong inside libpng, kept until its call has unwound.
struct PngFailure {
    // A plain array, because a jump out of libpng runs no destructors.
    char message[160] = "";
};

void ReadPngBytes(png_structp png, png_bytep into, png_size_t count) {
    auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding count to the position, which could overflow.
    // png_error does not return, so the copy below runs only when the bytes are there.
    if (count > source.bytes.size() - source.at) png_error(png, "the picture ends early");
    std::memcpy(into, source.bytes.data() + source.at, count);
    source.at += count;
}

// libpng requires that its error handler never returns. The text is copied into the caller's
// failure first, then the jump lands at the setjmp of the decoding function.
[[noreturn]] void StopOnPngError(png_structp png, png_const_charp message) {
    auto& failure = *static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure.message, sizeof failure.message, "%s", message);
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

/// Widens whatever the picture holds to RGBA rows: palettes and grey widen to colour, a transparent colour
/// or palette entry becomes alpha, 16-bit channels keep their high byte and a picture without alpha is
/// opaque. Called inside the caller's jump buffer; stops through it when the picture is not the size that
/// was asked. Returns the number of passes that an interlaced picture is read in.
int SetUpRgbaRows(png_structp png, png_infop info, int width, int height) {
    png_read_info(png, info);
    // The caller sized its rows from the header it read itself, so another size here would write
    // past them.
    if (png_get_image_width(png, info) != png_uint_32(width) ||
        png_get_image_height(png, info) != png_uint_32(height))
        png_error(png, "its size is not the one its header gave");
    const int type = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency stored apart from the pixels becomes alpha before the filler is asked for; the
    // filler only reaches pictures that still have no alpha.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Has to precede png_read_update_info, which fixes the row layout. The result is 1 for a plain
    // picture and 7 for an interlaced one.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The last guard before rows are written: after all the widening, a row must be exactly four
    // bytes a pixel.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        png_error(png, "its rows do not widen to RGBA");
    return passes;
}

/// Decodes straight into rows of RGBA pixels, top row first, each pitch bytes after the last. Only plain
/// data crosses libpng's jumps: false, with the reason in the failure, when the picture is damaged or not
/// the size that was asked.
bool DecodePngInto(std::span<const std::uint8_t> bytes, int width, int height, std::uint8_t* rows,
                   std::size_t pitch, PngFailure& failure) {
    // The failure goes in as libpng's error pointer, where StopOnPngError finds it.
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, StopOnPngError, IgnorePngWarning);
    if (!png) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes};
    // This block is entered either directly, when the info could not be made, or by a jump from
    // any libpng error below. In the first case no message was written, so the one for memory is
    // filled in. What libpng allocated is released on both ways.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!failure.message[0]) std::snprintf(failure.message, sizeof failure.message, "out of memory");
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadPngBytes);
    // Row by row into the pixels themselves, pass by pass when interlaced: no copy of the picture is made.
    const int passes = SetUpRgbaRows(png, info, width, height);
    // An interlaced picture visits the same rows in each pass, as every pass adds pixels to what
    // the earlier ones left there.
    for (int pass = 0; pass < passes; ++pass)
        for (int row = 0; row < height; ++row) png_read_row(png, rows + std::size_t(row) * pitch, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

/// Whether the PNG's header says that it is interlaced; its header was checked.
bool Interlaced(std::span<const std::uint8_t> bytes) {
    // The signature, chunk length and chunk type take 16 bytes, width and height 8 more, and four
    // single-byte fields follow, which puts the interlace method at 28. A file too short to have
    // it counts as not interlaced and is left for the decoder to refuse.
    return bytes.size() > 28 && bytes[28] != 0;
}

/// Decodes a picture that is not interlaced row by row into the shrinker, through one row of its own, and
/// stops once the shrinker has its last row. Fails as DecodePngInto does.
bool DecodePngRowsInto(std::span<const std::uint8_t> bytes, int width, int height, PictureShrinker& shrinker,
                       std::uint8_t* row, PngFailure& failure) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, StopOnPngError, IgnorePngWarning);
    if (!png) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes};
    // Works as in DecodePngInto: a missing info or any later libpng error ends here.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!failure.message[0]) std::snprintf(failure.message, sizeof failure.message, "out of memory");
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadPngBytes);
    // With several passes a row would reach the shrinker before all its pixels were known.
    if (SetUpRgbaRows(png, info, width, height) != 1) png_error(png, "it is interlaced");
    // When the area ends above the bottom of the picture, the rows under it are not decoded at
    // all.
    for (int at = 0; at < height && !shrinker.Done(); ++at) {
        png_read_row(png, row, nullptr);
        shrinker.Add(row);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

/// Decodes the picture's texels of the area into rows at the shrinker's size. An interlaced picture is
/// decoded whole first, as its rows come in passes.
void DecodePngShrunk(std::span<const std::uint8_t> file, const std::string& name, int width, int height,
                     PictureShrinker& shrinker) {
    PngFailure failure;
    bool decoded = false;
    if (Interlaced(file)) {
        // Holds the whole picture, since no row is sure to be complete until the last pass.
        std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
        decoded = DecodePngInto(file, width, height, pixels.data(), std::size_t(width) * 4, failure);
        // After a failed decode the loop does not start, so half-made rows never reach the
        // shrinker.
        for (std::size_t at = 0; decoded && at < pixels.size(); at += std::size_t(width) * 4)
            shrinker.Add(&pixels[at]);
    } else {
        // The row belongs to this function and not to the one with the jump buffer, so a jump
        // cannot skip its destructor and leak it.
        std::vector<std::uint8_t> row(std::size_t(width) * 4);
        decoded = DecodePngRowsInto(file, width, height, shrinker, row.data(), failure);
    }
    if (!decoded) throw TextureError(fmt::format("cannot decode '{}': {}", name, failure.message));
}

void DecodePngOrThrow(std::span<const std::uint8_t> file, const std::string& name, int width, int height,
                      std::uint8_t* rows, std::size_t pitch) {
    // The exception is thrown only after DecodePngInto has returned and released libpng's
    // structures, so it never crosses libpng's own calls.
    PngFailure failure;
    if (!DecodePngInto(file, width, height, rows, pitch, failure))
        throw TextureError(fmt::format("cannot decode '{}': {}", name, failure.message));
}

/// Reads the size from a PNG's header, so that a hostile file cannot make the decoder allocate a huge image.
std::pair<int, int> CheckPngHeader(std::span<const std::uint8_t> bytes, const std::string& name) {
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 each) and the width and
    // height (4 each), so the reads at 16 and 20 below stay inside.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        throw TextureError(fmt::format("'{}' is not a PNG picture", name));
    }
    // PNG numbers are big-endian: the bytes 0, 0, 1, 0 make 256.
    auto big = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    const auto width = big(16);
    const auto height = big(20);
    // Checked while still unsigned, so that a value above the range of int is refused and does not
    // turn negative in the cast below.
    if (width == 0 || height == 0 || width > std::uint32_t(Texture::MAX_SIDE) ||
        height > std::uint32_t(Texture::MAX_SIDE)) {
        throw TextureError(fmt::format("'{}' is {}x{} pixels; at most {} a side is taken", name, width,
                                       height, Texture::MAX_SIDE));
    }
    return {int(width), int(height)};
}

/// A greyscale and gamma variant of RGBA pixels: grey 0 keeps the colour, 1 leaves only its luminance; the
/// exponent bends alpha.
std::vector<std::uint8_t> Derive(std::span<const std::uint8_t> pixels, float grey, float exponent) {
    std::vector<std::uint8_t> derived(pixels.size());
    std::array<std::uint8_t, 256> alphaCurve{};
    // Alpha has only 256 values, so the power is worked out once for each. With exponent 2, alpha
    // 128 becomes 64; with exponent 0 even alpha 0 becomes 255, because a power of zero is 1.
    for (int a = 0; a < 256; ++a) alphaCurve[a] = ToByte(std::pow(a / 255.0f, exponent));
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const float r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        // The weights add up to 1, so a grey pixel keeps its value. Pure red has luminance 76.2:
        // at grey 1 all three channels become 76, at grey 0.5 red becomes 166 and the others 38.
        const float luminance = 0.299f * r + 0.587f * g + 0.114f * b;
        derived[i] = std::uint8_t(std::lround(r + (luminance - r) * grey));
        derived[i + 1] = std::uint8_t(std::lround(g + (luminance - g) * grey));
        derived[i + 2] = std::uint8_t(std::lround(b + (luminance - b) * grey));
        derived[i + 3] = alphaCurve[pixels[i + 3]];
    }
    return derived;
}

}  // namespace

// Comes before sizes are multiplied for an allocation: a negative side cast to std::size_t would
// ask for a huge buffer.
void Texture::CheckSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        throw TextureError(fmt::format("a texture of {}x{} pixels cannot be made", width, height));
    }
}

// Leaves the pixels empty, which the other methods read as not made yet.
Texture::Texture(int width, int height, Remake remake)
    : width(width), height(height), remake(std::move(remake)), renderTarget(false) {
    CheckSize(width, height);
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, bool renderTarget)
    : width(width), height(height), pixels(std::move(rgba)), renderTarget(renderTarget) {
    CheckSize(width, height);
    // Four bytes a pixel: 2x3 needs exactly 24.
    if (pixels.size() != std::size_t(width) * height * 4) {
        throw TextureError(
            fmt::format("{} bytes do not make {}x{} RGBA pixels", pixels.size(), width, height));
    }
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name) {
    CheckSize(width, height);
    auto texture = std::make_shared<Texture>(width, height, std::move(rgba), false);
    texture->SetName(std::move(name));
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
    CheckSize(width, height);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    const std::uint8_t pixel[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], pixel, 4);
    return FromPixels(width, height, std::move(rgba), std::move(name));
}

namespace {

/// The pixels of the files being decoded ahead, by path, until a texture takes them.
struct PicturesDecodedAhead {
    // A future from std::async waits for its task when it is destroyed, so dropping an entry that
    // is still being decoded blocks until it ends.
    std::map<std::filesystem::path, std::future<std::vector<std::uint8_t>>> byPath;
};

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!file) throw TextureError(fmt::format("cannot open '{}': {}", path.string(), SDL_GetError()));
    const auto size = SDL_RWsize(file);
    // SDL reports a size it cannot tell as negative; that and an empty file both count as
    // unreadable below.
    std::vector<std::uint8_t> bytes(size > 0 ? std::size_t(size) : 0);
    const bool complete = size > 0 && SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    // Closed before the check throws, so a failed read does not leave the file open.
    SDL_RWclose(file);
    if (!complete) throw TextureError(fmt::format("cannot read '{}'", path.string()));
    return bytes;
}

}  // namespace

// Reads the file and checks its header even when the picture was decoded ahead; only the decoding
// is saved. Works without a current application, just with nothing to pick up.
std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path) {
    auto texture = DecodePng(ReadWholeFile(path), path.filename().string());
    if (auto* ahead = Application::HasCurrent() ? Application::Current().FindService<PicturesDecodedAhead>()
                                                : nullptr) {
        if (const auto found = ahead->byPath.find(path); found != ahead->byPath.end()) {
            // The result moves to this texture and the entry goes, so a second load of the same
            // path decodes for itself unless DecodeAhead is called again.
            texture->decodedAhead = std::move(found->second);
            ahead->byPath.erase(found);
        }
    }
    return texture;
}

// Reads the file and its header on the calling thread and leaves only the decoding to another.
// LoadPng later hands the result to its texture.
void Texture::DecodeAhead(const std::filesystem::path& path) {
    auto& ahead = Application::Current().Service<PicturesDecodedAhead>().byPath;
    // A path already waiting to be taken is not decoded twice.
    if (ahead.contains(path)) return;
    std::shared_ptr<const std::vector<std::uint8_t>> file;
    std::string name = path.filename().string();
    int width = 0, height = 0;
    try {
        file = std::make_shared<const std::vector<std::uint8_t>>(ReadWholeFile(path));
        std::tie(width, height) = CheckPngHeader(*file, name);
    } catch (const TextureError&) {
        // Nothing is reported here; a later LoadPng of the path meets the problem itself and
        // throws to a caller who can deal with it.
        return;
    }
    // The async policy starts the work at once, where a deferred task would wait for get. The task
    // touches only its own captures, never the map, and an exception in it is kept in the future
    // for TakeDecodedAhead.
    ahead.emplace(path, std::async(std::launch::async, [file, name, width, height] {
                      std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
                      DecodePngOrThrow(*file, name, width, height, pixels.data(), std::size_t(width) * 4);
                      return pixels;
                  }));
}

std::shared_ptr<Texture> Texture::DecodePng(std::span<const std::uint8_t> bytes, std::string name) {
    const auto [width, height] = CheckPngHeader(bytes, name);
    // The span belongs to the caller and decoding happens later, so the compressed bytes are
    // copied. Both functions below share that one copy, and it stays as long as either of them
    // does. Damage beyond the header shows only when the pixels are first needed.
    auto file = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    WriteInto decode = [file, name, width, height](std::uint8_t* rows, std::size_t pitch) {
        DecodePngOrThrow(*file, name, width, height, rows, pitch);
    };
    auto texture = Written(width, height, std::move(decode), name);
    texture->shrinkInto = [file, name, width, height](PictureShrinker& shrinker) {
        DecodePngShrunk(*file, name, width, height, shrinker);
    };
    return texture;
}

// Keeps no compressed bytes: the file is fetched through readAgain for each decode, which saves
// memory at the price of another read. The bytes given here serve only for the size, and a file
// that has changed size since then fails to decode.
std::shared_ptr<Texture> Texture::DecodePng(std::span<const std::uint8_t> bytes, ReadFile readAgain,
                                            std::string name) {
    const auto [width, height] = CheckPngHeader(bytes, name);
    const auto read = [readAgain = std::move(readAgain), name] {
        try {
            return readAgain();
        } catch (const std::exception& error) {
            // Whatever the reader throws becomes a TextureError that names the picture, as with a
            // failed decode.
            throw TextureError(fmt::format("cannot read '{}' again: {}", name, error.what()));
        }
    };
    WriteInto decode = [read, name, width, height](std::uint8_t* rows, std::size_t pitch) {
        DecodePngOrThrow(read(), name, width, height, rows, pitch);
    };
    auto texture = Written(width, height, std::move(decode), name);
    texture->shrinkInto = [read, name, width, height](PictureShrinker& shrinker) {
        DecodePngShrunk(read(), name, width, height, shrinker);
    };
    return texture;
}

// Builds the remake from the writer, so a texture made this way can fill its own buffer or write
// directly into someone else's with the same result. The remake takes a copy of the writer before
// the original is moved into writeInto.
std::shared_ptr<Texture> Texture::Written(int width, int height, WriteInto write, std::string name) {
    auto texture = Made(
        width, height,
        [write, width, height] {
            std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
            write(pixels.data(), std::size_t(width) * 4);
            return pixels;
        },
        std::move(name));
    texture->writeInto = std::move(write);
    return texture;
}

std::shared_ptr<Texture> Texture::Made(int width, int height, Remake remake, std::string name) {
    CheckSize(width, height);
    std::shared_ptr<Texture> texture(new Texture(width, height, std::move(remake)));
    texture->SetName(std::move(name));
    return texture;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, std::string name) {
    // Checked before the buffer below is allocated; its zeroed bytes make the target start out
    // transparent black.
    CheckSize(width, height);
    auto texture = std::make_shared<Texture>(
        width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4), true);
    texture->SetName(std::move(name));
    return texture;
}

void Texture::SetFiltering(Filter value) {
    // Setting the same filter again must not raise the revision, which would throw away good
    // variants.
    if (filter == value) return;
    filter = value;
    // Variants copy the filter when they are made, so the kept ones have to count as stale.
    ++revision;
    SceneChanges::Picture();
}

// The span looks into the texture's own buffer, so it must not be used after a call that releases
// or replaces the pixels.
std::span<const std::uint8_t> Texture::Pixels() const {
    HoldPixels();
    return pixels;
}

bool Texture::TakeDecodedAhead() const {
    if (!decodedAhead.valid()) return false;
    std::vector<std::uint8_t> made;
    try {
        // Waits when the decode is still running. The call also empties the future, so a result is
        // tried once and a failed one is not asked again.
        made = decodedAhead.get();
    } catch (const std::exception&) {
        return false;  // Decoded again here, which reports the damage.
    }
    // A result of the wrong size is dropped and the remake runs instead.
    if (made.size() != std::size_t(width) * height * 4) return false;
    pixels = std::move(made);
    return true;
}

// Tries the cheapest source first: pixels already held, then those decoded ahead, then the remake.
// It is const for callers, but fills the buffer as a cache.
void Texture::HoldPixels() const {
    if (!pixels.empty() || TakeDecodedAhead() || !remake) return;
    std::vector<std::uint8_t> made;
    try {
        made = remake();
    } catch (...) {
        GiveUpRemaking();
        throw;
    }
    // The other methods index by width and height without looking at the buffer's size, so a wrong
    // size must not get through.
    if (made.size() != std::size_t(width) * height * 4) {
        GiveUpRemaking();
        throw TextureError(fmt::format("'{}' was made again as {} bytes, not {}x{} RGBA pixels", Name(),
                                       made.size(), width, height));
    }
    pixels = std::move(made);
}

// After a failed remake the texture becomes transparent black and forgets how it was made. Only
// the call that failed throws; later ones find pixels and do not repeat the failing work, for
// example on every frame.
void Texture::GiveUpRemaking() const {
    remake = {};
    writeInto = {};
    shrinkInto = {};
    pixels.assign(std::size_t(width) * height * 4, 0);
}

void Texture::WritePixels(std::uint8_t* rows, std::size_t pitch) const {
    // Writes straight into the caller's rows only when no pixels are held and none were decoded
    // ahead, as either of those costs less than a new decode. This way keeps no pixels in the
    // texture afterwards.
    if (pixels.empty() && writeInto && !decodedAhead.valid()) {
        try {
            writeInto(rows, pitch);
            return;
        } catch (...) {
            GiveUpRemaking();
            throw;
        }
    }
    HoldPixels();
    const std::size_t row = std::size_t(width) * 4;
    // Rows are copied one at a time because the pitch may be wider than the picture: at width 3,
    // 12 bytes are copied even when rows start 16 apart.
    for (std::size_t y = 0; y < std::size_t(height); ++y)
        std::memcpy(rows + y * pitch, &pixels[y * row], row);
}

void Texture::WriteShrunk(TexelArea area, int shrunkWidth, int shrunkHeight, std::uint8_t* rows,
                          std::size_t pitch) const {
    if (area.top + area.height > height || area.top < 0)
        throw std::invalid_argument(fmt::format("the {}x{} texels at {},{} lie outside '{}'", area.width,
                                                area.height, area.left, area.top, Name()));
    PictureShrinker shrinker(width, area, shrunkWidth, shrunkHeight, rows, pitch);
    // The same choice as in WritePixels: decode directly into the shrinker unless pixels are at
    // hand or on their way.
    if (pixels.empty() && shrinkInto && !decodedAhead.valid()) {
        try {
            shrinkInto(shrinker);
            return;
        } catch (...) {
            GiveUpRemaking();
            throw;
        }
    }
    HoldPixels();
    const std::size_t row = std::size_t(width) * 4;
    // Feeds whole rows from the top and stops when the shrinker needs no more.
    for (std::size_t at = 0; at < pixels.size() && !shrinker.Done(); at += row) shrinker.Add(&pixels[at]);
}

// Leaves the revision alone, since the pixels made next time show the same picture.
bool Texture::ReleasePixels() {
    if (!CanRemake()) return false;
    pixels = std::vector<std::uint8_t>();  // Not "= {}", which would keep the capacity.
    return true;
}

void Texture::Remade() {
    // Without a remake, dropping the pixels below would lose the picture for good.
    if (!remake) throw std::logic_error(fmt::format("'{}' is not made from anything", Name()));
    // Pixels decoded ahead show the state before the change, so they go together with the held
    // ones.
    decodedAhead = {};
    pixels = std::vector<std::uint8_t>();
    ++revision;
    SceneChanges::Picture();
}

void Texture::KeepPixelsFromNowOn() {
    // Must come first: once the functions below are cleared, nothing could make the pixels.
    HoldPixels();
    remake = {};
    writeInto = {};
    shrinkInto = {};
}

Color Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range(fmt::format("pixel {},{} is outside a {}x{} texture", x, y, width, height));
    }
    HoldPixels();
    // y counts from the bottom while rows are stored from the top: in a texture 4 high, y 0 reads
    // row 3.
    const auto* p = &pixels[(std::size_t(height - 1 - y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != std::size_t(width) * height * 4) {
        throw TextureError(fmt::format("{} bytes do not make {}x{} RGBA pixels", rgba.size(), width, height));
    }
    pixels = std::move(rgba);
    // Every older source goes, or a later release and remake would bring the previous picture
    // back.
    remake = {};
    writeInto = {};
    shrinkInto = {};
    decodedAhead = {};
    ++revision;
    SceneChanges::Picture();
}

void Texture::WriteBlock(int x, int top, int blockWidth, int blockHeight,
                         std::span<const std::uint8_t> rgba) {
    if (x < 0 || top < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width ||
        top + blockHeight > height || rgba.size() != std::size_t(blockWidth) * blockHeight * 4) {
        throw std::out_of_range(fmt::format("a {}x{} block at {},{} does not fit a {}x{} texture", blockWidth,
                                            blockHeight, x, top, width, height));
    }
    // The pixels around the block are needed as they are, and no remake would know about the edit,
    // so the texture holds its pixels itself from here on.
    KeepPixelsFromNowOn();
    for (int row = 0; row < blockHeight; ++row) {
        // top counts rows from the top, unlike the y of PixelAt. At width 8, the block's first row
        // at x 3, top 2 starts at byte (2 * 8 + 3) * 4 = 76.
        std::memcpy(&pixels[(std::size_t(top + row) * width + x) * 4],
                    &rgba[std::size_t(row) * blockWidth * 4], std::size_t(blockWidth) * 4);
    }
    ++revision;
    SceneChanges::Picture();
}

void Texture::SavePng(const std::filesystem::path& path) const {
    HoldPixels();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // The stride is given in channels, which for 8-bit RGBA equals bytes: four a pixel with no gap
    // between rows.
    if (!png_image_write_to_file(&image, path.string().c_str(), 0, pixels.data(), width * 4, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw TextureError(fmt::format("cannot save '{}': {}", path.string(), reason));
    }
}

// Trades the raw pixels for a compressed copy: the result holds PNG bytes and decodes them when
// its pixels are asked for. This texture keeps its own pixels.
std::shared_ptr<Texture> Texture::Packed(std::string name) const {
    HoldPixels();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // An upper bound for the encoded size, so one call is enough; the buffer is cut to the real
    // length afterwards.
    std::vector<std::uint8_t> file(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = file.size();
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), width * 4, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw TextureError(fmt::format("cannot pack '{}': {}", Name(), reason));
    }
    file.resize(size);
    auto packed = DecodePng(file, name.empty() ? Name() : std::move(name));
    // A PNG does not carry the filter, so it is passed on by hand.
    packed->filter = filter;
    return packed;
}

std::shared_ptr<Texture> Texture::Copy(std::string name) const {
    const auto own = Pixels();
    // The copy gets pixels of its own and no remake, so later changes to either texture do not
    // reach the other.
    auto copy = FromPixels(width, height, {own.begin(), own.end()}, name.empty() ? Name() : std::move(name));
    copy->filter = filter;
    return copy;
}

std::shared_ptr<Texture> Texture::Variant(float greyscale, float gamma) {
    // Amounts that are no number leave the texture as it is.
    if (!std::isfinite(greyscale)) greyscale = 0;
    if (!std::isfinite(gamma)) gamma = 1;
    // 0.5 becomes step 32, and 0.004 rounds to step 0, which counts as no greyscale. Gamma is held
    // to 0..16, so its steps run from 0 to 1024 with 64 for unchanged.
    const int greyStep = int(std::lround(std::clamp(greyscale, 0.0f, 1.0f) * VARIANT_STEPS));
    const int gammaStep = int(std::lround(std::clamp(gamma, 0.0f, 16.0f) * VARIANT_STEPS));
    if (greyStep == 0 && gammaStep == VARIANT_STEPS)
        return std::static_pointer_cast<Texture>(shared_from_this());

    auto kept = std::find_if(variants.begin(), variants.end(), [&](const VariantEntry& entry) {
        return entry.greyStep == greyStep && entry.gammaStep == gammaStep;
    });
    // An entry made before the source last changed has the right steps but an old picture; it is
    // erased below and made anew.
    if (kept != variants.end() && kept->sourceRevision == revision) {
        // Moves the hit to the back, so the front is the one asked for longest ago: asking for A
        // in A, B, C leaves B, C, A.
        std::rotate(kept, kept + 1, variants.end());
        return variants.back().texture;
    }
    if (kept != variants.end()) variants.erase(kept);

    // Computed from the steps and not from the amounts given, so the picture does not depend on
    // which of several close requests came first.
    const float grey = float(greyStep) / VARIANT_STEPS;
    const float exponent = float(gammaStep) / VARIANT_STEPS;
    auto variantName = fmt::format("{} (grey {}, gamma {})", Name(), grey, exponent);
    std::shared_ptr<Texture> texture;
    if (remake) {
        // Made again from the source's own remake: it needs neither the source's pixels nor the source.
        texture = Made(
            width, height, [source = remake, grey, exponent] { return Derive(source(), grey, exponent); },
            std::move(variantName));
    } else {
        // A texture without a remake holds its pixels already, so they can be read directly.
        texture = FromPixels(width, height, Derive(pixels, grey, exponent), std::move(variantName));
    }
    texture->filter = filter;
    if (variants.size() >= KEPT_VARIANTS) variants.erase(variants.begin());
    // Records the revision the variant was made from, which the next request compares.
    variants.push_back({greyStep, gammaStep, revision, texture});
    return texture;
}

}  // namespace corvel::engine
