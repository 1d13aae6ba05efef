// The inventory as a whole, items granted by a developer, and formations.
#include <boost/json.hpp>
#include <cctype>

#include "PlayerStore.h"
#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/Settings.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Lists the player's items, lets a developer grant them, and buys and arranges formations. Each
// handler checks its request against the player's state or the world's content and throws a
// CommandError on refusal. Changes go through Player, and the commands that alter quantities
// answer with its SaveResult. A formation must be owned before it can be saved, and its allies are
// written only once the whole request has passed.
constexpr std::string_view ITEM_TYPES[] = {
    "Currency", "Equipment", "Formation",          "Ally",           "Resource",
    "Shard",    "Seal",      "InstanceConsumable", "AllyExperience", "PlayerConsumable"};

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower is undefined for a negative char.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

VarnObject ItemList(CommandContext& context, const VarnObject& parameters) {
    // Empty means no filter. Otherwise it views an entry of ITEM_TYPES, not the request's text, so
    // it has the exact spelling that the comparison with TypeOf needs: "seal" becomes "Seal".
    std::string_view wanted;
    std::optional<std::string> type;
    if (parameters.ContainsKey("itm01")) type = RequireText(parameters, "itm01");
    // A missing type and "all" in any case both leave the filter empty, so neither can reach the
    // unknown-type error.
    if (type && !SameLetters(*type, "all")) {
        for (const auto known : ITEM_TYPES)
            if (SameLetters(*type, known)) wanted = known;
        if (wanted.empty()) throw CommandError(ErrorCodes::BAD_REQUEST, "Unknown item type.");
    }
    boost::json::array items;
    if (const auto* held = context.player.State().if_contains("items"))
        for (const auto& item : held->as_array())
            if (wanted.empty() || Player::TypeOf(item.as_object()) == wanted) items.push_back(item);
    VarnObject answer;
    PutJson(answer, "itms", items);
    return answer;
}

/// Grants items; a developer's command, refused unless the settings name the account and its developer
/// permission is switched on.
VarnObject AddItems(CommandContext& context, const VarnObject& parameters) {
    const auto* developer = context.player.State().if_contains("developer");
    // Both conditions must hold, and a permission that is missing or not a boolean counts as
    // switched off.
    if (!context.settings.IsDeveloper(context.account.name) || !developer || !developer->is_bool() ||
        !developer->as_bool())
        throw CommandError(ErrorCodes::NOT_ALLOWED, "Only a developer may add items.");
    const auto list = GetJson(parameters, "itms");
    if (!list || !list->is_array()) throw CommandError(ErrorCodes::BAD_REQUEST, "No items to add.");
    for (const auto& entry : list->as_array()) {
        if (!entry.is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "An item is not a record.");
        const auto* ref = entry.as_object().if_contains("item");
        if (!ref || !ref->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "An item names nothing.");
        const auto quantity = JsonInt(entry.as_object(), "quantity");
        // The limits themselves pass, and negative quantities are allowed, so the command can also
        // take items away.
        if (quantity < -1'000'000'000 || quantity > 1'000'000'000)
            throw CommandError(ErrorCodes::BAD_REQUEST, "Too many at once.");
        context.player.Add(JsonText(ref->as_object(), "itemType"), JsonText(ref->as_object(), "itemID"),
                           quantity);
    }
    VarnObject answer;
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

// A lock counts only when its "instanceRef" carries a non-empty "mongoID"; a lock object without
// one leaves the formation free.
bool IsLocked(const boost::json::object& formation) {
    const auto* lock = formation.if_contains("instanceLock");
    if (!lock || !lock->is_object()) return false;
    const auto* ref = lock->as_object().if_contains("instanceRef");
    return ref && ref->is_object() && !JsonText(ref->as_object(), "mongoID").empty();
}

VarnObject SaveFormation(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "for01");
    auto* formation = player.FindItem("Formation", id);
    // A record with quantity 0 can remain in the inventory, and it counts as not owned.
    if (!formation || JsonInt(*formation, "quantity") < 1)
        throw CommandError(ErrorCodes::NOT_FOUND, "You have no such formation.");
    if (IsLocked(*formation))
        throw CommandError(ErrorCodes::FORMATION_LOCKED, "This formation is in use in an instance.");
    std::vector<std::string> allies;
    try {
        // A missing "for03" gives an empty list, which clears the formation. A value of the wrong
        // type makes the getter throw, and the handler below turns that into BAD_REQUEST.
        allies = parameters.GetUtfStringArray("for03").value_or(std::vector<std::string>{});
    } catch (const std::exception&) {
        throw CommandError(ErrorCodes::BAD_REQUEST, "\"for03\" must be a list of allies.");
    }
    const auto* content = player.Content().Item("Formation", id);
    const auto* slots = content ? content->if_contains("restrictions") : nullptr;
    // The number of "restrictions" is the number of places: with 5 entries, 5 allies pass and 6
    // are refused. Fewer allies are fine, and content without that list sets no limit.
    if (slots && slots->is_array() && allies.size() > slots->as_array().size())
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The formation has no room for so many allies.");
    // Built apart from the formation, so an ally refused halfway through leaves the saved
    // arrangement as it was.
    boost::json::array placed;
    for (const auto& ally : allies) {
        if (!player.FindItem("Ally", ally))
            throw CommandError(ErrorCodes::NOT_FOUND, "You have no ally " + ally + ".");
        // Searches the allies placed so far, so in the list a, b, a the third entry is the one
        // refused.
        if (std::find(placed.begin(), placed.end(), boost::json::value(ally)) != placed.end())
            throw CommandError(ErrorCodes::NOT_POSSIBLE, "An ally can stand in one place only.");
        placed.emplace_back(ally);
    }
    bool favorite = false;
    // Read before anything is written, so a bad flag cannot leave new allies beside the old
    // favourite setting.
    try {
        favorite = parameters.GetBool("for02");
    } catch (const std::exception&) {
        throw CommandError(ErrorCodes::BAD_REQUEST, "\"for02\" must be true or false.");
    }
    (*formation)["allies"] = std::move(placed);
    (*formation)["favorite"] = favorite;
    player.Touch(*formation);
    VarnObject answer;
    PutJson(answer, "for", *formation);
    return answer;
}

VarnObject UnlockFormation(CommandContext& context, const VarnObject& parameters) {
    if (!parameters.ContainsKey("for01")) throw CommandError(ErrorCodes::BAD_REQUEST, "No formation named.");
    const auto id = RequireText(parameters, "for01");
    auto& player = context.player;
    const auto* content = player.Content().Item("Formation", id);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such formation.");
    if (player.Quantity("Formation", id) > 0)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "You have it already.");
    // The price is taken before the formation is added, so if Spend throws, nothing has been
    // granted.
    player.Spend({{"Currency", "gold", JsonInt(*content, "cost")}});
    player.Add("Formation", id, 1);
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

}  // namespace

// These names are what requests use to reach the handlers, which are invisible outside this
// source.
void AddItemCommands(CommandTable& table) {
    table.Add("inv_getlist", ItemList);
    table.Add("itemsadd", AddItems);
    table.Add("for_sv", SaveFormation);
    table.Add("for_unlock", UnlockFormation);
}

}  // namespace corvel::standin
