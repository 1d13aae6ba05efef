/*
 * Supplies the SVG steps that drawing is built on: filling in a template's placeholders, turning
 * the text into pixels, and cutting a curve into dashes. Substitute and DashedCurve work purely on
 * text, so their results can go into a document that RasteriseSvg then draws. Nothing is kept
 * between calls, and failures are thrown with the caller's `what` in front.
 */
#include "Svg.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <cmath>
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
    // The stream reads the caller's bytes in place, without a copy, so `svg` must stay alive until
    // the stream is closed.
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (stream == nullptr) throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
    // The reader fits the document into the box, keeping its aspect.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> drawn(IMG_LoadSizedSVG_RW(stream, width, height),
                                                               SDL_FreeSurface);
    // The loader leaves the stream open. Closing it before the check below releases it on failure
    // too.
    SDL_RWclose(stream);
    if (!drawn)
        throw std::runtime_error(fmt::format("{}: the SVG could not be read: {}", what, IMG_GetError()));
    // This format fixes the byte order as red, green, blue, alpha on every platform, which is what
    // the byte pointer below relies on. The pitch goes along because rows may be padded.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
        SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
    Image image =
        Image::FromStraightRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    if (image.Width() == width && image.Height() == height) return image;
    // A view box whose aspect differs by a rounding leaves a pixel short; centre it on the exact canvas.
    Image exact(width, height);
    // A 100 by 98 result on a 100 by 100 canvas moves down by 1; a single missing pixel halves to
    // 0 and stays at the right or bottom edge.
    exact.Composite(image, (width - image.Width()) / 2, (height - image.Height()) / 2);
    return exact;
}

std::string DashedCurve(float x0, float y0, float cx, float cy, float x1, float y1, float dash, float gap,
                        std::string_view style) {
    auto at = [&](float t) {
        const float u = 1 - t;
        return std::pair{u * u * x0 + 2 * u * t * cx + t * t * x1, u * u * y0 + 2 * u * t * cy + t * t * y1};
    };
    // The curve is walked as 400 short straight pieces, so a dash starts and ends at the nearest
    // step and not at its exact length.
    constexpr int STEPS = 400;
    std::string d;
    float travelled = 0;  // along the curve, within the current dash and gap
    bool drawing = false;
    auto [px, py] = at(0);
    for (int i = 1; i <= STEPS; ++i) {
        const auto [x, y] = at(static_cast<float>(i) / STEPS);
        travelled += std::hypot(x - px, y - py);
        // The remainder gives the position within one dash and gap. With dash 6 and gap 4, a
        // distance of 13 leaves 3 and is drawn, while 17 leaves 7 and falls in the gap.
        const bool on = std::fmod(travelled, dash + gap) < dash;
        // A new dash starts from the previous point, so its first piece is not lost.
        if (on && !drawing) d += fmt::format("M{:.1f} {:.1f} ", px, py);
        if (on) d += fmt::format("L{:.1f} {:.1f} ", x, y);
        drawing = on;
        px = x, py = y;
    }
    return fmt::format(R"~(<path d="{}" fill="none" {}/>)~", d, style);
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
        // The name is taken exactly as written, so spaces inside the braces count as part of it.
        const std::string name(text.substr(open + 2, close - open - 2));
        const auto found = values.find(name);
        if (found == values.end())
            throw std::runtime_error(fmt::format("{}: no value for {{{{{}}}}}", what, name));
        result.append(text.substr(at, open - at));
        result.append(found->second);
        // Continuing after the closing braces in the source text means that inserted values are
        // not searched for placeholders themselves.
        at = close + 2;
    }
    result.append(text.substr(at));
    return result;
}

}  // namespace corvel::pack
