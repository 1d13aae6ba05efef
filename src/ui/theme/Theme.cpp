/*
 * Turns theme JSON into named colours, text styles, frame sprites and mark-up colours, and builds
 * sprites from PNG files. Apply fetches the text from the resources and passes it through
 * ApplyText to a short-lived ThemeReader. The reader takes the colours first, because styles and
 * mark-up colours look names up in the table they fill. Each section may be absent, but a bad
 * entry throws ThemeError and ends the reading, with no rollback of the styles and frames already
 * handed over. LoadSprite works apart from the reader and takes its numbers from a JSON file
 * beside the picture.
 */
#include "ui/theme/Theme.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Text.h"
#include "foundation/json/JsonValue.h"

namespace corvel {

namespace {

// Gives 0 to 15, or -1 for any other character, which ParseHex turns into a refusal of the whole
// text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes # with six or eight digits in either case; with six, the fourth channel keeps its 1. For
// example, "#ff8000" gives 1, 128/255 (about 0.502) and 0.
std::optional<engine::Color> ParseHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // Starts past the # and takes two digits per channel. The accepted lengths are odd, so the
    // second digit of a pair is always within the text.
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

/// Reads one theme file, naming the file and the entry in every error.
class ThemeReader {
public:
    ThemeReader(engine::Application& app, const std::string& fileName) : app(app), fileName(fileName) {}

    void Read(std::string_view text) {
        boost::json::value root;
        try {
            root = JsonValue::Parse(text);
        } catch (const std::exception& error) {
            Fail("", error.what());
        }
        if (!root.is_object()) Fail("", "the theme is not an object");
        const auto& object = root.as_object();
        if (const auto* colours = object.if_contains("colours")) ReadColours(*colours);
        if (const auto* styles = object.if_contains("styles")) ReadStyles(*styles);
        if (const auto* frames = object.if_contains("frames")) ReadFrames(*frames);
        if (const auto* markup = object.if_contains("markupColours")) ReadMarkupColours(*markup);
        // Comes after every section has been read, so an error in any of them leaves the
        // resources' named colours untouched.
        app.Resources().SetNamedColors(colors);
    }

private:
    [[noreturn]] void Fail(std::string_view entry, std::string_view message) const {
        throw ThemeError(entry.empty() ? fmt::format("{}: {}", fileName, message)
                                       : fmt::format("{}: {}: {}", fileName, entry, message));
    }

    const boost::json::object& Object(const boost::json::value& value, std::string_view entry) const {
        if (!value.is_object()) Fail(entry, "is not an object");
        return value.as_object();
    }

    std::string_view String(const boost::json::value& value, std::string_view entry) const {
        if (!value.is_string()) Fail(entry, "is not a text");
        return value.as_string();
    }

    // Hex is tried before names, so an entry whose own name looks like "#rrggbb" can't be reached
    // by that name.
    engine::Color Colour(const boost::json::value& value, std::string_view entry) const {
        const auto text = String(value, entry);
        if (auto hex = ParseHex(text)) return *hex;
        if (auto it = colors.find(text); it != colors.end()) return it->second;
        Fail(entry, fmt::format("\"{}\" is neither #rrggbb nor a colour of the theme", text));
    }

    void ReadColours(const boost::json::value& value) {
        for (const auto& [name, colour] : Object(value, "colours")) {
            const std::string entry = fmt::format("colours.{}", std::string_view(name));
            // The table grows as the loop runs, so a colour may be an alias of one listed before
            // it: "gold" as "#ffd700" and then "heading" as "gold" works, while the reverse order
            // throws.
            colors.insert_or_assign(std::string(name), Colour(colour, entry));
        }
    }

    /// "#rrggbb" of a mark-up colour to the colour of the theme that it is drawn in.
    void ReadMarkupColours(const boost::json::value& value) {
        std::vector<std::pair<engine::Color, engine::Color>> shown;
        for (const auto& [named, colour] : Object(value, "markupColours")) {
            const std::string entry = fmt::format("markupColours.{}", std::string_view(named));
            const auto from = ParseHex(named);
            if (!from) Fail(entry, "is not #rrggbb");
            shown.emplace_back(*from, Colour(colour, entry));
        }
        // The list is handed over whole, after its last entry has parsed.
        app.Resources().SetMarkupColors(std::move(shown));
    }

    void ReadStyles(const boost::json::value& value) {
        auto& fonts = app.Service<engine::UIFonts>();
        for (const auto& [name, style] : Object(value, "styles")) {
            const std::string entry = fmt::format("styles.{}", std::string_view(name));
            // Made afresh for each style, so a field left out keeps the default of Look and takes
            // nothing from the style before.
            engine::UIFonts::Look look;
            for (const auto& [key, field] : Object(style, entry)) {
                const std::string fieldEntry = fmt::format("{}.{}", entry, std::string_view(key));
                if (key == "size") {
                    if (!field.is_number()) Fail(fieldEntry, "is not a number");
                    look.size = static_cast<float>(field.to_number<double>());
                    // Both ends are excluded: 0.5 and 999 pass, 0 and 1000 do not. The negated
                    // form also refuses a NaN, for which both comparisons are false.
                    if (!(look.size > 0 && look.size < 1000)) Fail(fieldEntry, "is no size for a label");
                } else if (key == "colour") {
                    look.color = Colour(field, fieldEntry);
                } else if (key == "bold") {
                    if (!field.is_bool()) Fail(fieldEntry, "is not true or false");
                    look.bold = field.as_bool();
                } else {
                    Fail(fieldEntry, "is not a field of a text style (size, colour, bold)");
                }
            }
            fonts.SetLook(std::string(name), look);
        }
    }

    void ReadFrames(const boost::json::value& value) {
        auto& resources = app.Resources();
        for (const auto& [name, picture] : Object(value, "frames")) {
            const std::string entry = fmt::format("frames.{}", std::string_view(name));
            const auto path = String(picture, entry);
            auto sprite = resources.Load<engine::Sprite>(path);
            if (!sprite) Fail(entry, fmt::format("there is no picture \"{}\"", path));
            resources.AddObject(fmt::format("{}{}", Theme::FRAMES, std::string_view(name)),
                                std::move(sprite));
        }
    }

    engine::Application& app;
    // A reference, so the string must outlive the reader; ApplyText uses the reader within a
    // single statement.
    const std::string& fileName;
    // The transparent comparator lets Colour search with a string_view without building a string.
    std::map<std::string, engine::Color, std::less<>> colors;
};

// Lenient, unlike the reader: a key that is missing or holds something other than a number gives
// the fallback without an error.
float Number(const boost::json::object& object, std::string_view key, float fallback) {
    const auto* value = object.if_contains(key);
    return value && value->is_number() ? static_cast<float>(value->to_number<double>()) : fallback;
}

}  // namespace

void Theme::Apply(engine::Application& app) {
    auto text = app.Resources().Text(PATH);
    if (!text) throw ThemeError(fmt::format("the package has no theme \"{}\"", PATH));
    // The extension is added just for the error messages; the resource itself is looked up without
    // it.
    ApplyText(app, *text, std::string(PATH) + ".json");
}

void Theme::ApplyText(engine::Application& app, std::string_view text, const std::string& fileName) {
    ThemeReader(app, fileName).Read(text);
}

std::shared_ptr<engine::Object> Theme::LoadSprite(const std::filesystem::path& png) {
    auto texture = engine::Texture::LoadPng(png);
    auto sidecar = png;
    sidecar.replace_extension(".json");
    std::ifstream in(sidecar);
    if (!in) return engine::Sprite::Whole(std::move(texture), engine::Canvas::REFERENCE_PIXELS_PER_UNIT);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const auto root = JsonValue::Parse(buffer.str());
    if (!root.is_object()) throw ThemeError(fmt::format("{}: is not an object", sidecar.string()));
    const auto& object = root.as_object();
    const float pixelsPerUnit = Number(object, "pixelsPerUnit", 1);
    if (!(pixelsPerUnit > 0 && pixelsPerUnit < 100))
        throw ThemeError(fmt::format("{}: pixelsPerUnit is out of range", sidecar.string()));
    engine::SpriteBorders borders;
    if (const auto* border = object.if_contains("border"); border && border->is_object()) {
        const auto& sides = border->as_object();
        // The sides go left, bottom, right, top, and one that is left out counts as 0.
        borders = {Number(sides, "left", 0), Number(sides, "bottom", 0), Number(sides, "right", 0),
                   Number(sides, "top", 0)};
    }
    // Must be read before the next statement moves the texture away.
    const glm::vec2 size{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // The sidecar's density multiplies the canvas reference: at 2, a picture 64 pixels wide spans
    // 32 UI units.
    return engine::Sprite::Create(std::move(texture), {{0, 0}, size}, {0.5f, 0.5f},
                                  pixelsPerUnit * engine::Canvas::REFERENCE_PIXELS_PER_UNIT, borders,
                                  png.stem().string());
}

}  // namespace corvel
