// Fighter figures of allies and monsters in the three kinds the battle draws (a still picture, a
// set of sprites moved by animation states, and a skeleton), and the allies' portrait art.

#include "Svg.h"
#include "WorldParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace corvel::pack {

namespace {

constexpr int FIGURE_SIZE = 384;
// More pixels per unit make a smaller figure: a picture 360 pixels tall stands 1.2 units at 300,
// 0.9 at a monster's 400 and about 1.38 at a boss's 260.
constexpr float FIGURE_PIXELS_PER_UNIT = 300;
// An enemy stands about a cell tall on the board, a boss about half as tall again, so that two
// neighbours stay apart and a card can be let go on either.
constexpr float MONSTER_PIXELS_PER_UNIT = 400;
constexpr float BOSS_PIXELS_PER_UNIT = 260;
/// The share of a figure's height, from its feet, at which it bends: the top turns and breathes.
constexpr float WAIST = 0.45f;
/// Rows of the lower part that reach up behind the upper one, so that no seam opens when it turns.
constexpr int OVERLAP = 8;

// Three decimals are fine enough here: a thousandth of a unit is at most 0.4 of a pixel at the
// scales above.
std::string F(float value) {
    return fmt::format("{:.3f}", value);
}

/// A creature's picture cut to what it covers, feet on the bottom edge.
Image DrawFigure(const WorldContext& context, const std::string& family, const std::string& id) {
    // The recipe comes from the creature's looks; its scale, outline and shadow are then
    // overridden, so all figures share one style whatever their family.
    IconRecipe recipe = context.looks.Icon(family, id, FIGURE_SIZE);
    recipe.scale = 0.96f;
    recipe.outline = 5;
    recipe.shadow = Shadow{5, 0, 4, 0.45f, {0, 0, 0, 1}};
    const Image drawn = context.painter.Paint(recipe);
    Rect bounds = drawn.OpaqueBounds(0.02f);
    // Tested before the margin is added, since that would turn an empty box into one four pixels
    // wide and hide the failure.
    if (bounds.w == 0) throw std::runtime_error(fmt::format("{}: the shape draws nothing", recipe.where));
    // Two pixels of margin on each side: the corner moves back by two while the size grows by
    // four, so a box of 200 by 350 becomes 204 by 354.
    bounds = {bounds.x - 2, bounds.y - 2, bounds.w + 4, bounds.h + 4};
    return drawn.Cropped(bounds);
}

// A figure cut at the waist. The two images share the overlap rows, so their heights add up to
// more than the figure's; the waist is the height of the cut above the feet.
struct Parts {
    Image upper, lower;
    float width = 0, height = 0, waist = 0, overlap = 0;  ///< in units
};

Parts Split(const Image& figure, float pixelsPerUnit) {
    // Rows count from the top, hence one minus the waist's share. A figure 300 rows tall is cut at
    // row 165: the upper part takes rows 0 to 164, the lower one rows 157 to 299, which is 135
    // rows plus the 8 of overlap.
    const int cut = static_cast<int>(std::lround(static_cast<float>(figure.Height()) * (1 - WAIST)));
    Parts parts;
    parts.upper = figure.Cropped({0, 0, figure.Width(), cut});
    // Starting above the cut needs at least OVERLAP rows there, which a figure of 14 rows or more
    // has.
    parts.lower = figure.Cropped({0, cut - OVERLAP, figure.Width(), figure.Height() - cut + OVERLAP});
    parts.width = static_cast<float>(figure.Width()) / pixelsPerUnit;
    parts.height = static_cast<float>(figure.Height()) / pixelsPerUnit;
    // Taken from the rounded cut and not from WAIST, so the joint lies exactly where the pixels
    // were divided. In the example above, 135 rows at 300 pixels per unit give 0.45.
    parts.waist = static_cast<float>(figure.Height() - cut) / pixelsPerUnit;
    parts.overlap = static_cast<float>(OVERLAP) / pixelsPerUnit;
    return parts;
}

/// The motions of every figure, in units and degrees; `facing` is 1 for a figure that looks to the
/// right (the allies) and -1 for one that looks left (the monsters).
struct Motion {
    // Multiplies the sideways offsets and the angles, so one set of numbers serves both sides of
    // the battle.
    float facing;
    float height;
};

// Root carries hips and hips carry chest: moving the root takes the whole figure along, while
// turning the chest bends only the upper part about the waist. The atlas and region names must
// match the sheet that FigureArchive adds.
std::string SkeletonXml(const std::string& archive, const Parts& parts, const Motion& m) {
    // For an ally the figure draws back to -0.08, lunges to 0.32 and recoils to -0.12; for a
    // monster each sign flips, so forward is always towards the side it looks at.
    const float lunge = 0.32f * m.facing, back = -0.08f * m.facing, recoil = -0.12f * m.facing;
    // Negative for an ally and positive for a monster; the animations use it as it stands to lean
    // into a blow and negated to lean away.
    const float lean = -12 * m.facing;
    // The lower part reaches from the feet to just above the waist; the upper one from the waist up.
    const float lowerHeight = parts.waist + parts.overlap, upperHeight = parts.height - parts.waist;
    // Each attachment is placed at half its own height, which puts the lower part's bottom edge at
    // the feet and the upper part's at the waist. With a height of 1, a waist of 0.45 and an
    // overlap of 0.027, the lower part is 0.477 tall and centred at 0.2385, the upper one 0.55
    // tall and centred 0.275 above the chest bone.
    std::string xml = fmt::format(
        "<Skeleton atlas=\"{0}/figure\">\n"
        "  <Bone name=\"root\"/>\n"
        "  <Bone name=\"hips\" parent=\"root\"/>\n"
        "  <Bone name=\"chest\" parent=\"hips\" y=\"{1}\"/>\n"
        "  <Attachment bone=\"hips\" region=\"lower\" x=\"0\" y=\"{2}\" width=\"{3}\" height=\"{4}\"/>\n"
        "  <Attachment bone=\"chest\" region=\"upper\" x=\"0\" y=\"{5}\" width=\"{3}\" height=\"{6}\"/>\n",
        archive, F(parts.waist), F(lowerHeight / 2), F(parts.width), F(lowerHeight), F(upperHeight / 2),
        F(upperHeight));
    // Idle begins and ends on the same pose, so its loop does not jump, and attack and hurt return
    // to rest. The effect event sits at 0.3, the peak of the lunge, and has to move if that key
    // does. Hurt swings past rest before settling: an ally goes to -0.12, then 0.036, then 0.
    // Death has no way back: an ally's chest ends at 30 degrees and the root is flattened to a
    // twentieth of its height.
    xml += fmt::format(
        "  <Animation name=\"idle\" duration=\"1.6\">\n"
        "    <Scale bone=\"chest\" time=\"0\" x=\"1\" y=\"1\"/> <Scale bone=\"chest\" time=\"0.8\" "
        "x=\"1.02\" y=\"1.04\"/>\n"
        "    <Scale bone=\"chest\" time=\"1.6\" x=\"1\" y=\"1\"/>\n"
        "    <Translate bone=\"hips\" time=\"0\" x=\"0\" y=\"0\"/> <Translate bone=\"hips\" time=\"0.8\" "
        "x=\"0\" y=\"0.012\"/>\n"
        "    <Translate bone=\"hips\" time=\"1.6\" x=\"0\" y=\"0\"/>\n"
        "  </Animation>\n"
        "  <Animation name=\"attack\" duration=\"0.6\">\n"
        "    <Translate bone=\"root\" time=\"0\" x=\"0\" y=\"0\"/> <Translate bone=\"root\" time=\"0.15\" "
        "x=\"{0}\" y=\"0\"/>\n"
        "    <Translate bone=\"root\" time=\"0.3\" x=\"{1}\" y=\"0.04\"/> <Translate bone=\"root\" "
        "time=\"0.6\" x=\"0\" y=\"0\"/>\n"
        "    <Rotate bone=\"chest\" time=\"0\" angle=\"0\"/> <Rotate bone=\"chest\" time=\"0.15\" "
        "angle=\"{2}\"/>\n"
        "    <Rotate bone=\"chest\" time=\"0.3\" angle=\"{3}\"/> <Rotate bone=\"chest\" time=\"0.6\" "
        "angle=\"0\"/>\n"
        "    <Event name=\"effect\" time=\"0.3\"/>\n"
        "  </Animation>\n"
        "  <Animation name=\"hurt\" duration=\"0.4\">\n"
        "    <Translate bone=\"root\" time=\"0\" x=\"0\" y=\"0\"/> <Translate bone=\"root\" time=\"0.08\" "
        "x=\"{4}\" y=\"0\"/>\n"
        "    <Translate bone=\"root\" time=\"0.2\" x=\"{5}\" y=\"0\"/> <Translate bone=\"root\" time=\"0.4\" "
        "x=\"0\" y=\"0\"/>\n"
        "    <Rotate bone=\"chest\" time=\"0\" angle=\"0\"/> <Rotate bone=\"chest\" time=\"0.08\" "
        "angle=\"{6}\"/>\n"
        "    <Rotate bone=\"chest\" time=\"0.4\" angle=\"0\"/>\n"
        "  </Animation>\n"
        "  <Animation name=\"death\" duration=\"0.9\">\n"
        "    <Rotate bone=\"chest\" time=\"0\" angle=\"0\"/> <Rotate bone=\"chest\" time=\"0.3\" "
        "angle=\"{6}\"/>\n"
        "    <Rotate bone=\"chest\" time=\"0.9\" angle=\"{7}\"/>\n"
        "    <Scale bone=\"root\" time=\"0\" x=\"1\" y=\"1\"/> <Scale bone=\"root\" time=\"0.3\" x=\"1.05\" "
        "y=\"0.95\"/>\n"
        "    <Scale bone=\"root\" time=\"0.9\" x=\"1.2\" y=\"0.05\"/>\n"
        "  </Animation>\n"
        "</Skeleton>\n",
        F(back), F(lunge), F(-lean * 0.5f), F(lean), F(recoil), F(-recoil * 0.3f), F(-lean), F(-lean * 2.5f));
    return xml;
}

// A state-animated figure is hidden half a second after it starts to die, so its death falls within that.
std::string StatesXml(const Parts& parts, const Motion& m) {
    // These repeat the numbers in SkeletonXml; changing them in one place only makes the two
    // animated kinds move differently.
    const float lunge = 0.32f * m.facing, back = -0.08f * m.facing, recoil = -0.12f * m.facing;
    // The height curve of the upper part holds positions, not offsets, so its keys start from the
    // waist height that the template gives that node. Keys around zero would drop the upper part
    // to the feet.
    const float lean = -12 * m.facing, w = parts.waist;
    auto keys = [](std::initializer_list<std::pair<float, float>> list) {
        std::string out;
        for (const auto& [time, value] : list)
            out += fmt::format("<Key time=\"{}\" value=\"{}\"/>", F(time), F(value));
        return out;
    };
    // The placeholders are filled in order, so the ten key lists below must follow the curves as
    // they appear in the text; in idle, scaleY comes before scaleX. Idle lifts only the upper
    // part, by 0.012 units, which stays under the overlap even at 400 pixels per unit, where 8
    // rows are 0.02. Attack and hurt name idle as the next state, while death names none.
    return fmt::format(
        "<Animations>\n"
        "  <State name=\"idle\" duration=\"1.6\" loop=\"true\">\n"
        "    <Curve path=\"Body/Upper\" property=\"scaleY\">{}</Curve>\n"
        "    <Curve path=\"Body/Upper\" property=\"scaleX\">{}</Curve>\n"
        "    <Curve path=\"Body/Upper\" property=\"y\">{}</Curve>\n"
        "  </State>\n"
        "  <State name=\"attack\" duration=\"0.6\" next=\"idle\">\n"
        "    <Curve path=\"Body\" property=\"x\">{}</Curve>\n"
        "    <Curve path=\"Body/Upper\" property=\"rotation\">{}</Curve>\n"
        "  </State>\n"
        "  <State name=\"hurt\" duration=\"0.4\" next=\"idle\">\n"
        "    <Curve path=\"Body\" property=\"x\">{}</Curve>\n"
        "    <Curve path=\"Body/Upper\" property=\"rotation\">{}</Curve>\n"
        "  </State>\n"
        "  <State name=\"death\" duration=\"0.45\">\n"
        "    <Curve path=\"Body/Upper\" property=\"rotation\">{}</Curve>\n"
        "    <Curve path=\"Body\" property=\"scaleY\">{}</Curve>\n"
        "    <Curve path=\"Body\" property=\"scaleX\">{}</Curve>\n"
        "  </State>\n"
        "</Animations>\n",
        keys({{0, 1}, {0.8f, 1.04f}, {1.6f, 1}}), keys({{0, 1}, {0.8f, 1.02f}, {1.6f, 1}}),
        keys({{0, w}, {0.8f, w + 0.012f}, {1.6f, w}}),
        keys({{0, 0}, {0.15f, back}, {0.3f, lunge}, {0.6f, 0}}),
        keys({{0, 0}, {0.15f, -lean * 0.5f}, {0.3f, lean}, {0.6f, 0}}),
        keys({{0, 0}, {0.08f, recoil}, {0.2f, -recoil * 0.3f}, {0.4f, 0}}),
        keys({{0, 0}, {0.08f, -lean}, {0.4f, 0}}), keys({{0, 0}, {0.15f, -lean}, {0.45f, -lean * 2.5f}}),
        keys({{0, 1}, {0.15f, 0.95f}, {0.45f, 0.05f}}), keys({{0, 1}, {0.15f, 1.05f}, {0.45f, 1.2f}}));
}

/// A fighter's figure template with its renderer: "static", "state" or "skeletal".
Archive FigureArchive(const std::string& archive, const std::string& id, const std::string& kind,
                      const Image& figure, float pixelsPerUnit, float facing) {
    // The archive gets a sheet called figure, a motion file for the two animated kinds, and a
    // template named after the fighter. Each branch fills only the body of the template, which is
    // wrapped at the end.
    Archive result(archive);
    const float height = static_cast<float>(figure.Height()) / pixelsPerUnit;
    // The status bar floats 0.2 units above the top of the picture: a figure 1.2 units tall gives
    // 1.400.
    const std::string plate = F(height + 0.2f);
    std::string body;
    if (kind == "static") {
        // The pivot is the middle of the bottom edge, so the fighter's node lies at its feet.
        result.AddSheet("figure", {{"figure", figure, 0.5f, 0.0f}}, pixelsPerUnit);
        body = fmt::format(
            "  <Node name=\"{0}\">\n"
            "    <SpriteRenderer sprite=\"{1}\"/>\n"
            "    <DefaultFighterRenderer statusBarElevation=\"{2}\"/>\n"
            "  </Node>\n",
            id, SpriteRef(archive, "figure", "figure"), plate);
    } else {
        const Parts parts = Split(figure, pixelsPerUnit);
        // The upper part pivots on its bottom edge, which is the waist, so the state animation
        // turns and stretches it about the joint.
        const float upperPivot = 0;
        // The lower part pivots at the feet, so when the death state squashes Body, the figure
        // sinks to the ground and not towards its middle.
        const float lowerPivotY = 0;
        result.AddSheet("figure",
                        {{"upper", parts.upper, 0.5f, upperPivot}, {"lower", parts.lower, 0.5f, lowerPivotY}},
                        pixelsPerUnit);
        const Motion motion{facing, height};
        if (kind == "skeletal") {
            result.AddText("skeleton.skel", SkeletonXml(archive, parts, motion));
            // The four animation names passed to the renderer are the ones SkeletonXml defines,
            // and the skeleton path is the entry added just above.
            body = fmt::format(
                "  <Node name=\"{0}\">\n"
                "    <SkeletonAnimation skeleton=\"{1}/skeleton.skel\" animation=\"idle\" loop=\"true\"/>\n"
                "    <SkeletalAnimatedFighterRenderer statusBarElevation=\"{2}\" idleAnimation=\"idle\"\n"
                "        attackAnimation=\"attack\" hurtAnimation=\"hurt\" deathAnimation=\"death\"/>\n"
                "  </Node>\n",
                id, archive, plate);
        } else if (kind == "state") {
            result.AddText("motion.anim", StatesXml(parts, motion));
            // The movements act on Body, inside the fighter's own node, so that node keeps its
            // place during a lunge. Upper sits at the waist and sorts in front of Lower, which
            // hides the shared rows. The curve paths in StatesXml depend on these node names and
            // on their nesting.
            body = fmt::format(
                "  <Node name=\"{0}\">\n"
                "    <AnimationPlayer states=\"{1}/motion.anim\" state=\"idle\"/>\n"
                "    <StateAnimatedFighterRenderer statusBarElevation=\"{2}\" idleAnimation=\"idle\"\n"
                "        attackAnimation=\"attack\" hurtAnimation=\"hurt\" deathAnimation=\"death\" "
                "rendererTransform=\"#Body\"/>\n"
                "    <Node name=\"Body\">\n"
                "      <Node name=\"Lower\"><SpriteRenderer sprite=\"{3}\" sortingOrder=\"0\"/></Node>\n"
                "      <Node name=\"Upper\" position=\"0 {4} 0\"><SpriteRenderer sprite=\"{5}\" "
                "sortingOrder=\"1\"/></Node>\n"
                "    </Node>\n"
                "  </Node>\n",
                id, archive, plate, SpriteRef(archive, "figure", "lower"), F(parts.waist),
                SpriteRef(archive, "figure", "upper"));
        } else {
            // The kind is text from the roster, so a misspelt one stops here with the fighter's id
            // in the message.
            throw std::runtime_error(fmt::format("{}: no figure kind \"{}\"", id, kind));
        }
    }
    result.AddText(id + ".xml", "<Template>\n" + body + "</Template>\n");
    return result;
}

/// A portrait card: the character over a plate that the palette lights from above.
Image PortraitArt(const WorldContext& context, const Image& figure, int width, int height) {
    // The plate's gradient runs from top to bottom, with a round golden light laid over it. On a
    // card of 512 by 768 the light is centred at 256, 256 with a radius of 358.4, so it reaches
    // past both sides.
    const std::string svg = fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}"><defs>)~"
        R"~(<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{1}">{2}</linearGradient>)~"
        R"~(<radialGradient id="l" gradientUnits="userSpaceOnUse" cx="{3}" cy="{4}" r="{5}">)~"
        R"~(<stop offset="0" stop-color="{6}" stop-opacity="0.45"/><stop offset="1" stop-color="{6}" stop-opacity="0"/>)~"
        R"~(</radialGradient></defs><rect width="{0}" height="{1}" fill="url(#g)"/>)~"
        R"~(<rect width="{0}" height="{1}" fill="url(#l)"/></svg>)~",
        width, height, SvgStops(context.palette.GradientNamed("plate", "portrait")), width / 2, height / 3,
        width * 0.7, HexOf(context.palette.ColourNamed("goldLight", "portrait")));
    Image card = RasteriseSvg(svg, width, height, "portrait");
    // The smaller ratio wins, which keeps the proportions and holds the figure within 92% of the
    // width and 62% of the height. A figure of 240 by 360 on a 512 by 768 card could grow 1.96
    // times by width but only 1.32 by height, so it is drawn at 317 by 476. DrawFigure's margin
    // keeps both divisors above zero.
    const float scale = std::min(static_cast<float>(width) * 0.92f / static_cast<float>(figure.Width()),
                                 static_cast<float>(height) * 0.62f / static_cast<float>(figure.Height()));
    const int w = static_cast<int>(static_cast<float>(figure.Width()) * scale);
    const int h = static_cast<int>(static_cast<float>(figure.Height()) * scale);
    // Centred sideways and set a twentieth of the height from the top. In the same example the
    // figure starts at 97, 38 and ends at row 514, leaving the bottom third of the card to the
    // plate.
    card.DrawStretched(figure, {0, 0, figure.Width(), figure.Height()}, {(width - w) / 2, height / 20, w, h});
    return card;
}

}  // namespace

// Runs in stages: list the fighters, check the raid bosses, paint in parallel, then build the
// archives one after another. Only the last stage writes to the world.
void DrawFigures(const WorldContext& context, WorldArt& world) {
    struct Job {
        // Borrowed from the roster, which must stay in place until the last loop has run.
        const RosterEntry* fighter;
        bool ally;
        Image figure;
        // Filled for allies only; a monster's stay empty and are not read.
        std::vector<uint8_t> headshot, full;  ///< PNG
    };
    std::vector<Job> jobs;
    // The loop variable is a string, not a character pointer, so the comparison with "monsters" is
    // by text. Tutorial allies count as allies from here on.
    for (const std::string family : {"allies", "tutorialAllies", "monsters"}) {
        for (const RosterEntry& fighter : context.roster.Family(family))
            jobs.push_back({&fighter, family != "monsters", {}, {}, {}});
    }
    // Bosses stand taller than the fighters around them; a raid's boss is played by its skeleton.
    std::set<std::string> bosses, raidBosses;
    // Raid bosses go into this set as well, so they get the boss scale too; the second set exists
    // only for the skeleton check.
    for (const std::string family : {"instances", "raids"}) {
        for (const RosterEntry& entry : context.roster.Family(family)) bosses.insert(entry.Field("boss"));
    }
    for (const RosterEntry& raid : context.roster.Family("raids")) raidBosses.insert(raid.Field("boss"));
    // Checked before any painting, so a mistake in the roster shows up without waiting for the
    // pictures.
    for (const Job& job : jobs) {
        if (raidBosses.contains(job.fighter->id) && job.fighter->Field("figure") != "skeletal")
            throw std::runtime_error(
                fmt::format("roster.json: the raid boss {} needs a skeletal figure", job.fighter->id));
    }
    // Each task writes only to the job at its own index and the list no longer grows, so the tasks
    // need no lock between them. The context is shared by all of them, so what it offers for
    // painting must allow use from several threads.
    RunInParallel(jobs.size(), [&](size_t i) {
        Job& job = jobs[i];
        // Tutorial allies take their looks from the allies family too, because the job keeps only
        // whether the fighter is an ally.
        job.figure = DrawFigure(context, job.ally ? "allies" : "monsters", job.fighter->id);
        if (!job.ally) return;
        // Both cards have proportions of 2 to 3, so the figure sits alike on each. Encoding here
        // keeps that work inside the parallel stage.
        job.headshot = PortraitArt(context, job.figure, 512, 768).EncodePng();
        job.full = PortraitArt(context, job.figure, 600, 900).EncodePng();
    });
    {
        // One thread appends in the order of the list, so the output does not depend on which task
        // finished first.
        for (const Job& job : jobs) {
            const RosterEntry& fighter = *job.fighter;
            const bool ally = job.ally;
            const Image& figure = job.figure;
            const bool boss = bosses.contains(fighter.id);
            // Boss is tested first and by id alone, so it overrides the scale of either side.
            const float pixelsPerUnit = boss   ? BOSS_PIXELS_PER_UNIT
                                        : ally ? FIGURE_PIXELS_PER_UNIT
                                               : MONSTER_PIXELS_PER_UNIT;
            // The prefix keeps an ally and a monster with the same id in separate archives.
            const std::string prefix = ally ? "ally_" : "monster_";
            world.archives.push_back(FigureArchive(prefix + fighter.id, fighter.id,
                                                   fighter.Field("figure", "static"), figure, pixelsPerUnit,
                                                   ally ? 1.0f : -1.0f));
            world.figures.emplace_back(fighter.Field("name", fighter.id), figure);
            if (!ally) continue;

            // Portrait art: the headshot is cut from the upper part of the full-frontal picture.
            Archive headshot("allyheadshot_" + fighter.id);
            // The asset below refers to the picture by this entry name. The full-length archive
            // uses the same name for its own, larger picture; the two do not clash because each
            // archive has its own entries.
            headshot.AddEntry("full.png", job.headshot);
            headshot.AddDataAsset(
                fighter.id,
                "<AllyAsset fullFrontalArt=\"full.png\" headshotCenter=\"0.5 0.66\" headshotScale=\"1\" "
                "fullFrontalCenter=\"0.5 0\" fullFrontalScale=\"1\"/>\n");
            world.archives.push_back(std::move(headshot));
            Archive full("allyfulls_" + fighter.id);
            full.AddEntry("full.png", job.full);
            full.AddDataAsset(
                fighter.id,
                "<AllyFullLengthAsset allyFullArt=\"full.png\" allyCenter=\"0.5 0.5\" allyScale=\"1\"/>\n");
            world.archives.push_back(std::move(full));
        }
    }
}

}  // namespace corvel::pack
