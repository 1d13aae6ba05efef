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
    const char* equipment;
};

Dressing DressingOf(const std::string& id) {
    // A few fixed looks, so that the townsfolk differ from one another and from a new hero.
    if (id == "elder_maren")
        return {2, 3, 0, 4, R"("wayfarer_jerkin", "wool_breeches", "riding_boots", "ash_staff")"};
    if (id == "smith_dorrin")
        return {7, 4, 11, 8, R"("iron_gauntlets", "wool_breeches", "iron_sabatons", "leather_mantle")"};
    return {
        5, 2, 6, 6,
        R"("iron_cuirass", "iron_greaves", "iron_sabatons", "iron_pauldrons", "arming_sword", "crimson_cloak")"};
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
        std::string fields;
        if (avatar == "paperdoll") {
            CheckGender(npc.Field("gender"));
            const Dressing look = DressingOf(npc.id);
            fields = fmt::format(
                "\"avatarType\": 1, \"paperDollAvatar\": {{\"gender\": \"{}\", \"skinID\": {}, \"headID\": "
                "{}, "
                "\"hairColorID\": {}, \"hairID\": {}, \"equipment\": [{}]}}",
                npc.Field("gender"), look.skin, look.head, look.hairColour, look.hair, look.equipment);
        } else if (avatar == "skeletal") {
            fields = fmt::format(
                "\"avatarType\": 2, \"skeletalAvatar\": {{\"assetBundle\": 0, \"assetID\": \"{}\"}}",
                npc.Field("ally"));
        } else if (avatar == "sprite") {
            IconRecipe recipe = context.looks.Icon("npcs", npc.id, 512);
            recipe.scale = 0.96f;
            recipe.outline = 7;
            const Image figure = context.painter.Paint(recipe);
            world.figures.emplace_back(npc.Field("name", npc.id), figure);
            archive.AddSheet("avatar", {{"avatar", figure}}, 100, false);
            fields = fmt::format("\"avatarType\": 4, \"spriteAvatar\": {{\"avatarSprite\": \"{}\"}}",
                                 SpriteRef(archive.Name(), "avatar", "avatar"));
        } else {
            throw std::runtime_error(
                fmt::format("roster.json: npc {} has no avatar kind \"{}\"", npc.id, avatar));
        }
        archive.AddDataAsset(
            npc.id, "NPCAsset",
            fmt::format(
                "{{{}, \"background\": \"{}\", \"headshotCenter\": [0.5, 0.7], \"headshotScale\": 0.6}}\n",
                fields, background));
        world.archives.push_back(std::move(archive));
    }
}

}  // namespace corvel::pack
