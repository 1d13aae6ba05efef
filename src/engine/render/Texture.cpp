#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace corvel::engine {
namespace {

constexpr int VARIANT_STEPS = 64;
constexpr std::size_t KEPT_VARIANTS = 8;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::uint8_t ToByte(float value) {
    if (!(value > 0)) return 0;  // NaN too.
    return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
}

std::vector<std::uint8_t> PixelsOf(SDL_Surface& decoded) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(&decoded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw TextureError(fmt::format("cannot convert a picture: {}", SDL_GetError()));
    std::vector<std::uint8_t> pixels(std::size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba.get());
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(pixels.data() + std::size_t(row) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(row) * rgba->pitch,
                    std::size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return pixels;
}

/// Reads the size from a PNG's header, so that a hostile file cannot make the decoder allocate a huge image.
std::pair<int, int> CheckPngHeader(std::span<const std::uint8_t> bytes, const std::string& name) {
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        throw TextureError(fmt::format("'{}' is not a PNG picture", name));
    }
    auto big = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    const auto width = big(16);
    const auto height = big(20);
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
    for (int a = 0; a < 256; ++a) alphaCurve[a] = ToByte(std::pow(a / 255.0f, exponent));
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const float r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        const float luminance = 0.299f * r + 0.587f * g + 0.114f * b;
        derived[i] = std::uint8_t(std::lround(r + (luminance - r) * grey));
        derived[i + 1] = std::uint8_t(std::lround(g + (luminance - g) * grey));
        derived[i + 2] = std::uint8_t(std::lround(b + (luminance - b) * grey));
        derived[i + 3] = alphaCurve[pixels[i + 3]];
    }
    return derived;
}

}  // namespace

void Texture::CheckSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        throw TextureError(fmt::format("a texture of {}x{} pixels cannot be made", width, height));
    }
}

Texture::Texture(int width, int height, Remake remake)
    : width(width), height(height), remake(std::move(remake)), renderTarget(false) {
    CheckSize(width, height);
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, bool renderTarget)
    : width(width), height(height), pixels(std::move(rgba)), renderTarget(renderTarget) {
    CheckSize(width, height);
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

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path) {
    SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!file) throw TextureError(fmt::format("cannot open '{}': {}", path.string(), SDL_GetError()));
    const auto size = SDL_RWsize(file);
    std::vector<std::uint8_t> bytes(size > 0 ? std::size_t(size) : 0);
    const bool complete = size > 0 && SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(file);
    if (!complete) throw TextureError(fmt::format("cannot read '{}'", path.string()));
    return DecodePng(bytes, path.filename().string());
}

std::shared_ptr<Texture> Texture::DecodePng(std::span<const std::uint8_t> bytes, std::string name) {
    const auto [width, height] = CheckPngHeader(bytes, name);
    auto file = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return Made(
        width, height,
        [file, name, width, height] {
            SDL_RWops* stream = SDL_RWFromConstMem(file->data(), int(file->size()));
            SurfacePtr decoded(IMG_LoadTyped_RW(stream, 1, "PNG"));
            if (!decoded) throw TextureError(fmt::format("cannot decode '{}': {}", name, IMG_GetError()));
            if (decoded->w != width || decoded->h != height) {
                throw TextureError(fmt::format("'{}' decoded to {}x{} pixels where its header says {}x{}",
                                               name, decoded->w, decoded->h, width, height));
            }
            return PixelsOf(*decoded);
        },
        std::move(name));
}

std::shared_ptr<Texture> Texture::Made(int width, int height, Remake remake, std::string name) {
    CheckSize(width, height);
    std::shared_ptr<Texture> texture(new Texture(width, height, std::move(remake)));
    texture->SetName(std::move(name));
    return texture;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, std::string name) {
    CheckSize(width, height);
    auto texture = std::make_shared<Texture>(
        width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4), true);
    texture->SetName(std::move(name));
    return texture;
}

void Texture::SetFiltering(Filter value) {
    if (filter == value) return;
    filter = value;
    ++revision;
    SceneChanges::Picture();
}

std::span<const std::uint8_t> Texture::Pixels() const {
    HoldPixels();
    return pixels;
}

void Texture::HoldPixels() const {
    if (!pixels.empty() || !remake) return;
    std::vector<std::uint8_t> made;
    try {
        made = remake();
    } catch (...) {
        remake = {};
        pixels.assign(std::size_t(width) * height * 4, 0);
        throw;
    }
    if (made.size() != std::size_t(width) * height * 4) {
        remake = {};
        pixels.assign(std::size_t(width) * height * 4, 0);
        throw TextureError(fmt::format("'{}' was made again as {} bytes, not {}x{} RGBA pixels", Name(),
                                       made.size(), width, height));
    }
    pixels = std::move(made);
}

bool Texture::ReleasePixels() {
    if (!CanRemake()) return false;
    pixels = std::vector<std::uint8_t>();  // Not "= {}", which would keep the capacity.
    return true;
}

void Texture::Remade() {
    if (!remake) throw std::logic_error(fmt::format("'{}' is not made from anything", Name()));
    pixels = std::vector<std::uint8_t>();
    ++revision;
    SceneChanges::Picture();
}

void Texture::KeepPixelsFromNowOn() {
    HoldPixels();
    remake = {};
}

Color Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range(fmt::format("pixel {},{} is outside a {}x{} texture", x, y, width, height));
    }
    HoldPixels();
    const auto* p = &pixels[(std::size_t(height - 1 - y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != std::size_t(width) * height * 4) {
        throw TextureError(fmt::format("{} bytes do not make {}x{} RGBA pixels", rgba.size(), width, height));
    }
    pixels = std::move(rgba);
    remake = {};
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
    KeepPixelsFromNowOn();
    for (int row = 0; row < blockHeight; ++row) {
        std::memcpy(&pixels[(std::size_t(top + row) * width + x) * 4],
                    &rgba[std::size_t(row) * blockWidth * 4], std::size_t(blockWidth) * 4);
    }
    ++revision;
    SceneChanges::Picture();
}

void Texture::SavePng(const std::filesystem::path& path) const {
    HoldPixels();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width,
                                                          height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        throw TextureError(fmt::format("cannot save '{}': {}", path.string(), IMG_GetError()));
    }
}

std::shared_ptr<Texture> Texture::Copy(std::string name) const {
    const auto own = Pixels();
    auto copy = FromPixels(width, height, {own.begin(), own.end()}, name.empty() ? Name() : std::move(name));
    copy->filter = filter;
    return copy;
}

std::shared_ptr<Texture> Texture::Variant(float greyscale, float gamma) {
    // Amounts that are no number leave the texture as it is.
    if (!std::isfinite(greyscale)) greyscale = 0;
    if (!std::isfinite(gamma)) gamma = 1;
    const int greyStep = int(std::lround(std::clamp(greyscale, 0.0f, 1.0f) * VARIANT_STEPS));
    const int gammaStep = int(std::lround(std::clamp(gamma, 0.0f, 16.0f) * VARIANT_STEPS));
    if (greyStep == 0 && gammaStep == VARIANT_STEPS)
        return std::static_pointer_cast<Texture>(shared_from_this());

    auto kept = std::find_if(variants.begin(), variants.end(), [&](const VariantEntry& entry) {
        return entry.greyStep == greyStep && entry.gammaStep == gammaStep;
    });
    if (kept != variants.end() && kept->sourceRevision == revision) {
        std::rotate(kept, kept + 1, variants.end());
        return variants.back().texture;
    }
    if (kept != variants.end()) variants.erase(kept);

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
        texture = FromPixels(width, height, Derive(pixels, grey, exponent), std::move(variantName));
    }
    texture->filter = filter;
    if (variants.size() >= KEPT_VARIANTS) variants.erase(variants.begin());
    variants.push_back({greyStep, gammaStep, revision, texture});
    return texture;
}

}  // namespace corvel::engine
