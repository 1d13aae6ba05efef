#include "Svg.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <memory>
#include <stdexcept>

namespace corvel::pack {

Image RasteriseSvg(std::string_view svg, int width, int height, std::string_view what) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument(fmt::format("{}: cannot draw at {}x{} pixels", what, width, height));
    }
    if (svg.find("<svg") == std::string_view::npos) {
        throw std::runtime_error(fmt::format("{}: not an SVG document", what));
    }
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (stream == nullptr) throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
    // The reader fits the document into the box, keeping its aspect.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> drawn(IMG_LoadSizedSVG_RW(stream, width, height),
                                                               SDL_FreeSurface);
    SDL_RWclose(stream);
    if (!drawn)
        throw std::runtime_error(fmt::format("{}: the SVG could not be read: {}", what, IMG_GetError()));
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
        SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
    Image image =
        Image::FromStraightRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    if (image.Width() == width && image.Height() == height) return image;
    // A view box whose aspect differs by a rounding leaves a pixel short; centre it on the exact canvas.
    Image exact(width, height);
    exact.Composite(image, (width - image.Width()) / 2, (height - image.Height()) / 2);
    return exact;
}

std::string Substitute(std::string_view text, const std::map<std::string, std::string>& values,
                       std::string_view what) {
    std::string result;
    result.reserve(text.size());
    size_t at = 0;
    while (true) {
        const size_t open = text.find("{{", at);
        if (open == std::string_view::npos) break;
        const size_t close = text.find("}}", open + 2);
        if (close == std::string_view::npos) {
            throw std::runtime_error(fmt::format("{}: a '{{{{' is never closed", what));
        }
        const std::string name(text.substr(open + 2, close - open - 2));
        const auto found = values.find(name);
        if (found == values.end())
            throw std::runtime_error(fmt::format("{}: no value for {{{{{}}}}}", what, name));
        result.append(text.substr(at, open - at));
        result.append(found->second);
        at = close + 2;
    }
    result.append(text.substr(at));
    return result;
}

}  // namespace corvel::pack
