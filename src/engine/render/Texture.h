#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

/// A texture that could not be made: a file that is not a picture, a size out of range.
class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Pixels that can be drawn: decoded from PNG, made from pixels at run time, or a render target. A texture
/// keeps its pixels (RGBA, 8 bits a channel, top row first) so that greyscale and gamma variants can be
/// derived from it and so that a render target can be read back and saved.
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
    /// Decodes a PNG held in memory, such as a downloaded picture.
    static std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, std::string name);
    /// A texture that a device draws into. Its pixels are transparent until ReadBack fills them.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, std::string name = {});

    Texture(int width, int height, std::vector<std::uint8_t> rgba, bool renderTarget);

    int Width() const { return width; }
    int Height() const { return height; }
    bool IsRenderTarget() const { return renderTarget; }
    Filter Filtering() const { return filter; }
    void SetFiltering(Filter value);

    std::span<const std::uint8_t> Pixels() const { return pixels; }
    /// The pixel at x, y counted from the bottom-left corner, as colours are everywhere else.
    Color PixelAt(int x, int y) const;
    /// Replaces the pixels; the device uploads them again before the next draw.
    void SetPixels(std::vector<std::uint8_t> rgba);
    /// Writes a block of pixels (top row first) with its top-left corner at x, y counted from the top.
    void WriteBlock(int x, int top, int blockWidth, int blockHeight, std::span<const std::uint8_t> rgba);
    /// Grows each time the pixels change, so that a device knows when to upload.
    std::uint64_t Revision() const { return revision; }

    void SavePng(const std::filesystem::path& path) const;
    std::shared_ptr<Texture> Copy(std::string name = {}) const;

    /// The texture that a material with this greyscale amount (0 colour, 1 grey) and gamma (an exponent on
    /// alpha, 1 = none) draws. The texture itself when both are neutral; otherwise a derived copy, kept for
    /// reuse. Amounts are taken in steps of 1/64.
    std::shared_ptr<Texture> Variant(float greyscale, float gamma);
    /// The kept greyscale copy.
    std::shared_ptr<Texture> Greyscale() { return Variant(1, 1); }

private:
    friend class RenderDevice;
    /// What a device draws into a target changes it as new pixels would.
    void MarkDrawn() { ++revision; }
    /// A device read the target's pixels back.
    void StoreReadBack(std::vector<std::uint8_t> rgba) { pixels = std::move(rgba); }

    struct VariantEntry {
        int greyStep;
        int gammaStep;
        std::uint64_t sourceRevision;
        std::shared_ptr<Texture> texture;
    };

    static void CheckSize(int width, int height);

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
    bool renderTarget;
    Filter filter = Filter::Linear;
    std::uint64_t revision = 1;
    std::vector<VariantEntry> variants;  // Most recently used last.
};

}  // namespace corvel::engine
