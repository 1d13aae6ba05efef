// The icon sheets of "battleicons" and the archives that hold one icon each: items, item sets, shop
// packages, monster and raid boss portraits and raid abilities.

#include "WorldParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace corvel::pack {

namespace {

// Paints 128-pixel icons from named looks and packs them into archives, adding the results to the
// shared WorldArt as it goes. DrawBattleIcons gathers its pictures into the sheets of a single
// archive, while DrawIconArchives walks the roster and builds small archives around an entry's own
// asset. Both ask Looks for a recipe and have the Painter paint it, and much of what they paint is
// also listed in world.icons under a label. Neither reads what the other wrote, so their order
// only decides the order of the entries.
constexpr int ICON_SIZE = 128;
constexpr float ICON_PIXELS_PER_UNIT = 100;

// Starts from the named look, then overrides its backing, scale and fill, so a backing written in
// the look has no effect here. The gradient lookup takes recipe.where, so the recipe has to be
// fetched first.
Image Portrait(const WorldContext& context, const std::string& family, const std::string& id) {
    IconRecipe recipe = context.looks.Icon(family, id, ICON_SIZE, "shield");
    recipe.backing = Backing::Shield;
    recipe.scale = 0.62f;
    recipe.backingFill = context.palette.GradientNamed("plateWarm", recipe.where);
    return context.painter.Paint(recipe);
}

}  // namespace

std::string SpriteRef(const std::string& archive, const std::string& sheet, const std::string& sprite) {
    return fmt::format("{}/{}/{}", archive, sheet, sprite);
}

// The picture is added as "icon" and the XML refers to "icon.png", so the two names must change
// together.
Archive SpriteAssetArchive(const std::string& archive, const std::string& asset, const Image& icon) {
    Archive result(archive);
    result.AddPicture("icon", icon);
    result.AddDataAsset(asset, "<SpriteAsset sprite=\"icon.png\"/>\n");
    return result;
}

void DrawBattleIcons(const WorldContext& context, WorldArt& world) {
    Archive archive("battleicons");
    for (const std::string sheet :
         {"abilityIcons", "shapeIcons", "raceIcons", "classIcons", "roleIcons", "sourceIcons", "statIcons"}) {
        std::vector<SheetSprite> sprites;
        for (const std::string& name : context.looks.Names("battleicons/" + sheet)) {
            // The image is copied into world.icons first and moved into the sheet last; in the
            // other order the copy would be taken from a moved-from image.
            Image icon = context.painter.Paint(context.looks.Icon("battleicons/" + sheet, name, ICON_SIZE));
            world.icons.emplace_back(name, icon);
            sprites.push_back({name, std::move(icon)});
        }
        archive.AddSheet(sheet, sprites, ICON_PIXELS_PER_UNIT);
    }
    world.archives.push_back(std::move(archive));
}

void DrawIconArchives(const WorldContext& context, WorldArt& world) {
    const Roster& roster = context.roster;
    // Besides returning the picture, this lists it in world.icons, under the label or, when that
    // is empty, under the id.
    auto icon = [&](const std::string& family, const std::string& id, const char* backing,
                    std::string label = {}) {
        Image image = context.painter.Paint(context.looks.Icon(family, id, ICON_SIZE, backing));
        world.icons.emplace_back(label.empty() ? id : std::move(label), image);
        return image;
    };
    // A shard bears its ally's id and a class seal its class's name; the sheet says which is which.
    std::set<std::string> borrowed;
    // Ids and names go in as spelled and are compared exactly, so a difference in case counts as a
    // different name. Both loops must run before the items are walked.
    for (const RosterEntry& ally : roster.Family("allies")) borrowed.insert(ally.id);
    for (const std::string& name : context.looks.Names("battleicons/classIcons")) borrowed.insert(name);
    for (const RosterEntry& item : roster.Family("items")) {
        const std::string type = item.Field("type");
        // An item "ember" of type "Shard" goes to the archive "item_shard_ember". If "ember" is
        // borrowed its label becomes "ember shard". The asset inside keeps the id's own spelling.
        const std::string archive = Lower(fmt::format("item_{}_{}", type, item.id));
        const std::string label = borrowed.contains(item.id) ? Lower(item.id + " " + type) : std::string();
        world.archives.push_back(
            SpriteAssetArchive(archive, item.id, icon("items", item.id, "circle", label)));
    }
    for (const RosterEntry& item : roster.Family("equipment")) {
        world.archives.push_back(
            SpriteAssetArchive("item_equipment_" + item.id, item.id, icon("equipment", item.id, "square")));
    }
    for (const RosterEntry& set : roster.Family("itemSets"))
        world.archives.push_back(
            SpriteAssetArchive("itemset_" + set.id, set.id, icon("itemSets", set.id, "shield")));
    // A package's archive also holds the package opened, which the received items' animation shows.
    const auto shopLooks = context.looks.Names("shopPackages");
    for (const RosterEntry& package : roster.Family("shopPackages")) {
        Archive archive =
            SpriteAssetArchive("shop_" + package.id, package.id, icon("shopPackages", package.id, "square"));
        // A package "chest" gains a second asset "chest-open" only when a look of that name
        // exists; otherwise its archive holds the closed package alone.
        if (const std::string open = package.id + "-open";
            std::ranges::find(shopLooks, open) != shopLooks.end()) {
            archive.AddPicture("open", icon("shopPackages", open, "square"));
            archive.AddDataAsset(open, "<SpriteAsset sprite=\"open.png\"/>\n");
        }
        world.archives.push_back(std::move(archive));
    }
    for (const RosterEntry& monster : roster.Family("monsters")) {
        // Portrait does not list what it paints, so the next line does it, with the archive's
        // prefix in the label.
        Image portrait = Portrait(context, "monsters", monster.id);
        world.icons.emplace_back("monstericons_" + monster.id, portrait);
        world.archives.push_back(SpriteAssetArchive("monstericons_" + monster.id, monster.id, portrait));
    }
    for (const RosterEntry& raid : roster.Family("raids")) {
        const std::string boss = raid.Field("boss");
        world.archives.push_back(
            SpriteAssetArchive("raidbossicons_" + boss, boss, Portrait(context, "monsters", boss)));
        // A raid's three abilities draw on the effects of the boss's own attacks.
        const std::string abilityIcon = raid.Field("abilityIcon", raid.id);
        Archive abilities("raidability_" + abilityIcon);
        static const char* effects[] = {"water", "poison", "claw"};
        std::string fields;
        // The count must match the length of effects. The first pass adds the picture "ability1"
        // and appends the attribute ability1="ability1.png", so both come from one name.
        for (int i = 0; i < 3; ++i) {
            IconRecipe recipe = context.looks.Icon("effects", effects[i], ICON_SIZE, "circle");
            recipe.backingFill = context.palette.GradientNamed("plateWarm", recipe.where);
            const std::string name = fmt::format("ability{}", i + 1);
            abilities.AddPicture(name, context.painter.Paint(recipe));
            fields += fmt::format(" {0}=\"{0}.png\"", name);
        }
        abilities.AddDataAsset(abilityIcon, "<RaidAbilityAsset" + fields + "/>\n");
        world.archives.push_back(std::move(abilities));
    }
}

}  // namespace corvel::pack
