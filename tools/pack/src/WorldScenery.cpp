// Backdrops of battles, raids and towns, drawn as layers of a sky, two ranges of hills with props
// standing on the nearer, a lit ground and a vignette; and the parchment maps of the world, its
// provinces, territories and instances, with coasts, forests and mountains.

#include "Json.h"
#include "Svg.h"
#include "WorldParts.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace corvel::pack {

namespace {

// Draws landscapes and maps as SVG text, rasterises them and wraps them in archives. DrawScenery
// lists a job per roster entry, lets worker threads paint through DrawScene or DrawMap, and only
// then builds the archives one after another, so a single thread writes to the shared WorldArt.
// Both painters seed a Dice with the archive's name and take hills, coasts and the places of props
// from it. The Dice keeps state, so adding or removing a draw changes the values that follow in
// that picture. Ridge turns draws into a wavy line, used for hills and coasts alike.
constexpr int SCENE_W = 1600, SCENE_H = 900;
constexpr int MAP_W = 1600, MAP_H = 1000;
// At this scale a backdrop of 1600 by 900 pixels spans 16 by 9 units. A map template drawn with
// detail 2 spans twice as many units each way as one with detail 1.
constexpr float SCENERY_PIXELS_PER_UNIT = 100;

/// Repeatable numbers from a name, so that each backdrop keeps its hills from build to build.
class Dice {
public:
    // Hashes the name with FNV-1a to make the seed. The cast to uint8_t keeps bytes above 127 from
    // being sign-extended where char is signed, which would give another seed there.
    explicit Dice(std::string_view name) {
        for (const char c : name) state = (state ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    }
    // One xorshift step, then the top 24 bits as a fraction. A float holds 24 bits exactly, so the
    // result runs from 0 to just below 1 and is not rounded up to 1.
    float Next() {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    }
    // Costs exactly one draw, whatever the range.
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    // The starting value of FNV-1a. It also serves an empty name: the shifts in Next need a state
    // other than zero, since zero would stay zero.
    uint64_t state = 0xcbf29ce484222325ull;
};

/// A range of hills: a few waves of random phase about a base height.
struct Ridge {
    float base, amplitude;
    float phase[3], frequency[3];
    // Takes six draws from the caller's dice, a phase and a frequency for each wave. The first
    // wave's frequency lies between 0.0032 and 0.0056, a length of about 1960 down to 1120 pixels;
    // the second and third are about two and three times as fast.
    Ridge(Dice& dice, float base, float amplitude) : base(base), amplitude(amplitude) {
        for (int i = 0; i < 3; ++i) {
            phase[i] = dice.Between(0, 2 * std::numbers::pi_v<float>);
            frequency[i] = dice.Between(0.8f, 1.4f) * static_cast<float>(i + 1) * 0.004f;
        }
    }
    // The waves weigh 1, 1/2 and 1/3 of the amplitude, so the line strays at most 1.83 times the
    // amplitude from its base. With base 500 and amplitude 70 it stays between about 372 and 628.
    float At(float x) const {
        float y = base;
        for (int i = 0; i < 3; ++i)
            y += amplitude / static_cast<float>(i + 1) * std::sin(x * frequency[i] + phase[i]);
        return y;
    }
    // Outlines the area below the line, down to the bottom edge, as a closed shape. Points lie 20
    // pixels apart, so the width should be a multiple of 20: at 1600 the last point falls on the
    // right edge, while another width would end in a slanted side.
    std::string Path(int width, int height) const {
        std::string d = fmt::format("M0 {} ", height);
        for (int x = 0; x <= width; x += 20) d += fmt::format("L{} {:.1f} ", x, At(static_cast<float>(x)));
        return d + fmt::format("L{} {} Z", width, height);
    }
};

// The viewBox equals the nominal size, so coordinates in the body are pixels of that size and
// rasterising larger or smaller scales the whole drawing. The body is passed as an argument, not
// as part of the format, so braces in it are left alone.
std::string Svg(int width, int height, const std::string& body) {
    return fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">{2}</svg>)~",
        width, height, body);
}

// The search resumes behind the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty, or the loop would keep finding it.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// A shape of the icon set in one colour, its bottom centre at (x, y), `size` pixels square.
std::string Prop(const WorldContext& context, const std::string& shape, float x, float y, float size,
                 const std::string& colour, float opacity, std::string_view where) {
    // A shape from a view 512 units wide, asked for at 256 pixels, is scaled by 0.5. The
    // translation stands before the scale in the transform, so it is counted in pixels of the
    // picture and not in units of the shape.
    const float scale = size / static_cast<float>(context.shapes.ViewSize());
    // In SVG currentColor follows the color property, which this group does not set, so setting
    // fill alone would not tint those parts; the word is replaced by the colour itself.
    return fmt::format(
        R"~(<g transform="translate({:.1f} {:.1f}) scale({:.4f})" fill="{}" opacity="{:.2f}">{}</g>)~",
        x - size / 2, y - size, scale, colour, opacity,
        Replaced(context.shapes.Body(shape, where), "currentColor", colour));
}

Image DrawScene(const WorldContext& context, const std::string& name, const JsonNode& recipe) {
    Dice dice(name);
    // Colours go through the parser and are written out again by HexOf, so the recipe's raw text
    // is not pasted into the SVG.
    const auto colour = [&](const JsonNode& node) {
        return HexOf(ParseHexColour(node.String(), node.Where()));
    };
    // Sky and ground are read by position, the first colour at the top and the second at the
    // bottom, so each list needs at least two entries.
    const std::vector<JsonNode> sky = recipe["sky"].Items(), ground = recipe["ground"].Items();
    const std::string light = colour(recipe["light"]);
    const std::string where = recipe.Where();

    const std::string skyLayer = Svg(
        SCENE_W, SCENE_H,
        fmt::format(
            R"~(<defs><linearGradient id="s" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{0}">)~"
            R"~(<stop offset="0" stop-color="{1}"/><stop offset="1" stop-color="{2}"/></linearGradient>)~"
            R"~(<radialGradient id="sun" gradientUnits="userSpaceOnUse" cx="{3}" cy="330" r="520">)~"
            R"~(<stop offset="0" stop-color="{4}" stop-opacity="0.55"/><stop offset="1" stop-color="{4}" stop-opacity="0"/>)~"
            R"~(</radialGradient></defs><rect width="{5}" height="{0}" fill="url(#s)"/>)~"
            R"~(<rect width="{5}" height="{0}" fill="url(#sun)"/>)~",
            SCENE_H, colour(sky[0]), colour(sky[1]), dice.Between(400, 1200), light, SCENE_W));
    // The far ridge takes its draws before the near one. Since y grows downwards, base 640 puts
    // the near hills lower in the picture than base 500.
    const Ridge far(dice, 500, 70), near(dice, 640, 34);
    // Over the far hills lies a band of light from y 470 to 640, growing from clear to 0.28
    // opacity towards the foot of the range.
    const std::string farLayer = Svg(
        SCENE_W, SCENE_H,
        fmt::format(
            R"~(<path d="{}" fill="{}"/><defs><linearGradient id="m" gradientUnits="userSpaceOnUse" x1="0" y1="470" x2="0" y2="640">)~"
            R"~(<stop offset="0" stop-color="{}" stop-opacity="0"/><stop offset="1" stop-color="{}" stop-opacity="0.28"/>)~"
            R"~(</linearGradient></defs><rect y="470" width="{}" height="170" fill="url(#m)"/>)~",
            far.Path(SCENE_W, SCENE_H), colour(recipe["far"]), light, light, SCENE_W));
    std::string props;
    const std::vector<JsonNode> shapes = recipe["props"].Items();
    const std::string nearColour = colour(recipe["near"]);
    for (size_t i = 0; i < shapes.size(); ++i) {
        // Props keep to the sides, leaving the middle, where the board stands, open.
        const float slot = (static_cast<float>(i) + 0.5f) / static_cast<float>(shapes.size());
        const float x = slot < 0.5f ? slot * 0.8f * SCENE_W : (0.2f + slot * 0.8f) * SCENE_W;
        const float size = dice.Between(170, 270);
        // The foot is sunk 30 pixels below the ridge because the height is taken at x, before the
        // shift of up to 40. The near ridge falls by at most about 0.57 per pixel, some 23 pixels
        // over that shift, so the middle of the foot stays below the hill line.
        props += Prop(context, shapes[i].String(), x + dice.Between(-40, 40), near.At(x) + 30, size,
                      nearColour, 1, where);
    }
    // The props come before the hill in the SVG, so the hill covers their feet, and as both use
    // one colour they join into a single silhouette.
    const std::string nearLayer =
        Svg(SCENE_W, SCENE_H,
            props + fmt::format(R"~(<path d="{}" fill="{}"/>)~", near.Path(SCENE_W, SCENE_H), nearColour));
    const std::string groundLayer = Svg(
        SCENE_W, SCENE_H,
        fmt::format(
            R"~(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="690" x2="0" y2="{0}">)~"
            R"~(<stop offset="0" stop-color="{1}"/><stop offset="1" stop-color="{2}"/></linearGradient>)~"
            R"~(<radialGradient id="l" gradientUnits="userSpaceOnUse" cx="800" cy="780" r="520">)~"
            R"~(<stop offset="0" stop-color="{3}" stop-opacity="0.22"/><stop offset="1" stop-color="{3}" stop-opacity="0"/></radialGradient></defs>)~"
            R"~(<path d="M0 {0} L0 700 Q400 676 800 690 Q1200 704 {4} 684 L{4} {0} Z" fill="url(#g)"/>)~"
            R"~(<rect y="640" width="{4}" height="{5}" fill="url(#l)"/>)~",
            SCENE_H, colour(ground[0]), colour(ground[1]), light, SCENE_W, SCENE_H - 640));
    // The middle is clear out to 450 pixels from the centre at (800, 470). The upper corners lie
    // about 928 pixels away and get an opacity of about 0.61.
    const std::string vignette = Svg(
        SCENE_W, SCENE_H,
        fmt::format(
            R"~(<defs><radialGradient id="v" gradientUnits="userSpaceOnUse" cx="800" cy="470" r="1000">)~"
            R"~(<stop offset="0.45" stop-color="{0}" stop-opacity="0"/><stop offset="1" stop-color="{0}" stop-opacity="0.7"/>)~"
            R"~(</radialGradient></defs><rect width="{1}" height="{2}" fill="url(#v)"/>)~",
            HexOf(context.palette.ColourNamed("ink", where)), SCENE_W, SCENE_H));

    // The far range is hazy: drawn at half size, blurred and stretched back, which is all a haze needs.
    Image scene = RasteriseSvg(skyLayer, SCENE_W, SCENE_H, where);
    // A blur of 1.5 at half size spreads about 3 pixels once the layer is stretched to full size.
    const Image haze =
        RasteriseSvg(farLayer, SCENE_W / 2, SCENE_H / 2, where).Blurred(1.5f, Image::Edge::Clamp);
    scene.DrawStretched(haze, {0, 0, haze.Width(), haze.Height()}, {0, 0, SCENE_W, SCENE_H});
    // From here the layers go on from back to front: the near hills cover the haze, the ground
    // covers the foot of the hills, and the vignette comes last so that it darkens everything
    // under it.
    scene.Composite(RasteriseSvg(nearLayer, SCENE_W, SCENE_H, where), 0, 0);
    scene.Composite(RasteriseSvg(groundLayer, SCENE_W, SCENE_H, where), 0, 0);
    scene.Composite(RasteriseSvg(vignette, SCENE_W, SCENE_H, where), 0, 0);
    return scene;
}

Image DrawMap(const WorldContext& context, const std::string& name, const JsonNode& recipe) {
    Dice dice(name);
    const std::string where = recipe.Where();
    // "none" gives a map without a coast, and "west" and "north" choose those edges; any other
    // word puts the sea along the bottom.
    const std::string sea = recipe.String("sea", "none");
    // A map that spans several screens is drawn that many times finer, its marks that many times
    // smaller, so that it stays sharp and its mountains keep the size of a territory's.
    const int detail = recipe.Int("detail", 1);
    if (detail < 1 || detail > 3) recipe["detail"].Fail("runs from 1 to 3");
    // The drawing stays 1600 by 1000 units whatever the detail. At detail 2 a mountain of 110 to
    // 160 units shrinks to 55 to 80 and is rasterised at twice the size, so it covers 110 to 160
    // pixels again. Coast, frame and compass are not multiplied by this and grow with the picture.
    const float fine = 1.0f / static_cast<float>(detail);
    const std::string ink = "#6b4a2b";
    // The gradient "v" is only defined here; the closing rectangle uses it once the marks are
    // drawn, so it shades them too.
    std::string body = fmt::format(
        R"~(<defs><linearGradient id="p" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{1}">{2}</linearGradient>)~"
        R"~(<radialGradient id="v" gradientUnits="userSpaceOnUse" cx="{3}" cy="{4}" r="{5}"><stop offset="0.55" stop-color="#7a5028" stop-opacity="0"/>)~"
        R"~(<stop offset="1" stop-color="#7a5028" stop-opacity="0.55"/></radialGradient></defs><rect width="{0}" height="{1}" fill="url(#p)"/>)~",
        MAP_W, MAP_H, SvgStops(context.palette.GradientNamed("parchment", where)), MAP_W / 2, MAP_H / 2,
        MAP_W * 0.72f);
    for (int i = 0; i < 9; ++i) {
        body += fmt::format(R"~(<circle cx="{:.0f}" cy="{:.0f}" r="{:.0f}" fill="#b8905a" opacity="0.07"/>)~",
                            dice.Between(0, MAP_W), dice.Between(0, MAP_H), dice.Between(60, 220));
    }

    // Land is what the sea leaves: a band along one edge, its coast a ridge of waves.
    Rect land{90, 90, MAP_W - 180, MAP_H - 180};
    if (sea != "none") {
        const bool vertical = sea == "west";
        // For a western sea the ridge is read sideways: its height is the coast's x and t runs
        // down the picture. Base 330 and amplitude 45 keep that coast between 247.5 and 412.5,
        // left of the land, which starts at 420.
        const Ridge coast(dice, vertical ? 330 : (sea == "north" ? 260 : MAP_H - 260), 45);
        std::string d;
        const int length = vertical ? MAP_H : MAP_W;
        for (int t = 0; t <= length; t += 20) {
            const float c = coast.At(static_cast<float>(t));
            d += vertical ? fmt::format("{}{:.1f} {} ", t ? "L" : "M", c, t)
                          : fmt::format("{}{} {:.1f} ", t ? "L" : "M", t, c);
        }
        // Closes the shape along the picture's own edge. It is kept apart from d because the fill
        // needs the closed shape, while the ink lines use d alone and so do not run along the
        // border.
        const std::string close = vertical         ? fmt::format("L0 {} L0 0 Z", MAP_H)
                                  : sea == "north" ? fmt::format("L{} 0 L0 0 Z", MAP_W)
                                                   : fmt::format("L{} {} L0 {} Z", MAP_W, MAP_H, MAP_H);
        // The third path repeats the coast as a faint line moved 18 units out to sea, so the
        // direction of the shift depends on the side.
        body += fmt::format(
            R"~(<path d="{0}{1}" fill="#9ab4ac" opacity="0.9"/><path d="{0}" fill="none" stroke="{2}" stroke-width="4"/>)~"
            R"~(<path d="{0}" fill="none" stroke="{2}" stroke-width="2" opacity="0.35" transform="translate({3})"/>)~",
            d, close, ink, vertical ? "-18 0" : (sea == "north" ? "0 -18" : "0 18"));
        for (int i = 0; i < 14; ++i) {
            // x is the left end of a mark 48 units wide. Along a horizontal coast the largest
            // start, 1520, ends at 1568, inside the frame line at 1576.
            const float x = vertical ? dice.Between(30, 240) : dice.Between(40, MAP_W - 80);
            const float y =
                vertical ? dice.Between(40, MAP_H - 40)
                         : (sea == "north" ? dice.Between(30, 170) : dice.Between(MAP_H - 170, MAP_H - 30));
            body += fmt::format(
                R"~(<path d="M{0:.0f} {1:.0f} q12 -10 24 0 t24 0" fill="none" stroke="{2}" stroke-width="3" opacity="0.45"/>)~",
                x, y, ink);
        }
        if (vertical)
            land = {420, 90, MAP_W - 510, MAP_H - 180};
        else if (sea == "north")
            land = {90, 340, MAP_W - 180, MAP_H - 430};
        else
            land = {90, 90, MAP_W - 180, MAP_H - 430};
    }
    // Picks a point in the land rectangle, x first and then y, at the cost of two draws. Prop
    // takes it as the bottom centre of a mark, so the mark rises above it.
    auto spot = [&](float& x, float& y) {
        x = dice.Between(static_cast<float>(land.x), static_cast<float>(land.x + land.w));
        y = dice.Between(static_cast<float>(land.y), static_cast<float>(land.y + land.h));
    };
    // A missing count is 0 and draws none. Marks are painted in the order they are drawn from the
    // dice, not by height, so later ones cover earlier ones.
    for (int i = 0, mountains = recipe.Int("mountains", 0); i < mountains; ++i) {
        float x, y;
        spot(x, y);
        body += Prop(context, "peaks", x, y, dice.Between(110, 160) * fine, "#7a5a3a", 0.85f, where);
    }
    // A forest is seven trees scattered up to 70 units sideways and 40 up or down around one spot.
    // The spread shrinks with the detail just as the trees do, so the clump keeps its density.
    for (int i = 0, forests = recipe.Int("forests", 0); i < forests; ++i) {
        float x, y;
        spot(x, y);
        for (int tree = 0; tree < 7; ++tree) {
            body +=
                Prop(context, "pine-tree", x + dice.Between(-70, 70) * fine, y + dice.Between(-40, 40) * fine,
                     dice.Between(40, 62) * fine, "#4e5e32", 0.9f, where);
        }
    }
    // Comes after mountains and forests, since these may land in the same corner and would
    // otherwise cover it.
    body += Prop(context, "compass", MAP_W - 170, MAP_H - 90, 130, ink, 0.75f, where);
    body += fmt::format(
        R"~(<rect x="24" y="24" width="{}" height="{}" fill="none" stroke="{}" stroke-width="6"/>)~"
        R"~(<rect x="40" y="40" width="{}" height="{}" fill="none" stroke="{}" stroke-width="2"/>)~"
        R"~(<rect width="{}" height="{}" fill="url(#v)"/>)~",
        MAP_W - 48, MAP_H - 48, ink, MAP_W - 80, MAP_H - 80, ink, MAP_W, MAP_H);
    return RasteriseSvg(Svg(MAP_W, MAP_H, body), MAP_W * detail, MAP_H * detail, where);
}

/// A background template: one sprite behind everything of the scene that shows it, and any nodes that
/// stand in front of it.
void AddBackgroundTemplate(Archive& archive, const std::string& id, const Image& picture,
                           const std::string& nodes = {}) {
    archive.AddSheet("background", {{"background", picture}}, SCENERY_PIXELS_PER_UNIT);
    // The reference repeats the sheet and sprite names given above, as in
    // "dungeon_cave/background/background", so they must change together. The extra nodes go
    // inside the background's node, and their text has to bring its own indentation and final line
    // break.
    archive.AddText(id + ".xml",
                    fmt::format("<Template>\n  <Node name=\"{}\">\n"
                                "    <SpriteRenderer sprite=\"{}\" sortingOrder=\"-100\"/>\n{}"
                                "  </Node>\n</Template>\n",
                                id, SpriteRef(archive.Name(), "background", "background"), nodes));
}

// Writes an asset such as a TownAsset whose townBackground attribute is "background.png", the
// picture added under that name; type and field go into the XML as given.
void AddSpriteField(Archive& archive, const std::string& id, const std::string& type,
                    const std::string& field, const Image& picture) {
    archive.AddPicture("background", picture);
    archive.AddDataAsset(id, fmt::format("<{} {}=\"background.png\"/>\n", type, field));
}

}  // namespace

void DrawScenery(const WorldContext& context, WorldArt& world) {
    const boost::json::value document = JsonNode::ParseFile(context.art / "world" / "scenery.json");
    const JsonNode root(document, "scenery.json");
    const JsonNode scenes = root["scenes"], maps = root["maps"];
    // Every picture is drawn on its own thread, then the archives are made in roster order.
    struct Job {
        // The archive name is also the key of the recipe and the seed of the dice, so renaming an
        // archive changes its picture. The field stays empty for templates, which do not use it.
        std::string archive, id, type, field;
        // Chooses both the section of scenery.json and the painter. It is independent of the type:
        // an instance is a map but is packed as a template.
        bool map;
        std::string boss;  ///< a raid's boss, whose figure stands in its background
        Image picture;
        std::optional<Archive> made;
    };
    std::vector<Job> jobs;
    const Roster& roster = context.roster;
    for (const RosterEntry& dungeon : roster.Family("dungeons"))
        jobs.push_back({"dungeon_" + dungeon.id, dungeon.id, "Template", "", false, {}, {}, {}});
    for (const RosterEntry& raid : roster.Family("raids"))
        jobs.push_back({"raid_" + raid.id, raid.id, "Template", "", false, raid.Field("boss"), {}, {}});
    for (const RosterEntry& instance : roster.Family("instances"))
        jobs.push_back({"map_" + instance.id, instance.id, "Template", "", true, {}, {}, {}});
    for (const RosterEntry& town : roster.Family("towns"))
        jobs.push_back({"town_" + town.id, town.id, "TownAsset", "townBackground", false, {}, {}, {}});
    for (const auto& [family, prefix, type] :
         {std::tuple{"world", "world_", "WorldAsset"}, std::tuple{"provinces", "province_", "ProvinceAsset"},
          std::tuple{"territories", "territory_", "TerritoryAsset"}}) {
        for (const RosterEntry& place : roster.Family(family))
            jobs.push_back({prefix + place.id, place.id, type, "mapSprite", true, {}, {}, {}});
    }
    // Each call writes only to the picture of its own job, and the vector no longer grows, so the
    // references stay valid without a lock.
    RunInParallel(jobs.size(), [&](size_t i) {
        Job& job = jobs[i];
        const JsonNode& recipes = job.map ? maps : scenes;
        // Looked up before use, so that a roster entry without a recipe fails with the name of the
        // archive that lacks one.
        if (!recipes.Has(job.archive)) recipes.Fail(fmt::format("no picture for {}", job.archive));
        job.picture = job.map ? DrawMap(context, job.archive, recipes[job.archive])
                              : DrawScene(context, job.archive, recipes[job.archive]);
    });
    for (Job& job : jobs) {
        Archive archive(job.archive);
        // The boss is tested before the type because raid jobs are templates too. A raid that
        // names no boss falls through to the plain template.
        if (!job.boss.empty()) {
            // The boss is the monster's own skeletal figure, played by the raid's boss renderer.
            const std::string figure = "monster_" + job.boss;
            // The node below plays a skeleton that lies in the monster's archive and not in this
            // one, hence the dependency.
            archive.AddDependency(figure);
            AddBackgroundTemplate(
                archive, job.id, job.picture,
                fmt::format("    <Node name=\"Boss\" position=\"2.4 -1.6 0\" scale=\"2.2 2.2 1\">\n"
                            "      <SkeletonAnimation skeleton=\"{}/skeleton.skel\" animation=\"idle\" "
                            "loop=\"true\"/>\n"
                            "      <RaidBossRenderer animationInterval=\"4 9\" idleAnimation=\"idle\" "
                            "hurtAnimation=\"hurt\">\n"
                            "        <attackAnimations><SerializedSkeletalAnimation "
                            "name=\"attack\"/></attackAnimations>\n"
                            "      </RaidBossRenderer>\n"
                            "    </Node>\n",
                            figure));
        } else if (job.type == "Template") {
            AddBackgroundTemplate(archive, job.id, job.picture);
        } else {
            AddSpriteField(archive, job.id, job.type, job.field, job.picture);
        }
        world.archives.push_back(std::move(archive));
        // The picture is moved only here, after the branches above have read it for the archive.
        world.scenery.emplace_back(job.archive, std::move(job.picture));
    }
}

}  // namespace corvel::pack
