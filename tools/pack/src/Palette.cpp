/*
 * Turns the palette's JSON into named colours and gradients, and turns those back into text for
 * SVG. Load resolves the colours first and then builds gradients from them, so that a gradient can
 * refer to a colour by name. Lookups throw with the caller's `where` when a name is unknown, which
 * points the message at the place that used it. Colours are held as floats from 0 to 1 when
 * parsed, and become bytes again in HexOf.
 */
#include "Palette.h"

#include "Json.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace corvel::pack {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // No digit has this value, so callers can test for a bad character with a sign check.
    return -1;
}

}  // namespace

Colour ParseHexColour(std::string_view text, std::string_view where) {
    const bool shortForm = text.size() == 4;
    if (text.empty() || text[0] != '#' || (text.size() != 4 && text.size() != 7 && text.size() != 9)) {
        throw std::runtime_error(
            fmt::format("{}: \"{}\" is not a colour (#rrggbb or a palette name)", where, text));
    }
    float channels[4] = {1, 1, 1, 1};
    // Three channels for "#rgb" and "#rrggbb", four for "#rrggbbaa"; without an alpha pair the
    // colour keeps the alpha of 1 set above.
    const size_t count = shortForm ? 3 : (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        // In the short form both halves read the same character, so "#f80" means "#ff8800": 255,
        // 136, 0.
        const int high = HexDigit(text[shortForm ? 1 + i : 1 + 2 * i]);
        const int low = HexDigit(text[shortForm ? 1 + i : 2 + 2 * i]);
        if (high < 0 || low < 0)
            throw std::runtime_error(fmt::format("{}: \"{}\" has a bad hex digit", where, text));
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string HexOf(Colour colour) {
    auto byte = [](float v) {
        // Clamping keeps each channel to two hex digits, and rounding returns a parsed byte
        // unchanged. A channel of 0.5 becomes 127.5, then 128, written "80".
        return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
    };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(colour.r), byte(colour.g), byte(colour.b));
}

std::string SvgStops(const Gradient& gradient) {
    std::string stops;
    for (const GradientStop& stop : gradient) {
        stops += fmt::format(R"(<stop offset="{:.4f}" stop-color="{}" stop-opacity="{:.4f}"/>)", stop.at,
                             HexOf(stop.colour), stop.colour.a);
    }
    return stops;
}

Palette Palette::Load(const std::filesystem::path& path) {
    const boost::json::value document = JsonNode::ParseFile(path);
    const JsonNode root(document, path.filename().string());
    root.AllowOnly({"colours", "gradients"});
    Palette palette;
    // Colours must be complete before the gradients below are read, because ColourNamed searches
    // this same object.
    for (const auto& [name, value] : root["colours"].Members()) {
        palette.colours[name] = ParseHexColour(value.String(), value.Where());
    }
    for (const auto& [name, value] : root["gradients"].Members()) {
        // A gradient lists colours evenly spaced, or {"at", "colour"} stops.
        const std::vector<JsonNode> items = value.Items();
        // Two stops are also what keeps the even spacing below from dividing by zero.
        if (items.size() < 2) value.Fail("a gradient needs at least two stops");
        Gradient gradient;
        for (size_t i = 0; i < items.size(); ++i) {
            GradientStop stop;
            const bool plain = !items[i].Has("colour");
            // Three plain colours land at 0, 0.5 and 1.
            stop.at = plain ? static_cast<float>(i) / static_cast<float>(items.size() - 1)
                            : static_cast<float>(items[i]["at"].Number());
            stop.colour = palette.ColourNamed(plain ? items[i].String() : items[i]["colour"].String(),
                                              items[i].Where());
            // The opacity multiplies the colour's own alpha, so 0.5 on a colour with alpha 0.5
            // gives 0.25.
            if (!plain && items[i].Has("opacity"))
                stop.colour.a *= static_cast<float>(items[i]["opacity"].Number());
            // Equal neighbours are allowed, which gives a hard edge between two colours.
            if (stop.at < 0 || stop.at > 1 || (!gradient.empty() && stop.at < gradient.back().at)) {
                items[i].Fail("stops run from 0 to 1 in order");
            }
            gradient.push_back(stop);
        }
        palette.gradients[name] = std::move(gradient);
    }
    return palette;
}

Colour Palette::ColourNamed(std::string_view nameOrHex, std::string_view where) const {
    // The leading '#' alone decides how the text is read, so a palette entry whose name starts
    // with '#' could not be reached.
    if (!nameOrHex.empty() && nameOrHex[0] == '#') return ParseHexColour(nameOrHex, where);
    const auto found = colours.find(nameOrHex);
    if (found == colours.end())
        throw std::runtime_error(fmt::format("{}: no colour named \"{}\"", where, nameOrHex));
    return found->second;
}

const Gradient& Palette::GradientNamed(std::string_view name, std::string_view where) const {
    const auto found = gradients.find(name);
    if (found == gradients.end())
        throw std::runtime_error(fmt::format("{}: no gradient named \"{}\"", where, name));
    // The reference points into this palette's map, so a caller that outlives the palette has to
    // copy the gradient.
    return found->second;
}

std::map<std::string, std::string> Palette::SvgValues() const {
    std::map<std::string, std::string> values;
    for (const auto& [name, colour] : colours) values[name] = HexOf(colour);
    // The suffix lets a colour and a gradient share a name: "plate" is the colour and "plateStops"
    // the stops. Stops carry their alpha, whereas the plain colours above lose theirs in HexOf.
    for (const auto& [name, gradient] : gradients) values[name + "Stops"] = SvgStops(gradient);
    return values;
}

}  // namespace corvel::pack
