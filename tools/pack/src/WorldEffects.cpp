// Ability effects: a glowing glyph that bursts over its target and throws a few sparks, and the
// sound that goes with it, synthesised from the effect's note list.

#include "NoteList.h"
#include "Svg.h"
#include "Synth.h"
#include "WorldParts.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

namespace {

// At this scale the 256-pixel glow is 1.28 units across before the burst animation scales it, and
// the 40-pixel spark is 0.2.
constexpr float EFFECT_PIXELS_PER_UNIT = 200;
// The emitter's rate over time is zero, so this one burst is the whole supply of sparks.
constexpr int SPARKS = 12;

// Fixed notation with three decimals: 0.7 becomes 0.700, and anything smaller than half a
// thousandth is written as zero.
std::string F(float value) {
    return fmt::format("{:.3f}", value);
}

// Binary mode hands the bytes on unchanged, line endings included. An empty file gives an empty
// string; only a file that cannot be opened throws.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot open {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A soft disc in the middle colour of a gradient, fading to nothing at its rim.
Image Glow(const Gradient& fill, int size, float strength) {
    // Middle by place in the list, not by offset: three stops give the second, two stops give the
    // last. The gradient must hold at least one stop.
    const Colour centre = fill[fill.size() / 2].colour;
    // White at the centre turns into the colour at 35% of the radius, with 0.7 of the strength:
    // 0.9 gives 0.63 there. The last stop repeats the colour at zero opacity, so the rim fades
    // without changing hue. The half size is an integer division, so an even size keeps the disc
    // exactly centred.
    const std::string svg = fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}"><defs>)~"
        R"~(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="{1}" cy="{1}" r="{1}">)~"
        R"~(<stop offset="0" stop-color="#ffffff" stop-opacity="{2}"/>)~"
        R"~(<stop offset="0.35" stop-color="{3}" stop-opacity="{4}"/>)~"
        R"~(<stop offset="1" stop-color="{3}" stop-opacity="0"/></radialGradient></defs>)~"
        R"~(<circle cx="{1}" cy="{1}" r="{1}" fill="url(#g)"/></svg>)~",
        size, size / 2, F(strength), HexOf(centre), F(strength * 0.7f));
    return RasteriseSvg(svg, size, size, "effect glow");
}

std::string Keys(std::initializer_list<std::pair<float, float>> list) {
    std::string out;
    for (const auto& [time, value] : list)
        out += fmt::format("<Key time=\"{}\" value=\"{}\"/>", F(time), F(value));
    return out;
}

// The curve paths are the names of the Glow and Glyph nodes in the template that DrawAbilities
// writes, so a rename has to be made in both places.
std::string BurstStates() {
    std::string curves;
    // The same keys go to both axes, so a sprite grows and shrinks without being distorted.
    auto scale = [&](const char* path, std::initializer_list<std::pair<float, float>> keys) {
        curves += fmt::format(
            "    <Curve path=\"{0}\" property=\"scaleX\">{1}</Curve>\n"
            "    <Curve path=\"{0}\" property=\"scaleY\">{1}</Curve>\n",
            path, Keys(keys));
    };
    // The last key of both sprites is zero at 0.7, the state's duration, so nothing is left
    // visible when the burst ends.
    scale("Glow", {{0, 0.2f}, {0.15f, 1.4f}, {0.45f, 1.1f}, {0.7f, 0}});
    scale("Glyph", {{0, 0.3f}, {0.12f, 1.15f}, {0.25f, 1}, {0.55f, 0.95f}, {0.7f, 0}});
    return "<Animations>\n  <State name=\"burst\" duration=\"0.7\">\n" + curves +
           "  </State>\n</Animations>\n";
}

}  // namespace

// Works in two passes over the same roster family: first the shared sound archives, then one
// archive and one icon for each ability. The second pass uses effect names without testing them
// again, because the first has already rejected the bad ones.
void DrawAbilities(const WorldContext& context, WorldArt& world) {
    // The set drops duplicates and sorts, so the order of the sound archives does not depend on
    // the order of the roster.
    std::set<std::string> effects;
    for (const RosterEntry& ability : context.roster.Family("abilities"))
        effects.insert(ability.Field("effect"));

    // One sound archive per kind of effect, shared by every ability that looks that way.
    for (const std::string& effect : effects) {
        // The name becomes part of a file path, an archive name and an entry name, so it is tested
        // before any of them is built.
        if (!IsArchiveSafe(effect))
            throw std::runtime_error(fmt::format("roster.json: no effect \"{}\"", effect));
        const std::filesystem::path file = context.art / "effects" / (effect + ".notes");
        const Score score = ParseNoteList(ReadText(file), file.filename().string());
        Archive sounds("abilitysfx_" + effect);
        sounds.AddEntry(effect + ".wav", EncodeWav(Synthesise(score)));
        world.archives.push_back(std::move(sounds));
    }

    // The text holds nothing specific to an ability, so it is built once and added to every
    // archive.
    const std::string states = BurstStates();
    for (const RosterEntry& ability : context.roster.Family("abilities")) {
        const std::string effect = ability.Field("effect");
        const std::string name = "ability_" + ability.id;
        IconRecipe glyph = context.looks.Icon("effects", effect, 192);
        glyph.scale = 0.8f;
        std::vector<SheetSprite> sprites;
        sprites.emplace_back("glyph", context.painter.Paint(glyph));
        // Glow and spark take their colour from the glyph's own fill, so the light matches the
        // symbol.
        sprites.emplace_back("glow", Glow(glyph.fill, 256, 0.9f));
        sprites.emplace_back("spark", Glow(glyph.fill, 40, 1));
        // The icon is the glyph because that sprite was added first; putting another one ahead of
        // it would change the icon.
        world.icons.emplace_back(ability.id, sprites.front().image);

        Archive archive(name);
        // The sound is the dependency's "<kind>.wav", shared by every ability that looks this way.
        archive.AddDependency("abilitysfx_" + effect);
        archive.AddSheet("effect", sprites, EFFECT_PIXELS_PER_UNIT);
        archive.AddText("burst.anim", states);
        // The hit throws a handful of sparks that fall as they fade.
        const std::string sparks = fmt::format(
            "    <Node name=\"Sparks\">\n"
            "      <ParticleEmitter sprite=\"{}\" sortingOrder=\"2\" loop=\"false\" duration=\"0.6\" "
            "rateOverTime=\"0\"\n"
            "          lifetime=\"0.55\" speed=\"1.8\" spread=\"75\" radius=\"0.15\" gravity=\"0 -3.5 0\"\n"
            "          startColor=\"#ffffffff\" endColor=\"#ffffff00\" startSize=\"0.2\" endSize=\"0.05\">\n"
            "        <bursts><Burst time=\"0.05\" count=\"{}\"/></bursts>\n"
            "      </ParticleEmitter>\n"
            "    </Node>\n",
            SpriteRef(name, "effect", "spark"), SPARKS);
        // The clip path repeats the archive and entry names chosen in the first loop, and must
        // change with them. The sound's delay of 0.05 equals the burst time of the sparks, so both
        // start together. Sorting orders stack the glow at the back, then the glyph, then the
        // sparks.
        archive.AddText(
            ability.id + ".xml",
            fmt::format(
                "<Template>\n"
                "  <Node name=\"{0}\">\n"
                "    <AbilitySoundEffect delay=\"0.05\" audioClip=\"abilitysfx_{5}/{5}.wav\"/>\n"
                "    <AnimationPlayer states=\"{1}/burst.anim\" state=\"burst\"/>\n"
                "    <Node name=\"Glow\"><SpriteRenderer sprite=\"{2}\" sortingOrder=\"0\"/></Node>\n"
                "    <Node name=\"Glyph\"><SpriteRenderer sprite=\"{3}\" sortingOrder=\"1\"/></Node>\n"
                "{4}"
                "  </Node>\n"
                "</Template>\n",
                ability.id, name, SpriteRef(name, "effect", "glow"), SpriteRef(name, "effect", "glyph"),
                sparks, effect));
        world.archives.push_back(std::move(archive));
    }
}

}  // namespace corvel::pack
