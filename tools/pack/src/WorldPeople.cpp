// The people of the towns: each NPC's asset names its avatar (a dressed paper doll, an ally's
// skeletal figure or a flat picture), the town behind its dialogue and where its headshot is cut.

#include "WorldParts.h"

#include <fmt/format.h>

#include <stdexcept>

namespace corvel::pack {

namespace {

/// How each paper-doll NPC looks: skin, head, hair colour and hair ids, and what it wears.
struct Dressing {
    int skin, head, hairColour, hair;
    std::vector<std::string> equipment;
};

Dressing DressingOf(const std::string& id) {
    // A few fixed looks, so that the townsfolk differ from one another and from a new hero.
    if (id == "npc_mother_brisk")
        return {2, 3, 0, 4, {"traveller_breeches", "mudwalker_boots", "boarhide_mantle", "ashwood_staff"}};
    return {5,
            2,
            6,
            6,
            {"ringmail_vest", "traveller_breeches", "mudwalker_boots", "tanned_gloves", "ember_blade",
             "grey_cloak"}};
}

void CheckGender(const std::string& gender) {
    if (gender == "Male" || gender == "Female" || gender == "Neutral") return;
    throw std::runtime_error(fmt::format("roster.json: no gender \"{}\"", gender));
}

}  // namespace

void DrawPeople(const WorldContext& context, WorldArt& world) {
    for (const RosterEntry& npc : context.roster.Family("npcs")) {
        const std::string avatar = npc.Field("avatar");
        const std::string background = npc.Field("town");
        Archive archive("npc_" + npc.id);
        std::string kind, avatarElement;
        // Where the headshot is cut from a figure that has no picture of its own for it.
        std::string headshot = " headshotCenter=\"0.5 0.7\" headshotScale=\"0.6\"";
        if (avatar == "paperdoll") {
            CheckGender(npc.Field("gender"));
            const Dressing look = DressingOf(npc.id);
            std::string equipment;
            for (const std::string& item : look.equipment)
                equipment += fmt::format("<Equipment id=\"{}\"/>", item);
            kind = "PaperDoll";
            avatarElement = fmt::format(
                "  <PaperDollAvatar gender=\"{}\" skinID=\"{}\" headID=\"{}\" hairColorID=\"{}\" "
                "hairID=\"{}\">{}"
                "</PaperDollAvatar>\n",
                npc.Field("gender"), look.skin, look.head, look.hairColour, look.hair, equipment);
        } else if (avatar == "skeletal") {
            kind = "Skeletal";
            avatarElement =
                fmt::format("  <SkeletalAvatar assetBundle=\"Ally\" assetID=\"{}\"/>\n", npc.Field("ally"));
        } else if (avatar == "sprite") {
            IconRecipe recipe = context.looks.Icon("npcs", npc.id, 512);
            recipe.scale = 0.96f;
            recipe.outline = 7;
            const Image figure = context.painter.Paint(recipe);
            world.figures.emplace_back(npc.Field("name", npc.id), figure);
            archive.AddPicture("avatar", figure);
            // The headshot is the same figure on a round medallion, as the paper dolls' givers are shown,
            // rather than a square cut of the figure.
            IconRecipe medallion = context.looks.Icon("npcs", npc.id, 256, "circle");
            medallion.backing = Backing::Circle;
            medallion.backingFill = context.palette.GradientNamed("plateWarm", medallion.where);
            medallion.scale = 0.62f;
            archive.AddPicture("headshot", context.painter.Paint(medallion));
            headshot = " headshotOverride=\"headshot.png\" headshotCenter=\"0.5 0.5\" headshotScale=\"1\"";
            kind = "Sprite";
            avatarElement = "  <SpriteAvatar avatarSprite=\"avatar.png\"/>\n";
        } else {
            throw std::runtime_error(
                fmt::format("roster.json: npc {} has no avatar kind \"{}\"", npc.id, avatar));
        }
        archive.AddDataAsset(
            npc.id, fmt::format("<NPCAsset avatarType=\"{}\" background=\"{}\"{}>\n{}</NPCAsset>\n", kind,
                                background, headshot, avatarElement));
        world.archives.push_back(std::move(archive));
    }
}

}  // namespace corvel::pack
