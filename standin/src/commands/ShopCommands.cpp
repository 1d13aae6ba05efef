// The shop: the calendar of offers, the customer state of one-time packages, purchases for game currency
// and purchases confirmed with a store receipt. This server takes only the fake receipts of the client's
// local and pretend stores, each transaction once, and only for a purchase opened with "iap_st", or, for a
// purchase that an earlier run left unconfirmed, through "iap_rs".
#include <algorithm>
#include <boost/json.hpp>
#include <set>
#include <string>

#include "PlayerStore.h"
#include "commands/Commands.h"
#include "commands/Guilds.h"
#include "commands/JsonArrays.h"
#include "game/CommandTable.h"
#include "game/InstanceRuns.h"
#include "game/Player.h"
#include "game/Settings.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Bounds "itm02" before it multiplies a price or an item count, so both products stay at no more
// than 99 times the figure in the content.
constexpr std::int64_t MAX_QUANTITY = 99;
// Counted in bytes and tested before the receipt is parsed, so an overlong text never reaches the
// JSON parser.
constexpr std::size_t MAX_RECEIPT = 4096;
// What the transaction ID of an accepted receipt ends in, with at least one character before it.
constexpr std::string_view FAKE_SUFFIX = "_fake";

/// {"oneTimePurchases": [...], "openFlows": [...], "transactions": [...]} of the player, all made, so that
/// a reference to one list stays valid while another is looked up.
boost::json::object& Shop(Player& player) {
    auto& shop = ObjectMember(player.State(), "shop");
    // Only missing keys are filled, so lists that already hold entries keep them. Adding a key can
    // make a boost::json::object move its elements, which is why all three are made before any
    // caller takes a reference.
    for (const auto key : {"openFlows", "transactions", "oneTimePurchases"})
        if (!shop.contains(key)) shop[key] = boost::json::array();
    return shop;
}

// Turns a missing record into NOT_FOUND, so that callers can use the reference without testing it.
// The record belongs to the content and is not a copy.
const boost::json::object& Package(CommandContext& context, std::string_view packageID) {
    const auto* package = context.player.Content().Record("ShopPackages", packageID);
    if (!package) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such package.");
    return *package;
}

// Reads the type tag of a nested object. A member that is missing or no object gives an empty
// text, so a comparison with a tag name simply fails and callers need no test of their own.
std::string_view TagOf(const boost::json::object& record, std::string_view member) {
    const auto* value = record.if_contains(member);
    return value && value->is_object() ? JsonText(value->as_object(), "__serializedType")
                                       : std::string_view();
}

// A linear search that compares whole JSON values, so an element that is not a string never
// matches.
bool Contains(const boost::json::array& list, std::string_view text) {
    return std::ranges::find(list, boost::json::value(text)) != list.end();
}

/// A bound of a dated offer: so many seconds from now, or none when the entry leaves it out.
boost::json::value Bound(const boost::json::object& entry, std::string_view member, std::int64_t nowMs) {
    const auto* value = entry.if_contains(member);
    // JSON null stands for "no bound" here, also for an entry whose bound is not a number.
    if (!value || !value->is_number()) return nullptr;
    // The content counts in seconds and the clock in milliseconds: with nowMs 1000000, an entry of
    // 60 gives 1060000. A negative entry gives a moment already past.
    return nowMs + JsonInt(value) * 1000;
}

/// The world's dated offers, their bounds counted from the server's clock, then every other package of
/// the book undated, "Special" when it is sold once.
VarnObject ShopCalendar(CommandContext& context, const VarnObject&) {
    boost::json::array calendar;
    // The IDs listed by the first loop, kept so that the second one does not offer them again.
    // std::less<> allows the lookup by string_view without building a string each time.
    std::set<std::string, std::less<>> dated;
    // Read once, so that the bounds of all entries are counted from the same moment.
    const auto nowMs = context.player.NowMs();
    if (const auto* entries = context.player.Content().ShopCalendar().if_contains("entries");
        entries && entries->is_array())
        for (const auto& value : entries->as_array()) {
            if (!value.is_object()) continue;
            const auto& entry = value.as_object();
            const auto flag = JsonText(entry, "bannerFlag");
            dated.emplace(JsonText(entry, "pkgID"));
            calendar.push_back({{"startDate", Bound(entry, "startsIn", nowMs)},
                                {"endDate", Bound(entry, "endsIn", nowMs)},
                                {"pkgID", JsonText(entry, "pkgID")},
                                {"bannerFlag", flag.empty() ? "None" : flag}});
        }
    // Without this book the answer holds the dated offers alone.
    if (const auto* book = context.player.Content().Book("ShopPackages"))
        for (const auto& [id, package] : *book) {
            // A dated package appears only with its bounds; an undated copy beside it would offer
            // it without limit.
            if (dated.contains(std::string_view(id))) continue;
            const bool special =
                TagOf(package.as_object(), "restriction") == "OneTimePurchaseShopRestrictionData";
            calendar.push_back({{"startDate", nullptr},
                                {"endDate", nullptr},
                                {"pkgID", id},
                                {"bannerFlag", special ? "Special" : "None"}});
        }
    VarnObject answer;
    PutJson(answer, "shpcal", calendar);
    return answer;
}

// Tells the client which one-time packages are used up. The open purchases and the transactions
// taken are left out of the answer and serve only the checks made here.
VarnObject GetShopState(CommandContext& context, const VarnObject&) {
    auto& shop = Shop(context.player);
    VarnObject answer;
    PutJson(answer, "shpst",
            boost::json::object{{"_id", "shop_" + std::string(JsonText(context.player.Character(), "_id"))},
                                {"charID", JsonText(context.player.Character(), "_id")},
                                {"oneTimePurchases", ArrayMember(shop, "oneTimePurchases")}});
    return answer;
}

// Makes one-time packages buyable again for a developer's character. The transactions stay
// recorded, so a receipt used before the clearing is still refused after it, and open purchases
// stay open.
VarnObject ClearShopState(CommandContext& context, const VarnObject&) {
    if (!context.settings.IsDeveloper(context.account.name))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "Only a developer may clear the shop state.");
    ArrayMember(Shop(context.player), "oneTimePurchases").clear();
    context.player.MarkChanged();
    return {};
}

// Finds the guild by searching the member lists of all guilds for the player's character, and
// stops at the first that has it. The result 0 means "in no guild", and CheckRestriction relies on
// that to choose its message.
std::int64_t HeldGuildLevel(CommandContext& context) {
    const auto charID = JsonText(context.player.Character(), "_id");
    for (const auto& [id, guild] : ObjectMember(GuildAndMailState(context.shared), "guilds"))
        for (const auto& member : guild.as_object().at("members").as_array())
            if (JsonText(member.as_object(), "charID") == charID) return JsonInt(guild.as_object(), "level");
    return 0;
}

// Throws when the package's restriction forbids the purchase and returns quietly otherwise. A
// package without a restriction object passes, and so does one whose tag is none of the three
// tested. It changes nothing in the purchase itself, so it can run both when a store purchase is
// opened and again when the package is bought.
void CheckRestriction(CommandContext& context, const boost::json::object& package,
                      std::string_view packageID) {
    const auto* value = package.if_contains("restriction");
    if (!value || !value->is_object()) return;
    const auto& restriction = value->as_object();
    const auto tag = JsonText(restriction, "__serializedType");
    // Depends on PurchasePackage adding the ID to this list after the goods are given.
    if (tag == "OneTimePurchaseShopRestrictionData" &&
        Contains(ArrayMember(Shop(context.player), "oneTimePurchases"), packageID))
        throw CommandError(ErrorCodes::NOT_POSSIBLE,
                           "User has already purchased this item. It is a one-time only item");
    // With requiredLevel 3, a guild of level 2 is refused and one of level 3 passes. Level 0 is
    // handled first because it means that there is no guild to compare.
    if (tag == "GuildLevelShopRestrictionData") {
        const auto level = HeldGuildLevel(context);
        if (level == 0)
            throw CommandError(ErrorCodes::NOT_POSSIBLE,
                               "You cannot buy this item if you are not in a guild.");
        if (level < JsonInt(restriction, "requiredLevel"))
            throw CommandError(ErrorCodes::NOT_POSSIBLE, "Your guild's level is too low for this item.");
    }
    if (tag == "InstanceConsumableShopRestrictionData") {
        // The limit comes from the item's own record, not from the restriction. With maxQuantity
        // 5, a player holding 5 is refused and one holding 4 passes; an unknown item or a maximum
        // that is no number sets no limit.
        const auto id = JsonText(restriction, "consumableItemID");
        const auto* consumable = context.player.Content().Item("InstanceConsumable", id);
        const auto* maximum = consumable ? consumable->if_contains("maxQuantity") : nullptr;
        if (maximum && maximum->is_number() &&
            context.player.Quantity("InstanceConsumable", id) >= JsonInt(maximum))
            throw CommandError(ErrorCodes::NOT_POSSIBLE, "You already hold as many of these as you may.");
    }
}

/// One item of the pool, drawn by weight; a set draws from the pool it names. Pools that name each other
/// are drawn from once each.
void DrawFromPool(CommandContext& context, std::string_view poolID, std::int64_t times, std::uint64_t& seed,
                  std::set<std::string>& visited) {
    // The insertion fails when this pool is already being drawn from further up the chain.
    // Returning here ends the recursion, and that draw yields nothing.
    if (!visited.insert(std::string(poolID)).second) return;
    const auto* pool = context.player.Content().Record("LootPools", poolID);
    if (!pool) return;
    // One line of the pool with its weight already cleaned of negatives. The pointer leads into
    // the content record, so no entry is copied.
    struct Choice {
        const boost::json::object* entry;
        bool isSet;
        std::int64_t weight;
    };
    std::vector<Choice> choices;
    std::int64_t total = 0;
    // Items and sets go into one list and share one total, so a set competes with single items by
    // its weight.
    for (const auto* list : {"itemRefs", "setRefs"})
        if (const auto* entries = pool->if_contains(list); entries && entries->is_array())
            for (const auto& entry : entries->as_array()) {
                // A negative weight counts as 0. Such an entry is never drawn, because every roll
                // is at least 0 and so passes over it.
                const auto weight = std::max<std::int64_t>(0, JsonInt(entry.as_object(), "weight"));
                choices.push_back({&entry.as_object(), std::string_view(list) == "setRefs", weight});
                total += weight;
            }
    // Also keeps the modulo below from dividing by zero when the pool is empty or has no positive
    // weight.
    if (total <= 0) return;
    for (std::int64_t i = 0; i < times; ++i) {
        // The unsigned arithmetic wraps by design. The seed is a reference shared with nested
        // draws, so each draw goes on from the last one instead of repeating it.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of a generator of this kind repeat after short periods, so the upper ones
        // are used. The roll lies between 0 and total - 1.
        auto roll = std::int64_t((seed >> 33) % std::uint64_t(total));
        // Walks the weights until the roll falls inside one. With weights 5, 3 and 2 and a roll of
        // 6, the first entry leaves 1, which is below 3, so the second is taken. As the roll is
        // below the total, some entry is always reached.
        for (const auto& choice : choices) {
            if (roll >= choice.weight) {
                roll -= choice.weight;
                continue;
            }
            const auto quantity = JsonInt(*choice.entry, "quantity");
            if (choice.isSet) {
                // Each branch gets its own copy, so only the pools on the way down to it are
                // barred. With one shared set, a second draw of the same set would find its pool
                // visited and give nothing.
                auto branch = visited;
                // For a set, the quantity is the number of draws from the named pool, at least
                // one; for an item it is the amount added.
                DrawFromPool(context, JsonText(*choice.entry, "setID"), std::max<std::int64_t>(1, quantity),
                             seed, branch);
            } else {
                const auto& ref = choice.entry->at("item").as_object();
                context.player.Add(JsonText(ref, "itemType"), JsonText(ref, "itemID"), quantity);
            }
            break;
        }
    }
}

// Adds the contents of a package to the player. What the quantity means depends on the giver: a
// bundle multiplies its amounts by it, a grab bag is drawn from that many times. Payment is the
// caller's task and is done before this call.
void Give(CommandContext& context, const boost::json::object& package, std::int64_t quantity) {
    const auto* giver = package.if_contains("itemGiver");
    if (!giver || !giver->is_object())
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That package gives nothing.");
    const auto& record = giver->as_object();
    const auto tag = JsonText(record, "__serializedType");
    if (tag == "BundleItemGiverData") {
        for (const auto& entry : record.at("items").as_array()) {
            const auto& ref = entry.as_object().at("item").as_object();
            // An entry of 10 in a package bought 3 times adds 30.
            context.player.Add(JsonText(ref, "itemType"), JsonText(ref, "itemID"),
                               JsonInt(entry.as_object(), "quantity") * quantity);
        }
    } else if (tag == "GrabbagItemGiverData") {
        std::set<std::string> visited;
        // One seed from the clock serves the whole purchase; DrawFromPool moves it on from draw to
        // draw.
        auto seed = std::uint64_t(context.player.NowMs());
        DrawFromPool(context, JsonText(record, "lootPoolID"), quantity, seed, visited);
    } else {
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That package gives nothing.");
    }
}

/// A fake receipt of the client's own stores, read: its product and its transaction.
struct Receipt {
    std::string productID;
    std::string transactionID;
};

// Checks only the form of the receipt. Whether the product fits and whether the transaction is new
// is left to the callers, which must test both before giving anything.
Receipt ReadReceipt(const std::string& receipt) {
    if (receipt.size() > MAX_RECEIPT) throw CommandError(ErrorCodes::BAD_REQUEST, "The receipt is too long.");
    boost::system::error_code error;
    // This overload reports malformed text through the error code instead of throwing, so it ends
    // in the same refusal as any other bad receipt.
    const auto parsed = boost::json::parse(receipt, error);
    const auto* object = error ? nullptr : parsed.if_object();
    const auto transaction = object ? JsonText(*object, "transactionID") : std::string_view();
    // The length test refuses a bare suffix: "_fake" fails and "a_fake" passes.
    if (!object || transaction.size() <= FAKE_SUFFIX.size() || !transaction.ends_with(FAKE_SUFFIX))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "The receipt is not valid.");
    // Copied into strings because the views point into the parsed document, which ends with this
    // function.
    return {std::string(JsonText(*object, "productID")), std::string(transaction)};
}

/// Records the transaction as taken; one already taken is refused.
void TakeTransaction(CommandContext& context, const std::string& transactionID) {
    // The list is kept in the player's own state, so a transaction is compared with those this
    // player has used.
    auto& seen = ArrayMember(Shop(context.player), "transactions");
    if (Contains(seen, transactionID))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "The receipt has been used already.");
    seen.emplace_back(transactionID);
}

/// Takes a store receipt once: a fake one of the client's own stores, for the product of the package and
/// a purchase opened with "iap_st".
void AcceptReceipt(CommandContext& context, const boost::json::object& package, std::string_view packageID,
                   const std::string& receipt) {
    // The tests run before anything is changed: a receipt that is unreadable, for another product
    // or already used leaves the purchase open, and the client can still confirm it with a proper
    // one.
    auto& flows = ArrayMember(Shop(context.player), "openFlows");
    if (!Contains(flows, packageID))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "No purchase of that package is open.");
    const auto read = ReadReceipt(receipt);
    if (read.productID != JsonText(package.at("cost").as_object(), "productID"))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "The receipt is not valid.");
    TakeTransaction(context, read.transactionID);
    // Closes the purchase, so the next one of this package needs a new "iap_st" as well as a new
    // transaction.
    EraseValue(ArrayMember(Shop(context.player), "openFlows"), boost::json::value(packageID));
}

// Handles both ways to pay. The restriction is tested first, then the price is paid in currency or
// by receipt, then the goods are given, and last a one-time package is marked as used. The order
// matters: a refusal at any test comes before the player is charged.
VarnObject PurchasePackage(CommandContext& context, const VarnObject& parameters) {
    const auto packageID = RequireText(parameters, "spkg");
    const auto& package = Package(context, packageID);
    CheckRestriction(context, package, packageID);
    const auto* costValue = package.if_contains("cost");
    if (!costValue || !costValue->is_object())
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That package is not for sale.");
    const auto& cost = costValue->as_object();
    const auto tag = JsonText(cost, "__serializedType");
    // Stays 1 for a store purchase, where "itm02" is not read: one receipt pays for one package.
    std::int64_t quantity = 1;
    if (tag == "CostInGameCurrency") {
        if (parameters.ContainsKey("shpr"))
            throw CommandError(ErrorCodes::BAD_REQUEST, "That package is sold for gold.");
        if (parameters.ContainsKey("itm02")) quantity = parameters.GetInt("itm02");
        if (quantity < 1 || quantity > MAX_QUANTITY)
            throw CommandError(ErrorCodes::BAD_REQUEST, "Buy 1 to 99 at once.");
        // CheckRestriction knows only past purchases, so several copies within one request have to
        // be refused here.
        if (TagOf(package, "restriction") == "OneTimePurchaseShopRestrictionData" && quantity > 1)
            throw CommandError(ErrorCodes::BAD_REQUEST, "That package is sold once.");
        const auto& item = cost.at("item").as_object();
        // The price is per package: 50 for each and a quantity of 3 spends 150.
        context.player.Spend({{std::string(JsonText(item, "itemType")), std::string(JsonText(item, "itemID")),
                               JsonInt(cost, "quantity") * quantity}});
    } else if (tag == "CostInAppPurchase") {
        AcceptReceipt(context, package, packageID, RequireText(parameters, "shpr"));
    } else {
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That package is not for sale.");
    }
    Give(context, package, quantity);
    // Written only after Give has returned, so a package that could not be given does not count as
    // used.
    if (TagOf(package, "restriction") == "OneTimePurchaseShopRestrictionData")
        ArrayMember(Shop(context.player), "oneTimePurchases").emplace_back(packageID);
    context.player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

// Opens a store purchase, without which AcceptReceipt refuses the receipt. The restriction is
// tested already here, so a player who may not have the package is told before the store is
// involved.
VarnObject StartStorePurchase(CommandContext& context, const VarnObject& parameters) {
    const auto packageID = RequireText(parameters, "spkg");
    const auto& package = Package(context, packageID);
    if (TagOf(package, "cost") != "CostInAppPurchase")
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That package is not sold in a store.");
    CheckRestriction(context, package, packageID);
    auto& flows = ArrayMember(Shop(context.player), "openFlows");
    // Opening twice leaves a single entry, so that one confirmed purchase closes it fully.
    if (!Contains(flows, packageID)) flows.emplace_back(packageID);
    context.player.MarkChanged();
    return {};
}

/// A store purchase that an earlier run never confirmed: the package is the first sold for the receipt's
/// product, and no "iap_st" needs to be open for it.
VarnObject RestorePurchase(CommandContext& context, const VarnObject& parameters) {
    const auto read = ReadReceipt(RequireText(parameters, "shpr"));
    const boost::json::object* package = nullptr;
    if (const auto* book = context.player.Content().Book("ShopPackages"))
        for (const auto& [id, record] : *book) {
            const auto* cost = record.as_object().if_contains("cost");
            // TagOf gives an empty text for a missing cost, so the test on the left fails first
            // and the null pointer is not followed.
            if (TagOf(record.as_object(), "cost") == "CostInAppPurchase" &&
                JsonText(cost->as_object(), "productID") == read.productID) {
                package = &record.as_object();
                break;
            }
        }
    // Tested before the transaction is recorded, so a receipt for an unknown product is not used
    // up by the attempt.
    if (!package) throw CommandError(ErrorCodes::NOT_FOUND, "No package is sold for that product.");
    // Shares its list with AcceptReceipt: a receipt confirmed by the ordinary purchase cannot be
    // restored later, nor the other way round.
    TakeTransaction(context, read.transactionID);
    Give(context, *package, 1);
    context.player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

// Gives up an open purchase, after which a receipt for the package is refused by "purc_shp_pkg"
// until "iap_st" opens it again.
VarnObject CloseStorePurchase(CommandContext& context, const VarnObject& parameters) {
    const auto packageID = RequireText(parameters, "spkg");
    EraseValue(ArrayMember(Shop(context.player), "openFlows"), boost::json::value(packageID));
    context.player.MarkChanged();
    return {};
}

}  // namespace

// The handlers have internal linkage, so other files reach them only through the table filled
// here.
void AddShopCommands(CommandTable& table) {
    table.Add("shp_cal", ShopCalendar);
    table.Add("shp_gt", GetShopState);
    table.Add("shp_clr", ClearShopState);
    table.Add("purc_shp_pkg", PurchasePackage);
    table.Add("iap_st", StartStorePurchase);
    table.Add("iap_cl", CloseStorePurchase);
    table.Add("iap_rs", RestorePurchase);
}

}  // namespace corvel::standin
