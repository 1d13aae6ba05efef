// Allies: unlocking with shards, buying shard and training ranks, feeding experience items and levelling up.
#include <boost/json.hpp>
#include <cmath>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Looks up a record of the "Rules" table for the price and level ladders below. A missing rule
// becomes a CommandError, so callers can use the returned reference without a check of their own.
// It refers to the world's data, not to a copy.
const boost::json::object& Rule(const World& world, std::string_view id) {
    const auto* rule = world.Record("Rules", id);
    if (!rule) throw CommandError(ErrorCodes::NOT_POSSIBLE, "The world has no rule " + std::string(id) + ".");
    return *rule;
}

/// The cost of one rank (1-based) of the rule's ladder ("shard_rank", "train_rank"), or none past the last.
const boost::json::object* RankCost(const World& world, std::string_view ruleID, std::int64_t rank) {
    // Ranks are 1-based while the array is 0-based, so rank 1 reads entry 0, and with five entries
    // rank 6 gives null. Null is the normal sign for "no further rank", which the purchase
    // commands turn into their refusal; a rule that is missing altogether throws in Rule instead.
    const auto* ranks = Rule(world, ruleID).if_contains("ranks");
    if (!ranks || !ranks->is_array() || rank < 1 ||
        rank > static_cast<std::int64_t>(ranks->as_array().size()))
        return nullptr;
    const auto* cost = ranks->as_array()[static_cast<std::size_t>(rank - 1)].as_object().if_contains("cost");
    return cost && cost->is_object() ? &cost->as_object() : nullptr;
}

/// The ally's record of one training rank, position 0 being the rank it starts at; none past the last.
const boost::json::object* TrainingRecord(const boost::json::object& content, std::int64_t rank) {
    // Unlike RankCost, the rank is used as the array position without a shift, because entry 0
    // describes the rank an ally starts at. Moving from training rank 0 to 1 therefore reads entry
    // 1 here, but entry 0 of the "train_rank" ladder.
    const auto* records = content.if_contains("trainingRankProgression");
    if (!records || !records->is_array() || rank < 0 ||
        rank >= static_cast<std::int64_t>(records->as_array().size()))
        return nullptr;
    const auto& record = records->as_array()[static_cast<std::size_t>(rank)];
    return record.is_object() ? &record.as_object() : nullptr;
}

// The total experience that a level stands for: level to the power of the exponent, times the
// multiple, with the fraction cut off. With exponent 2 and multiple 100, level 3 gives 900.
std::int64_t MinimumExperience(const boost::json::object& rule, std::int64_t level) {
    // The exponent is rounded to single precision before the power is taken in double. Leaving out
    // the cast can shift the truncated result by a point at some levels.
    const double exponent = static_cast<float>(rule.at("xpPerLevelExponent").to_number<double>());
    return static_cast<std::int64_t>(std::pow(static_cast<double>(level), exponent) *
                                     static_cast<double>(JsonInt(rule, "xpPerLevelMultiple")));
}

// The step between two totals, since an ally's experience is counted from its last level-up. With
// exponent 2, multiple 100 and minLevel 1, level 2 needs 900 - 400 = 500. The first step is
// different: at minLevel or below the whole total of the following level is asked, here 400. At
// maxLevel the answer is 0, so callers must check for the top level themselves.
std::int64_t ExperienceToNextLevel(const boost::json::object& rule, std::int64_t level) {
    if (level <= JsonInt(rule, "minLevel")) return MinimumExperience(rule, JsonInt(rule, "minLevel") + 1);
    if (level >= JsonInt(rule, "maxLevel")) return 0;
    return MinimumExperience(rule, level + 1) - MinimumExperience(rule, level);
}

// Gold is priced by the level being reached and is not a difference like the experience: with
// exponent 2 and multiple 10, going from level 4 to 5 costs 25 * 10 = 250. A level below minLevel
// is priced as minLevel.
std::int64_t GoldForNextLevel(const boost::json::object& rule, std::int64_t level) {
    if (level >= JsonInt(rule, "maxLevel")) return 0;
    const auto base = std::max(level, JsonInt(rule, "minLevel"));
    const double exponent = static_cast<float>(rule.at("goldPerLevelExponent").to_number<double>());
    return static_cast<std::int64_t>(std::pow(static_cast<double>(base + 1), exponent) *
                                     static_cast<double>(JsonInt(rule, "goldPerLevelMultiple")));
}

// Recomputes the values that follow from the ranks and the level. It reads them from the ally's
// record, so the new rank or level must be written before the call; otherwise the old abilities
// and power would be stored again.
void Refresh(boost::json::object& ally, const boost::json::object& content) {
    ally["abilities"] = AbilitiesAtRanks(content, JsonInt(ally, "shardRank"), JsonInt(ally, "trainingRank"));
    ally["powerLevel"] = AllyPowerLevel(content, JsonInt(ally, "level"));
}

// A record whose quantity is below 1 counts as not held. The result refers to the player's own
// record, so the commands edit it in place and then call Touch on it.
boost::json::object& HeldAlly(Player& player, const std::string& id) {
    auto* ally = player.FindItem("Ally", id);
    if (!ally || JsonInt(*ally, "quantity") < 1)
        throw CommandError(ErrorCodes::NOT_FOUND, "You have no such ally.");
    return *ally;
}

VarnObject UnlockAlly(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "itm00");
    const auto* content = player.Content().Item("Ally", id);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such ally.");
    if (player.Quantity("Ally", id) > 0)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally is with you already.");
    // Unlocking pays the shards of every rank up to the starting one, but the gold of that rank alone.
    const auto startingRank = JsonInt(*content, "startingShardRank");
    // With a starting rank of 3, shard costs 10, 20, 30 and gold costs 100, 200, 300, the player
    // pays 60 shards and 300 gold. A starting rank below 1 skips the loop and leaves both sums at
    // 0.
    std::int64_t shards = 0, gold = 0;
    for (std::int64_t rank = 1; rank <= startingRank; ++rank) {
        const auto* cost = RankCost(player.Content(), "shard_rank", rank);
        if (!cost) throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally's starting rank has no price.");
        shards += JsonInt(*cost, "shardCost");
        if (rank == startingRank) gold = JsonInt(*cost, "goldCost");
    }
    // Payment comes before the ally is added, so an exception from Spend leaves the player without
    // the ally.
    player.Spend({{"Shard", id, shards}, {"Currency", "gold", gold}});
    player.Add("Ally", id, 1);
    auto& ally = player.Item("Ally", id);
    // The starting rank is written first because Refresh derives the abilities from it.
    ally["shardRank"] = startingRank;
    Refresh(ally, *content);
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

VarnObject PurchaseNextShardRank(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "itm00");
    auto& ally = HeldAlly(player, id);
    // The client sends the rank it believes the ally has. If a request for rank 2 arrives twice,
    // the first raises the ally to 3 and the second no longer matches, so the player does not pay
    // for a rank they did not ask for.
    const auto current = parameters.GetInt("shrdrnk");
    if (current != JsonInt(ally, "shardRank"))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally's rank has changed; look again.");
    const auto* cost = RankCost(player.Content(), "shard_rank", current + 1);
    if (!cost) throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally has reached the highest rank.");
    player.Spend(
        {{"Shard", id, JsonInt(*cost, "shardCost")}, {"Currency", "gold", JsonInt(*cost, "goldCost")}});
    ally["shardRank"] = current + 1;
    Refresh(ally, *player.Content().Item("Ally", id));
    player.Touch(ally);
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

VarnObject PurchaseNextTrainingRank(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "itm00");
    auto& ally = HeldAlly(player, id);
    const auto current = parameters.GetInt("trainrnk");
    if (current != JsonInt(ally, "trainingRank"))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally's training rank has changed; look again.");
    // A training rank needs two sources: the rule's ladder gives the amounts, the ally's own
    // record names the seals. Both are looked up before anything is spent, and the shorter of the
    // two lists sets the highest rank that can be bought.
    const auto* cost = RankCost(player.Content(), "train_rank", current + 1);
    if (!cost)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally has reached the highest training rank.");
    const auto* content = player.Content().Item("Ally", id);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such ally.");
    const auto* record = TrainingRecord(*content, current + 1);
    if (!record)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally has nothing more to learn in training.");
    // The class seal is named after the ally's class; the other two come with the rank's record, and a rank
    // that names none asks for none.
    std::vector<Player::Cost> costs;
    // The count is read from the ladder's cost only when there is a seal to ask for, so an amount
    // without a seal id is not charged.
    const auto seal = [&](std::string sealID, std::string_view count) {
        if (!sealID.empty()) costs.push_back({"Seal", std::move(sealID), JsonInt(*cost, count)});
    };
    seal(Lower(JsonText(*content, "fighterClass")), "classSealCost");
    seal(std::string(JsonText(*record, "lesserSealID")), "lesserSealCost");
    seal(std::string(JsonText(*record, "greaterSealID")), "greaterSealCost");
    costs.push_back({"Currency", "gold", JsonInt(*cost, "goldCost")});
    // Seals and gold go into a single Spend call, and the rank is raised only after it returns.
    player.Spend(costs);
    ally["trainingRank"] = current + 1;
    Refresh(ally, *content);
    player.Touch(ally);
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

// Feeding an item only adds to the stored experience; the level stays as it is until LevelUpAlly
// is called. Refresh is not needed, because neither abilities nor power are derived from
// experience.
VarnObject UseAllyExperience(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto allyID = RequireText(parameters, "ally");
    const auto itemID = RequireText(parameters, "exp");
    auto& ally = HeldAlly(player, allyID);
    const auto* item = player.Content().Item("AllyExperience", itemID);
    if (!item) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such experience item.");
    const auto& rule = Rule(player.Content(), "ally_level");
    // Checked before Spend, so an ally at the top level does not use up an item for nothing.
    if (JsonInt(ally, "level") >= JsonInt(rule, "maxLevel"))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally cannot learn any more.");
    player.Spend({{"AllyExperience", itemID, 1}});
    ally["experience"] = JsonInt(ally, "experience") + JsonInt(*item, "expAmount");
    player.Touch(ally);
    VarnObject answer;
    PutJson(answer, "itm", player.ChangedItems());
    return answer;
}

// Raises the ally by a single level per call, however much experience is stored.
VarnObject LevelUpAlly(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "ally01");
    auto& ally = HeldAlly(player, id);
    const auto& rule = Rule(player.Content(), "ally_level");
    const auto level = JsonInt(ally, "level");
    if (level >= JsonInt(rule, "maxLevel"))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally is at the top level.");
    const auto needed = ExperienceToNextLevel(rule, level);
    if (JsonInt(ally, "experience") < needed)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The ally needs more experience first.");
    const auto price = GoldForNextLevel(rule, level);
    // Gold is compared here, ahead of Spend, so that the player gets the NOT_ENOUGH_GOLD code
    // together with the price.
    if (player.Quantity("Currency", "gold") < price)
        throw CommandError(ErrorCodes::NOT_ENOUGH_GOLD,
                           "Not enough gold: " + std::to_string(price) + " needed.");
    player.Spend({{"Currency", "gold", price}});
    // Only the step's experience is taken and the rest counts towards the next level: with 620
    // stored and 500 needed, 120 remain.
    ally["experience"] = JsonInt(ally, "experience") - needed;
    ally["level"] = level + 1;
    Refresh(ally, *player.Content().Item("Ally", id));
    player.Touch(ally);
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

}  // namespace

// The names are the command ids that the table maps to the handlers above; they have to match what
// the client sends.
void AddAllyCommands(CommandTable& table) {
    table.Add("ally_unlk", UnlockAlly);
    table.Add("pnsr", PurchaseNextShardRank);
    table.Add("pntr", PurchaseNextTrainingRank);
    table.Add("ally_use_exp", UseAllyExperience);
    table.Add("ally_lvl_up", LevelUpAlly);
}

}  // namespace corvel::standin
