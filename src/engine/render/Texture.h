#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/PictureShrinker.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

/// A texture that could not be made: a file that is not a picture, a size out of range.
class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Pixels that can be drawn: decoded from PNG, made from pixels at run time, or a render target. Pixels are
/// RGBA, 8 bits a channel, top row first. A picture decoded from PNG keeps the file's bytes rather than its
/// pixels: they are decoded when first read, and let go once a device holds its own copy (ReleasePixels),
/// to be decoded again on the rare later need. Its greyscale and gamma variants are made again the same
/// way. Textures made from pixels, and render targets, keep theirs, since nothing could make them again.
class Texture : public Object {
public:
    /// Larger sides are refused before anything is allocated; no art of ours comes near it.
    static constexpr int MAX_SIDE = 8192;

    enum class Filter { Linear, Nearest };

    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               std::string name = {});
    /// One colour everywhere.
    static std::shared_ptr<Texture> Solid(int width, int height, Color color, std::string name = {});
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& path);
    /// Starts decoding a PNG file on a thread of its own, for a picture that the first frame needs while
    /// the program is still starting: the texture that LoadPng makes of the same file takes its pixels
    /// from there, waiting for the rest when they are not ready, instead of decoding them itself. A file
    /// that cannot be read or decoded there is left to LoadPng and the texture, which report it as ever.
    static void DecodeAhead(const std::filesystem::path& path);
    /// A PNG held in memory, such as a downloaded picture. Its header is checked at once; the pixels are
    /// decoded when first read, and a picture that then proves damaged reads as transparent after the
    /// one TextureError that says so.
    static std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, std::string name);
    /// Reads a picture's file again, from where it is kept anyway, such as an open archive.
    using ReadFile = std::function<std::vector<std::uint8_t>()>;
    /// The same for a PNG that can be read again whenever its pixels are made: the texture keeps the reader
    /// rather than a copy of the file. The bytes, read now, give its size; an error of a later reading is
    /// reported as damage is.
    static std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, ReadFile readAgain,
                                              std::string name);
    /// Makes a texture's RGBA pixels, when first read and again whenever they were let go.
    using Remake = std::function<std::vector<std::uint8_t>()>;
    /// A texture whose pixels are kept more compactly elsewhere and made when read; they are let go once
    /// uploaded.
    static std::shared_ptr<Texture> Made(int width, int height, Remake remake, std::string name = {});
    /// Writes RGBA pixels into rows of width x 4 bytes, top row first, each pitch bytes after the last.
    using WriteInto = std::function<void(std::uint8_t* rows, std::size_t pitch)>;
    /// A made texture whose pixels are written row by row, such as a glyph page's from its coverage: a device
    /// that keeps pictures in memory has them written straight into its copy, so that no other is made.
    static std::shared_ptr<Texture> Written(int width, int height, WriteInto write, std::string name = {});
    /// A texture that a device draws into. Its pixels are transparent until ReadBack fills them.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, std::string name = {});

    Texture(int width, int height, std::vector<std::uint8_t> rgba, bool renderTarget);

    int Width() const { return width; }
    int Height() const { return height; }
    bool IsRenderTarget() const { return renderTarget; }
    Filter Filtering() const { return filter; }
    void SetFiltering(Filter value);

    /// The pixels, decoded or derived again first when they were let go.
    std::span<const std::uint8_t> Pixels() const;
    /// Whether the pixels are in memory now.
    bool HoldsPixels() const { return !pixels.empty(); }
    /// Lets the pixels go when they can be made again, as a decoded picture's can; returns whether they
    /// went. A device calls it once it has its own copy.
    bool ReleasePixels();
    /// Writes the pixels into rows of width x 4 bytes, top row first, each pitch bytes after the last. A
    /// decoded picture whose pixels were let go is decoded straight into them, so that no other copy of
    /// its pixels is made; its damage is reported as Pixels would report it.
    void WritePixels(std::uint8_t* rows, std::size_t pitch) const;
    /// Whether the pixels can be made again, so that a copy of them can be let go without loss.
    bool CanRemake() const { return bool(remake) && !renderTarget; }
    /// Whether a device may keep only a part of the picture, or keep it smaller, as it may a decoded
    /// picture's: its texels can be written so from the file whenever they are needed again, at any size.
    /// A picture drawn unfiltered keeps its own texels.
    bool CanShrink() const { return bool(shrinkInto) && filter == Filter::Linear; }
    /// Writes the texels of the area (counted from the top-left corner) at width x height, no larger than
    /// the area, into rows of width x 4 bytes, each pitch bytes after the last; each pixel is the average
    /// of what it covers. From the pixels when they are held, else decoded from the file a row at a time;
    /// damage is reported as WritePixels reports it. Throws std::invalid_argument for an area outside.
    void WriteShrunk(TexelArea area, int width, int height, std::uint8_t* rows, std::size_t pitch) const;
    /// The pixel at x, y counted from the bottom-left corner, as colours are everywhere else.
    Color PixelAt(int x, int y) const;
    /// Replaces the pixels; the device uploads them again before the next draw.
    void SetPixels(std::vector<std::uint8_t> rgba);
    /// Writes a block of pixels (top row first) with its top-left corner at x, y counted from the top.
    void WriteBlock(int x, int top, int blockWidth, int blockHeight, std::span<const std::uint8_t> rgba);
    /// What a made texture is made from changed: its pixels are made again when next read, and uploaded.
    void Remade();
    /// Grows each time the pixels change, so that a device knows when to upload.
    std::uint64_t Revision() const { return revision; }

    void SavePng(const std::filesystem::path& path) const;
    std::shared_ptr<Texture> Copy(std::string name = {}) const;
    /// A copy that keeps its pixels as a PNG file in memory and decodes them when read, as a picture loaded
    /// from a file does: for a picture made at run time and kept, such as a portrait, so that once a device
    /// holds it no other copy of its pixels is kept.
    std::shared_ptr<Texture> Packed(std::string name = {}) const;

    /// The texture that a material with this greyscale amount (0 colour, 1 grey) and gamma (an exponent on
    /// alpha, 1 = none) draws. The texture itself when both are neutral; otherwise a derived copy, kept for
    /// reuse. Amounts are taken in steps of 1/64.
    std::shared_ptr<Texture> Variant(float greyscale, float gamma);
    /// The kept greyscale copy.
    std::shared_ptr<Texture> Greyscale() { return Variant(1, 1); }

private:
    friend class RenderDevice;
    /// What a device draws into a target changes it as new pixels would.
    void MarkDrawn() {
        ++revision;
        SceneChanges::Picture();
    }
    /// A device read the target's pixels back.
    void StoreReadBack(std::vector<std::uint8_t> rgba) { pixels = std::move(rgba); }

    /// Makes the pixels again if they were let go. A remake that fails leaves the texture transparent
    /// and no longer remade, and throws its error this once.
    void HoldPixels() const;
    /// Takes the pixels decoded ahead, if any; false when there were none or their decoding failed.
    bool TakeDecodedAhead() const;
    /// A remake failed: the texture is transparent from now on.
    void GiveUpRemaking() const;
    /// The pixels are changed in place: they exist nowhere else from now on.
    void KeepPixelsFromNowOn();

    struct VariantEntry {
        int greyStep;
        int gammaStep;
        std::uint64_t sourceRevision;
        std::shared_ptr<Texture> texture;
    };

    Texture(int width, int height, Remake remake);
    static void CheckSize(int width, int height);

    int width;
    int height;
    mutable std::vector<std::uint8_t> pixels;  // Empty while let go.
    mutable Remake remake;                     // How to make the pixels again; none when nothing can.
    mutable WriteInto writeInto;               // How a written texture writes its pixels straight into rows.
    mutable std::function<void(PictureShrinker&)> shrinkInto;     // A decoded picture's rows, one by one.
    mutable std::future<std::vector<std::uint8_t>> decodedAhead;  // Until the pixels are first read.
    bool renderTarget;
    Filter filter = Filter::Linear;
    std::uint64_t revision = 1;
    std::vector<VariantEntry> variants;  // Most recently used last.
};

}  // namespace corvel::engine
