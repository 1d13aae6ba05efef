/*
 * Draws the packed art and sounds onto PNG sheets, so that people can look over a whole build at
 * once. A drawing surface takes positions in UI units, converts them to pixels and offers frames,
 * icons, labels and waveforms; the page functions lay these out and hand back the finished
 * picture. The battle scene is the exception and paints straight onto its backdrop in pixels.
 * WriteContactSheets picks the pages for which there is art and draws them in parallel, each with
 * its own surface, reading the shared pack result without changing it.
 */
#include "ContactSheet.h"

#include "WorldParts.h"

#include <fstream>
#include <functional>

#include "Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvel::pack {

namespace {

// Absolute paths, handed to the fonts of every sheet, so the machine that draws the sheets must
// have these files installed.
const std::filesystem::path TITLE_FONT = "/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf";
const std::filesystem::path BODY_FONT = "/usr/share/fonts/truetype/vollkorn/Vollkorn-Medium.ttf";

/// The palette's colours that the sheets letter and tint with.
struct Colours {
    // Every sheet looks up all six colours when it is built, including those that its page does
    // not use.
    explicit Colours(const Palette& palette)
        : ink(palette.ColourNamed("ink", "the contact sheet")),
          gold(palette.ColourNamed("gold", "the contact sheet")),
          parchment(palette.ColourNamed("parchment", "the contact sheet")),
          muted(palette.ColourNamed("muted", "the contact sheet")),
          health(palette.ColourNamed("health", "the contact sheet")),
          magic(palette.ColourNamed("magic", "the contact sheet")) {}

    Colour ink, gold, parchment, muted, health, magic;
};

/// A sheet in UI units (the game's 720-unit-high canvas) drawn at `scale` pixels per unit.
class Sheet {
public:
    // The members are initialised in the order of their declaration, and the image needs both the
    // scale (through Px) and the ink colour. Moving the image above either of them would read a
    // value that is not set yet. Only a reference to the pack result is kept, so it must outlive
    // the sheet.
    Sheet(const PackResult& result, int widthUnits, int heightUnits, float scale)
        : result(result),
          scale(scale),
          colours(result.palette),
          image(Px(widthUnits), Px(heightUnits), colours.ink.Premultiplied()),
          title(TITLE_FONT),
          body(BODY_FONT) {}

    // Rounds to the nearest pixel, halves away from zero: at scale 1.5, 5 units are 7.5 and become
    // 8 pixels.
    int Px(float units) const { return static_cast<int>(std::lround(units * scale)); }
    // Position and size are rounded separately, so a right edge can differ by a pixel from the
    // rounded sum. At scale 1.5, x = 1 and w = 1 give 2 + 2 = 4, while 2 units alone give 3.
    Rect PxRect(Rect units) const { return {Px(units.x), Px(units.y), Px(units.w), Px(units.h)}; }

    // The pages ask for pictures by fixed names, so renaming a recipe makes the page that shows it
    // fail here instead of leaving a gap.
    const PackedPicture& Picture(std::string_view name) const {
        for (const PackedPicture& picture : result.pictures) {
            if (picture.recipe.name == name) return picture;
        }
        throw std::runtime_error(fmt::format("the contact sheet shows \"{}\", which no recipe makes", name));
    }

    const PackedIcon& Icon(std::string_view name) const {
        for (const PackedIcon& icon : result.icons) {
            if (icon.recipe.name == name) return icon;
        }
        throw std::runtime_error(
            fmt::format("the contact sheet shows the icon \"{}\", which no recipe makes", name));
    }

    /// Draws a picture into a rectangle in units, nine-sliced when it has a border, its shadow outside.
    void Frame(const PackedPicture& picture, Rect units, Colour tint = {1, 1, 1, 1}) {
        // Sheet pixels per picture pixel: at scale 1.5, a picture with 2 pixels per unit is drawn
        // at 0.75.
        const float perPixel = scale / static_cast<float>(picture.recipe.pixelsPerUnit);
        const Edges& out = picture.painted.outset;
        const Rect to = PxRect(units);
        // The given rectangle is the frame's body, and the outset is added around it. At 0.75, an
        // outset of 8 pixels on each side turns a body 150 pixels wide into a layer of 162 that
        // starts 6 further left. Callers can therefore align frames without thinking of their
        // shadows.
        const Rect with{to.x - static_cast<int>(std::lround(out.left * perPixel)),
                        to.y - static_cast<int>(std::lround(out.top * perPixel)),
                        to.w + static_cast<int>(std::lround((out.left + out.right) * perPixel)),
                        to.h + static_cast<int>(std::lround((out.top + out.bottom) * perPixel))};
        const Image& source = picture.painted.image;
        Image layer(with.w, with.h);
        if (picture.recipe.border) {
            const Edges b = *picture.recipe.border;
            // The recipe's border is measured from the body, but the painted image also contains
            // the outset. Adding the two keeps shadow and corner together in the slices that are
            // not stretched.
            const Edges border{b.left + out.left, b.top + out.top, b.right + out.right,
                               b.bottom + out.bottom};
            layer.DrawNineSlice(source, border, {0, 0, with.w, with.h}, perPixel);
        } else {
            layer.DrawStretched(source, {0, 0, source.Width(), source.Height()}, {0, 0, with.w, with.h});
        }
        // Only colour is multiplied here. The tint's alpha is applied to the whole layer when it
        // is composited, so a tint that merely fades skips this loop.
        if (tint.r != 1 || tint.g != 1 || tint.b != 1) {
            for (int y = 0; y < layer.Height(); ++y) {
                for (int x = 0; x < layer.Width(); ++x) {
                    Pixel& p = layer.At(x, y);
                    p = {p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a};
                }
            }
        }
        image.Composite(layer, with.x, with.y, tint.a);
    }
    void Frame(std::string_view name, Rect units, Colour tint = {1, 1, 1, 1}) {
        Frame(Picture(name), units, tint);
    }

    /// A picture that covers the whole sheet, cropped at its sides like the loading screen.
    void Cover(std::string_view name) {
        const Image& source = Picture(name).painted.image;
        // The larger ratio fills both directions. On a sheet of 1920x1080, a picture of 1600x1200
        // gives 1.2 and 0.9, so it is drawn at 1920x1440 with 180 pixels cut off at top and
        // bottom.
        const float fit = std::max(static_cast<float>(image.Width()) / source.Width(),
                                   static_cast<float>(image.Height()) / source.Height());
        // Rounded up, so that a fraction of a pixel never leaves an uncovered line at the edge.
        const int w = static_cast<int>(std::ceil(source.Width() * fit)),
                  h = static_cast<int>(std::ceil(source.Height() * fit));
        image.DrawStretched(source, {0, 0, source.Width(), source.Height()},
                            {(image.Width() - w) / 2, (image.Height() - h) / 2, w, h});
    }

    // Stretches to the rectangle without keeping proportions; callers pass one of the right shape.
    void IconAt(const Image& icon, Rect units) {
        const Rect to = PxRect(units);
        image.DrawStretched(icon, {0, 0, icon.Width(), icon.Height()}, to);
    }

    enum class Align { Left, Centre };
    // The y value is the baseline, not the top of the letters. For centred text x is the middle,
    // and half the measured width is taken off in pixels, after scaling.
    void Label(std::string_view line, float x, float baseline, float size, Colour colour, bool bold = false,
               Align align = Align::Left, float shadow = 0.8f) {
        const Text& font = bold ? title : body;
        const int pixels = Px(size);
        int at = Px(x);
        if (align == Align::Centre) at -= font.Measure(line, pixels) / 2;
        font.Draw(image, line, at, Px(baseline), pixels, colour, shadow);
    }
    /// The largest size up to `size` at which a line fits `width` units.
    float Fit(std::string_view line, float size, float width, bool bold) const {
        // Measures once and scales in proportion: a line of 192 pixels at size 18 that has 128 to
        // fit in gets size 12. Sizes stop at 10 to stay legible, so a very long line can still be
        // wider than asked.
        const Text& font = bold ? title : body;
        const int measured = font.Measure(line, Px(size));
        return measured <= Px(width)
                   ? size
                   : std::max(10.0f, size * static_cast<float>(Px(width)) / static_cast<float>(measured));
    }

    // Each column of pixels shows the lowest and highest sample of its share of the sound, over
    // all channels together. An empty sound draws as a flat line.
    void Waveform(const Sound& sound, Rect units, Colour colour) {
        const Rect to = PxRect(units);
        const size_t frames = sound.Frames();
        const float middle = to.y + to.h / 2.0f, half = to.h / 2.0f;
        for (int column = 0; column < to.w; ++column) {
            if (to.x + column < 0 || to.x + column >= image.Width()) continue;
            // Multiplying before dividing spreads the remainder evenly over the columns. With
            // 44100 frames over 300 columns, column 2 takes frames 294 to 440, and column 3 starts
            // at 441. A sound with fewer frames than columns still gets one frame per column, so
            // some are repeated.
            const size_t from = frames * static_cast<size_t>(column) / static_cast<size_t>(to.w);
            const size_t until =
                std::max(from + 1, frames * static_cast<size_t>(column + 1) / static_cast<size_t>(to.w));
            // Starting from zero ties every column to the middle line, so silence still leaves a
            // thin trace.
            float low = 0, high = 0;
            for (const auto& channel : sound.channels) {
                for (size_t i = from; i < std::min(until, frames); ++i) {
                    low = std::min(low, channel[i]);
                    high = std::max(high, channel[i]);
                }
            }
            // Shown against full scale, so a soft sound looks soft.
            const int top = static_cast<int>(std::floor(middle - high * half));
            const int bottom = static_cast<int>(std::ceil(middle - low * half));
            // Samples beyond full scale would reach outside the strip, and a strip may reach
            // outside the sheet; both are cut off here, because the pixels are written directly.
            const int lowest = std::min({bottom, to.y + to.h - 1, image.Height() - 1});
            for (int y = std::max({top, to.y, 0}); y <= lowest; ++y) {
                Pixel& p = image.At(to.x + column, y);
                // Pixels hold premultiplied colour, so the new paint is added to what remains of
                // the old: at 0.85 opacity, 0.15 of the background shows through and an opaque
                // sheet stays opaque.
                const Pixel paint = Colour{colour.r, colour.g, colour.b, 0.85f}.Premultiplied();
                p = {paint.r + p.r * (1 - paint.a), paint.g + p.g * (1 - paint.a),
                     paint.b + p.b * (1 - paint.a), paint.a + p.a * (1 - paint.a)};
            }
        }
    }

    const PackResult& result;
    float scale;
    Colours colours;
    Image image;
    Text title;
    Text body;
};

// The text is centred across the button. Its baseline lies 8 units below the middle, which makes
// letters of size 22 look centred in height.
void Button(Sheet& sheet, std::string_view frame, std::string_view label, Rect units, Colour text) {
    sheet.Frame(frame, units);
    sheet.Label(label, units.x + units.w / 2.0f, units.y + units.h / 2.0f + 8, 22, text, true,
                Sheet::Align::Centre, 0.35f);
}

void Bar(Sheet& sheet, Rect units, float fill, Colour colour, std::string_view label) {
    const Colours& c = sheet.colours;
    sheet.Frame("bar_track", units);
    // The fill sits 4 units inside the track on every side. It is never narrower than it is high,
    // so that its rounded ends keep their shape at low values. In a bar of 300 by 32, a fill of
    // 0.72 is 210 units wide and 24 high.
    const int inner = units.h - 8;
    sheet.Frame("bar_fill",
                {units.x + 4, units.y + 4, std::max(inner, static_cast<int>((units.w - 8) * fill)), inner},
                colour);
    sheet.Label(label, units.x + units.w / 2.0f, units.y + units.h / 2.0f + 7, 20, c.parchment, true,
                Sheet::Align::Centre, 0.9f);
}

Image Overview(const PackResult& result) {
    // The canvas of 1280x720 units comes out at 1920x1080 pixels.
    Sheet sheet(result, 1280, 720, 1.5f);
    const Colours& c = sheet.colours;
    sheet.Cover("loading");

    // A window as a screen would open it: banner, tabs, a list of cards, bars and its buttons.
    const Rect window{72, 88, 720, 560};
    sheet.Frame("window", window);
    sheet.Frame("banner", {window.x + 180, window.y - 28, 360, 72});
    sheet.Label("The Quartermaster", window.x + 360.0f, window.y + 18, 30, c.parchment, true,
                Sheet::Align::Centre);
    const char* tabs[3] = {"Supplies", "Arms", "Relics"};
    for (int i = 0; i < 3; ++i) {
        const Rect tab{window.x + 40 + i * 168, window.y + 64, 160, 56};
        sheet.Frame(i == 0 ? "tab_selected" : "tab_normal", tab);
        sheet.Label(tabs[i], tab.x + 80.0f, tab.y + 36, 22, i == 0 ? c.parchment : c.muted, true,
                    Sheet::Align::Centre, 0.4f);
    }
    const Rect inset{window.x + 32, window.y + 120, window.w - 64, 264};
    sheet.Frame("inset", inset);
    const struct {
        const char* icon;
        const char* name;
        const char* price;
    } goods[7] = {{"gold", "Gold", "1,250"},        {"gems", "Gems", "40"},
                  {"stamina", "Stamina", "18/20"},  {"sword", "Longsword", "320"},
                  {"shield", "Kite Shield", "280"}, {"potion", "Draught", "45"},
                  {"skull", "Bone Charm", "90"}};
    // Seven goods in rows of four: index 5 has column 1 and row 1, so its card starts 176 units
    // right of and 136 below the corner of the inset.
    for (int i = 0; i < 7; ++i) {
        const Rect card{inset.x + 16 + (i % 4) * 160, inset.y + 16 + (i / 4) * 120, 144, 112};
        sheet.Frame("card", card);
        sheet.IconAt(sheet.Icon(goods[i].icon).image, {card.x + 40, card.y + 6, 64, 64});
        sheet.Label(goods[i].name, card.x + 72.0f, card.y + 84, 18, c.parchment, true, Sheet::Align::Centre,
                    0.3f);
        sheet.Label(goods[i].price, card.x + 72.0f, card.y + 104, 16, c.muted, false, Sheet::Align::Centre,
                    0.3f);
    }
    // The eighth place of the same grid, column 3 of row 1, as a faded empty card. Its numbers
    // repeat the grid's steps of 160 and 120 and must change with them.
    const Rect spare{inset.x + 16 + 3 * 160, inset.y + 16 + 120, 144, 112};
    sheet.Frame("card", spare, {1, 1, 1, 0.45f});
    // Fill and label are not linked, so they have to be kept in step by hand: 0.72 goes with 72 of
    // 100, and 0.4 with 8 of 20.
    Bar(sheet, {window.x + 40, window.y + 400, 300, 32}, 0.72f, c.health, "Health 72 / 100");
    Bar(sheet, {window.x + 380, window.y + 400, 300, 32}, 0.4f, c.magic, "Focus 8 / 20");
    sheet.Label("Prices fall when the caravan is in town.", window.x + 40.0f, window.y + 470, 20, c.muted);
    Button(sheet, "button_plain_normal", "Leave", {window.x + 40, window.y + 480, 200, 56}, c.parchment);
    Button(sheet, "button_gold_normal", "Buy", {window.x + window.w - 240, window.y + 480, 200, 56}, c.ink);

    // Beside it, every state of both buttons and a strip per sound.
    const Rect side{840, 88, 376, 560};
    sheet.Frame("card", side);
    sheet.Label("Buttons", side.x + 24.0f, side.y + 44, 26, c.gold, true);
    const char* states[4] = {"normal", "highlighted", "pressed", "disabled"};
    const char* names[4] = {"Normal", "Hover", "Pressed", "Disabled"};
    for (int i = 0; i < 4; ++i) {
        // Index 3 is the disabled state, the only one with weaker lettering. The frames' names are
        // put together from the state names, so each of the eight must exist as a recipe.
        const Colour goldText = i == 3 ? Colour{c.ink.r, c.ink.g, c.ink.b, 0.6f} : c.ink;
        const Colour plainText = i == 3 ? c.muted : c.parchment;
        Button(sheet, fmt::format("button_gold_{}", states[i]), names[i],
               {side.x + 24, side.y + 64 + i * 64, 156, 56}, goldText);
        Button(sheet, fmt::format("button_plain_{}", states[i]), names[i],
               {side.x + 196, side.y + 64 + i * 64, 156, 56}, plainText);
    }
    sheet.Label("Sounds", side.x + 24.0f, side.y + 364, 26, c.gold, true);
    int lane = 0;
    for (const PackedSound& sound : result.sounds) {
        // Strips start at 468 and follow every 56 units. The card ends at 648, which leaves room
        // for three of them.
        const Rect strip{side.x + 24, side.y + 380 + lane * 56, 328, 48};
        sheet.Frame("inset", strip);
        sheet.Waveform(sound.sound, {strip.x + 96, strip.y + 6, strip.w - 108, strip.h - 12}, c.gold);
        sheet.Label(sound.name, strip.x + 14.0f, strip.y + 31, 18, c.parchment, true, Sheet::Align::Left,
                    0.3f);
        ++lane;
    }
    // The image is a member of the local sheet, not a local itself, so a plain return would copy
    // it; the move is needed here.
    return std::move(sheet.image);
}

Image Everything(const PackResult& result) {
    // Three columns of frames, a row of backdrops, a row of icons and one strip per sound.
    const int columns = 4;
    int frames = 0, backdrops = 0;
    // A picture with a border counts as a frame, one without as a backdrop. The two loops below
    // split the pictures by the same test; if they differed, the height worked out here would no
    // longer match what is drawn.
    for (const PackedPicture& picture : result.pictures) (picture.recipe.border ? frames : backdrops) += 1;
    // Rounds up to whole rows: nine frames in four columns need three rows. Icons do the same with
    // eight to a row.
    const int frameRows = (frames + columns - 1) / columns;
    const int iconRows = (static_cast<int>(result.icons.size()) + 7) / 8;
    // Must cover every step that y takes below. Apart from the rows themselves, y moves 240 units
    // from the top to the first sound strip, while the fixed parts here add up to 288, so 48 are
    // left as a margin. A new section or a larger gap has to be added in both places.
    const int height = 64 + frameRows * 176 + 64 + backdrops * 320 + 64 + iconRows * 150 + 64 +
                       static_cast<int>(result.sounds.size()) * 112 + 32;
    Sheet sheet(result, 1280, height, 1.5f);
    const Colours& c = sheet.colours;
    int y = 48;
    sheet.Label("Frames", 32, static_cast<float>(y), 30, c.gold, true);
    y += 24;
    int index = 0;
    for (const PackedPicture& picture : result.pictures) {
        if (!picture.recipe.border) continue;
        const Rect cell{32 + (index % columns) * 308, y + (index / columns) * 176, 292, 160};
        // Frames are shown at twice their natural width, to show how they stretch, within limits
        // of 260 by 112 units. A picture of 192x96 at 2 pixels per unit becomes 192 by 48 and is
        // centred with 50 units free on each side.
        const int w = std::min(260, picture.painted.image.Width() / picture.recipe.pixelsPerUnit * 2);
        const int h = std::min(112, picture.painted.image.Height() / picture.recipe.pixelsPerUnit);
        sheet.Frame(picture, {cell.x + (cell.w - w) / 2, cell.y + 8 + (112 - h) / 2, w, h});
        sheet.Label(picture.recipe.name, cell.x + cell.w / 2.0f, cell.y + 148, 18, c.muted, false,
                    Sheet::Align::Centre);
        ++index;
    }
    y += frameRows * 176 + 40;
    sheet.Label("Backdrops", 32, static_cast<float>(y), 30, c.gold, true);
    y += 16;
    for (const PackedPicture& picture : result.pictures) {
        if (picture.recipe.border) continue;
        const float aspect =
            static_cast<float>(picture.painted.image.Width()) / picture.painted.image.Height();
        // The height is fixed and the width follows the picture's shape: 16 to 9 gives 483 units,
        // and the name goes to the right of it.
        const int h = 272, w = static_cast<int>(h * aspect);
        sheet.Frame(picture, {32, y, w, h});
        sheet.Label(picture.recipe.name, 48.0f + w, y + 32.0f, 20, c.muted);
        y += 320;
    }
    y += 40;
    sheet.Label("Icons", 32, static_cast<float>(y), 30, c.gold, true);
    y += 16;
    for (size_t i = 0; i < result.icons.size(); ++i) {
        const int column = static_cast<int>(i % 8), row = static_cast<int>(i / 8);
        const Rect cell{32 + column * 152, y + row * 150, 136, 136};
        sheet.Frame("card", cell);
        sheet.IconAt(result.icons[i].image, {cell.x + 20, cell.y + 8, 96, 96});
        // The same icon once more at 24 units, to show whether it can still be read when small.
        sheet.IconAt(result.icons[i].image, {cell.x + 104, cell.y + 96, 24, 24});
        sheet.Label(result.icons[i].recipe.name, cell.x + 60.0f, cell.y + 124, 18, c.parchment, true,
                    Sheet::Align::Centre, 0.3f);
    }
    y += iconRows * 150 + 40;
    sheet.Label("Sounds", 32, static_cast<float>(y), 30, c.gold, true);
    y += 16;
    for (const PackedSound& sound : result.sounds) {
        const Rect strip{32, y, 1216, 96};
        sheet.Frame("inset", strip);
        sheet.Waveform(sound.sound, {strip.x + 240, strip.y + 8, strip.w - 256, strip.h - 16}, c.gold);
        sheet.Label(sound.name, strip.x + 20.0f, strip.y + 40, 22, c.parchment, true);
        const double seconds = static_cast<double>(sound.sound.Frames()) / sound.sound.sampleRate;
        // A quarter of a second reads "250 ms", and 2.4 seconds read "2.4 s".
        const std::string length =
            seconds < 1 ? fmt::format("{:.0f} ms", seconds * 1000) : fmt::format("{:.1f} s", seconds);
        sheet.Label(fmt::format("{}{}", length, sound.score.loop ? ", loops" : ""), strip.x + 20.0f,
                    strip.y + 70, 18, c.muted);
        y += 112;
    }
    return std::move(sheet.image);
}

/// One family of the sample world's art on cards, the way a reviewer compares them: alike in size,
/// each named, standing on a common floor where they are figures.
Image Gallery(const PackResult& result, std::string_view title, const WorldArt::Named& items, int cellWidth,
              int cellHeight, bool standing) {
    // As many columns as fit into 1216 units, and at least one. Cells 224 wide take 240 with their
    // gap and give five columns, so twelve items fill three rows; with cells 260 high the sheet is
    // 96 + 3 * 276 + 16 = 940 units high.
    const int columns = std::max(1, 1216 / (cellWidth + 16));
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    Sheet sheet(result, 1280, 96 + rows * (cellHeight + 16) + 16, 1);
    const Colours& c = sheet.colours;
    sheet.Label(title, 32, 56, 32, c.gold, true);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& [name, picture] = items[i];
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const Rect cell{32 + column * (cellWidth + 16), 80 + row * (cellHeight + 16), cellWidth, cellHeight};
        sheet.Frame(standing ? "inset" : "card", cell);
        // Keeps 12 units free above the picture and 32 below it for the name.
        const int room = cellHeight - 44;
        // The smaller ratio makes the whole picture fit. In a cell of 224 by 260 there are 200 by
        // 216 units, so a picture of 400x864 is scaled by 0.25 to 100 by 216. Small pictures are
        // enlarged in the same way.
        const float fit = std::min(static_cast<float>(cellWidth - 24) / static_cast<float>(picture.Width()),
                                   static_cast<float>(room) / static_cast<float>(picture.Height()));
        const int w = std::max(1, static_cast<int>(static_cast<float>(picture.Width()) * fit));
        const int h = std::max(1, static_cast<int>(static_cast<float>(picture.Height()) * fit));
        // Standing pictures share their lower edge, 32 units above the bottom of the cell,
        // whatever their height; others are centred in the space.
        const int top = standing ? cell.y + 12 + room - h : cell.y + 12 + (room - h) / 2;
        sheet.IconAt(picture, {cell.x + (cellWidth - w) / 2, top, w, h});
        // The family's prefix says nothing the sheet's title does not.
        std::string label = name;
        for (const std::string_view prefix : {"abilityIcons_", "monstericons_"}) {
            if (label.starts_with(prefix)) label.erase(0, prefix.size());
        }
        const float size = sheet.Fit(label, 18, static_cast<float>(cellWidth - 8), true);
        sheet.Label(label, cell.x + cellWidth / 2.0f, static_cast<float>(cell.y + cellHeight - 14), size,
                    c.parchment, true, Sheet::Align::Centre, 0.3f);
    }
    return std::move(sheet.image);
}

/// A battle as the game will set it: a backdrop with three allies facing three monsters on the ground,
/// each on a soft shadow, so that a reviewer sees whether the families belong together.
Image BattlePreview(const PackResult& result) {
    const WorldArt& world = result.world;
    // Returns a pointer into the pack result, which stays valid for the whole call, or null when
    // no item has the name.
    auto find = [](const WorldArt::Named& list, std::string_view name) -> const Image* {
        for (const auto& [itemName, image] : list) {
            if (itemName == name) return &image;
        }
        return nullptr;
    };
    const Image* backdrop = find(world.scenery, "dungeon_bg_wolfden");
    if (backdrop == nullptr) return {};
    Image scene = *backdrop;
    const char* allies[] = {"Brannoc Hollowhelm", "Ilvaine of the Reeds", "Quillon Ashgrove"};
    const char* monsters[] = {"Ash Wolf", "Bramble Golem", "Thornback Boar"};
    const Image shadow = [] {
        Image disc(160, 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 160; ++x) {
                const float dx = (x - 80) / 80.0f, dy = (y - 20) / 20.0f;
                // An ellipse that is darkest in the middle, at 0.45, and fades to nothing at its
                // rim; halfway out along the long axis it is about 0.34. The corners would go
                // below zero and are held at zero. Black needs no premultiplying.
                const float a = std::max(0.0f, 1 - dx * dx - dy * dy) * 0.45f;
                disc.At(x, y) = {0, 0, 0, a};
            }
        }
        return disc;
    }();
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            const Image* figure = find(world.figures, side == 0 ? allies[i] : monsters[i]);
            // A figure that was not packed leaves its place empty, and the others keep theirs.
            if (figure == nullptr) continue;
            // The sides mirror each other around x = 800: allies stand at 300, 410 and 640,
            // monsters at 1300, 1190 and 960. The middle one of each side is 60 pixels lower and
            // 60 further out, so the three do not form a straight line.
            const int feetX = side == 0 ? 300 + i * 170 - (i % 2) * 60 : 1300 - i * 170 + (i % 2) * 60;
            const int feetY = 760 + (i % 2) * 60;
            // The longer side becomes 230 pixels, so tall and broad figures take up similar room.
            const float fit = 230.0f / static_cast<float>(std::max(figure->Width(), figure->Height()));
            const int w = static_cast<int>(static_cast<float>(figure->Width()) * fit);
            const int h = static_cast<int>(static_cast<float>(figure->Height()) * fit);
            // Drawn before the figure, so that the feet stand on the shadow. The disc's centre
            // lies 2 pixels above the line of the feet.
            scene.Composite(shadow, feetX - 80, feetY - 22);
            scene.DrawStretched(*figure, {0, 0, figure->Width(), figure->Height()},
                                {feetX - w / 2, feetY - h, w, h});
        }
    }
    return scene;
}

}  // namespace

void WriteContactSheets(const PackResult& result, const std::filesystem::path& folder) {
    const WorldArt& world = result.world;
    struct Job {
        const char* file;
        std::function<Image()> draw;
    };
    // The drawing functions hold references to the pack result and its world, so they may only run
    // while this call lasts. Pages for the sample world are added only when it has art for them;
    // the first two are always drawn.
    std::vector<Job> jobs = {{"overview.png", [&] { return Overview(result); }},
                             {"all.png", [&] { return Everything(result); }}};
    if (!world.icons.empty())
        jobs.push_back({"icons.png", [&] { return Gallery(result, "Icons", world.icons, 136, 150, false); }});
    if (!world.figures.empty())
        jobs.push_back(
            {"figures.png", [&] { return Gallery(result, "Fighters", world.figures, 224, 260, true); }});
    if (!world.dolls.empty())
        jobs.push_back(
            {"dolls.png", [&] { return Gallery(result, "Paper dolls", world.dolls, 224, 380, true); }});
    if (!world.scenery.empty())
        jobs.push_back({"scenery.png", [&] {
                            return Gallery(result, "Backdrops and maps", world.scenery, 392, 250, false);
                        }});
    if (!world.scenery.empty() && !world.figures.empty())
        jobs.push_back({"battle.png", [&] { return BattlePreview(result); }});
    // Each sheet has its own fonts, so that they draw side by side.
    RunInParallel(jobs.size(), [&](size_t i) {
        const std::vector<uint8_t> png = jobs[i].draw().EncodePng();
        // Does nothing when the folder is already there, so the parallel jobs may each call it.
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / jobs[i].file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A file that could not be opened is caught here too, since writing to a failed stream
        // leaves it failed.
        if (!out) throw std::runtime_error(fmt::format("cannot write {}", (folder / jobs[i].file).string()));
    });
}

}  // namespace corvel::pack
