// The guided tutorial's first battle: its allies, battle and town records as the client reads them,
// and the red dragon that ends it, breathing fire with a roar.

#include "NoteList.h"
#include "Svg.h"
#include "Synth.h"
#include "WorldParts.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

namespace {

namespace fs = std::filesystem;

/// The asset that holds the first battle, and the archive it comes in.
constexpr const char* FIRST_BATTLE = "ftue_tutorial";
constexpr float DRAGON_PIXELS_PER_UNIT = 170;
constexpr int DRAGON_SIZE = 512;

std::string F(float value) {
    return fmt::format("{:.3f}", value);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot open {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A record of the first battle's folder, checked to be JSON, written back as it stands.
std::string RecordText(const fs::path& folder, const std::string& file) {
    const std::string text = ReadText(folder / file);
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(text, error);
    if (error || !parsed.is_object())
        throw std::runtime_error(fmt::format("{}: not a JSON object", folder.filename() / file));
    return text;
}

/// A soft disc of one colour, fading from a white heart to nothing at its rim.
Image Flame(const Colour& colour, int size) {
    const std::string svg = fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}"><defs>)~"
        R"~(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="{1}" cy="{1}" r="{1}">)~"
        R"~(<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>)~"
        R"~(<stop offset="0.3" stop-color="{2}" stop-opacity="0.9"/>)~"
        R"~(<stop offset="1" stop-color="{2}" stop-opacity="0"/></radialGradient></defs>)~"
        R"~(<circle cx="{1}" cy="{1}" r="{1}" fill="url(#g)"/></svg>)~",
        size, size / 2, HexOf(colour));
    return RasteriseSvg(svg, size, size, "dragon flame");
}

/// The dragon rises from below the board, rears back and breathes: "fire_fx" marks the breath, which
/// the battle's end waits for before it lights the fire.
std::string DragonSkeleton(const std::string& archive, float width, float height) {
    return fmt::format(
        "<Skeleton atlas=\"{0}/dragon\">\n"
        "  <Bone name=\"root\"/>\n"
        "  <Bone name=\"body\" parent=\"root\"/>\n"
        "  <Attachment bone=\"body\" region=\"body\" x=\"0\" y=\"{1}\" width=\"{2}\" height=\"{3}\"/>\n"
        "  <Animation name=\"all_anim\" duration=\"4.2\">\n"
        "    <Translate bone=\"root\" time=\"0\" x=\"0\" y=\"-{3}\"/> <Translate bone=\"root\" time=\"0.9\" "
        "x=\"0\" y=\"0\"/>\n"
        "    <Translate bone=\"root\" time=\"4.2\" x=\"0\" y=\"0\"/>\n"
        "    <Rotate bone=\"body\" time=\"0\" angle=\"0\"/> <Rotate bone=\"body\" time=\"0.9\" "
        "angle=\"0\"/>\n"
        "    <Rotate bone=\"body\" time=\"1.3\" angle=\"10\"/> <Rotate bone=\"body\" time=\"1.55\" "
        "angle=\"-6\"/>\n"
        "    <Rotate bone=\"body\" time=\"3.8\" angle=\"-4\"/> <Rotate bone=\"body\" time=\"4.2\" "
        "angle=\"0\"/>\n"
        "    <Scale bone=\"body\" time=\"0\" x=\"0.9\" y=\"0.9\"/> <Scale bone=\"body\" time=\"1.3\" x=\"1\" "
        "y=\"1.04\"/>\n"
        "    <Scale bone=\"body\" time=\"1.55\" x=\"1.06\" y=\"0.98\"/> <Scale bone=\"body\" time=\"4.2\" "
        "x=\"1\" y=\"1\"/>\n"
        "    <Event name=\"fire_fx\" time=\"1.55\"/>\n"
        "  </Animation>\n"
        "</Skeleton>\n",
        archive, F(height / 2), F(width), F(height));
}

std::string Emitter(const std::string& sprite, const std::string& settings) {
    return fmt::format("      <ParticleEmitter sprite=\"{}\" {}/>\n", sprite, settings);
}

void DrawFirstBattle(const WorldContext& context, const RosterEntry& entry, WorldArt& world) {
    const fs::path folder = context.art / "tutorials" / entry.id;
    const std::string archiveName = "tutorial_" + entry.id;
    Archive archive(archiveName);

    // The allies are lent to the ally book while the battle is built: one record each, of the roster's
    // tutorial allies and no others.
    const boost::json::value allies = JsonNode::ParseFile(folder / "allies.json");
    const JsonNode alliesNode(allies, fmt::format("{}/allies.json", entry.id));
    std::set<std::string> listed;
    for (const RosterEntry& ally : context.roster.Family("tutorialAllies")) listed.insert(ally.id);
    std::string allyAttributes;
    for (const auto& [id, record] : alliesNode.Members()) {
        if (!listed.erase(id))
            record.Fail(fmt::format("\"{}\" is not one of the roster's tutorialAllies", id));
        if (record["itemID"].String() != id) record.Fail("the itemID differs from its key");
        const std::string path = fmt::format("allies/{}.json", id);
        archive.AddText(path, boost::json::serialize(allies.as_object().at(id)) + "\n");
        allyAttributes += fmt::format("  <Ally text=\"{}\"/>\n", path);
    }
    if (!listed.empty())
        alliesNode.Fail(fmt::format("the tutorial ally \"{}\" has no record", *listed.begin()));
    for (const std::string file : {"battleContent.json", "battleState.json", "townContent.json"})
        archive.AddText(file, RecordText(folder, file));

    // The dragon: one picture on a skeleton, with the flame sprites of its mouth and its breath.
    IconRecipe recipe = context.looks.Icon("tutorials", "red_dragon", DRAGON_SIZE);
    recipe.scale = 0.96f;
    recipe.outline = 6;
    recipe.shadow = Shadow{6, 0, 5, 0.45f, {0, 0, 0, 1}};
    const Image drawn = context.painter.Paint(recipe);
    Rect bounds = drawn.OpaqueBounds(0.02f);
    if (bounds.w == 0) throw std::runtime_error(fmt::format("{}: the dragon draws nothing", recipe.where));
    const Image dragon = drawn.Cropped({bounds.x - 2, bounds.y - 2, bounds.w + 4, bounds.h + 4});
    const Gradient& fire = context.palette.GradientNamed("fire", "red_dragon");
    archive.AddSheet("dragon",
                     {{"body", dragon, 0.5f, 0.5f},
                      {"flame", Flame(fire[1].colour, 96)},
                      {"ember", Flame(fire[2].colour, 48)}},
                     DRAGON_PIXELS_PER_UNIT);
    const float width = static_cast<float>(dragon.Width()) / DRAGON_PIXELS_PER_UNIT;
    const float height = static_cast<float>(dragon.Height()) / DRAGON_PIXELS_PER_UNIT;
    archive.AddText("dragon.skel", DragonSkeleton(archiveName, width, height));

    const fs::path notes = folder / "roar.notes";
    // The archive offers its entries in name order, and the data asset loads the templates as it is offered:
    // every file that they name sorts before "ftue_tutorial".
    archive.AddEntry("dragon_roar.wav",
                     EncodeWav(Synthesise(ParseNoteList(ReadText(notes), notes.filename().string()))));

    archive.AddText("redDragon.xml",
                    fmt::format("<Template>\n"
                                "  <Node name=\"redDragon\">\n"
                                "    <SkeletonAnimation skeleton=\"{0}/dragon.skel\"/>\n"
                                "    <AudioSource clip=\"{0}/dragon_roar.wav\" playOnAwake=\"false\"/>\n"
                                "  </Node>\n"
                                "</Template>\n",
                                archiveName));
    // The mouth glows where the breath leaves it; the fire pours from there across the board.
    const std::string mouth = fmt::format("{} {}", F(width * 0.16f), F(height * 0.69f));
    archive.AddText(
        "redDragonMouth.xml",
        fmt::format("<Template>\n"
                    "  <Node name=\"redDragonMouth\" position=\"{0} 0\">\n"
                    "{1}"
                    "  </Node>\n"
                    "</Template>\n",
                    mouth,
                    Emitter(SpriteRef(archiveName, "dragon", "flame"),
                            "sortingOrder=\"51\" loop=\"true\" duration=\"1\" rateOverTime=\"30\" "
                            "lifetime=\"0.35\" speed=\"0.3\" spread=\"180\" radius=\"0.15\" "
                            "startColor=\"#ffffffff\" endColor=\"#ffffff00\" startSize=\"0.9\" "
                            "endSize=\"0.3\"")));
    archive.AddText(
        "redDragonFire.xml",
        fmt::format(
            "<Template>\n"
            "  <Node name=\"redDragonFire\" position=\"{0} 0\" rotation=\"0 0 -80\">\n"
            "{1}{2}"
            "  </Node>\n"
            "</Template>\n",
            mouth,
            Emitter(SpriteRef(archiveName, "dragon", "flame"),
                    "sortingOrder=\"52\" loop=\"true\" duration=\"1\" rateOverTime=\"90\" "
                    "lifetime=\"0.8\" speed=\"6\" spread=\"14\" radius=\"0.1\" gravity=\"0 0 0\" "
                    "startColor=\"#ffffffff\" endColor=\"#ff603000\" startSize=\"0.5\" "
                    "endSize=\"1.6\""),
            Emitter(SpriteRef(archiveName, "dragon", "ember"),
                    "sortingOrder=\"52\" loop=\"true\" duration=\"1\" rateOverTime=\"40\" "
                    "lifetime=\"1.1\" speed=\"4.5\" spread=\"25\" radius=\"0.1\" gravity=\"0 -1.5 0\" "
                    "startColor=\"#ffffffff\" endColor=\"#ffffff00\" startSize=\"0.25\" "
                    "endSize=\"0.05\"")));

    AddTutorialCinematic(context, archive);
    archive.AddDataAsset(FIRST_BATTLE,
                         "<FTUETutorialAsset battleContent=\"battleContent.json\" "
                         "battleState=\"battleState.json\" townContent=\"townContent.json\"\n"
                         "    tutorialCinematic=\"TutorialCinematic.xml\" "
                         "redDragon=\"redDragon.xml\" redDragonMouth=\"redDragonMouth.xml\" "
                         "redDragonFire=\"redDragonFire.xml\">\n" +
                             allyAttributes + "</FTUETutorialAsset>\n");
    world.figures.emplace_back("Red Dragon", dragon);
    world.archives.push_back(std::move(archive));
}

}  // namespace

void DrawTutorials(const WorldContext& context, WorldArt& world) {
    for (const RosterEntry& entry : context.roster.Family("tutorials")) {
        if (entry.id == FIRST_BATTLE) DrawFirstBattle(context, entry, world);
    }
}

}  // namespace corvel::pack
