/*
 * Fills the panels of a held ally's profile: its level and abilities, its shard rank and its
 * training rank, and sends the purchases that raise them. Each panel keeps the ally given to its
 * SetAlly, reads costs and limits from the rule book and redraws from them. The two rank panels
 * pass the ally to a RankAbilityUpgradeContent, clear its sections, then give it the effects of
 * the next rank, and it picks the one section to show. A press sends a request to the server and
 * changes nothing locally; the level panel redraws itself from the ally in the answer, while the
 * rank panels wait for a new SetAlly.
 */
#include "screens/allies/AllyProfilePanels.h"

#include <algorithm>
#include <cctype>

#include "assets/icons/ItemAssetUtil.h"
#include "battle/fighters/AllyStats.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "client/ClientViews.h"
#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Codex.h"
#include "data/core/ErrorCode.h"
#include "data/formulas/PowerLevel.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "screens/allies/AllyExperienceWindow.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllyItemInfoWindow.h"
#include "screens/character/stats/APEStatsTile.h"
#include "screens/items/ItemTile.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

/// Three blanks before the price leave room for the gold icon on the button's left.
std::string PriceLabel(std::int64_t gold) {
    return "   " + std::to_string(gold);
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so each character passes
    // through unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Each call builds a new stats object around the ally, so callers that fill several tiles make one
// and share it.
std::shared_ptr<IFighterStats> StatsOf(const std::shared_ptr<AllyItem>& ally) {
    return std::make_shared<FormationFighterStats>(ally);
}

// A missing reason becomes an empty string; the code is passed on either way.
void ShowError(std::int16_t code, const std::optional<std::string>& reason) {
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
}

}  // namespace

// Without a level rule this gives 0, which callers see as a requirement already met.
std::int64_t ExperienceRequired(const AllyItem& ally) {
    const auto rule = Codex::RuleBook().AllyLevel.GetContentData();
    return rule ? rule->CalcExperienceRequiredToNextLevel(ally.Level()) : 0;
}

// The early return caps the bar at 1 and also covers a requirement of 0, so the division below
// never has a zero divisor while experience is not negative. For example, 80 of 100 gives 0.8, and
// 120 of 100 gives 1.
float ExperienceFill(const AllyItem& ally) {
    const std::int64_t required = ExperienceRequired(ally);
    if (ally.Experience() >= required) return 1.0f;
    return static_cast<float>(ally.Experience()) / static_cast<float>(required);
}

// ---- ProfileInfoContent ----

void ProfileInfoContent::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("allyItemInfoGrid", allyItemInfoGrid);
    fields("abilityTileGroup", abilityTileGroup);
    fields("levelText", levelText);
    fields("expBar", expBar);
    fields("expButtonFrame", expButtonFrame);
    fields("expButton", expButton);
    fields("expCurrencyIcon", expCurrencyIcon);
    fields("expText", expText);
    fields.Action("LevelUp", [this] { PressLevelButton(); });
}

// An ally set before Awake has already raised the flag, and the defaults must not overwrite it.
void ProfileInfoContent::Awake() {
    if (!isReadyToShow) SetDefaultValues();
}

// The ally is released first, because SetUpAbilityTiles clears the row only when it finds none.
void ProfileInfoContent::SetDefaultValues() {
    ally.reset();
    allyItemInfoGrid->SetDefaultValues();
    isReadyToShow = true;
    SetUpAbilityTiles();
    levelText->SetText("N/A");
    expBar->SetFillAmount(0);
}

// Also the way the panel refreshes after a level is bought, so it redraws all that depends on the
// level, the experience or the abilities. The member is assigned before SetUpAbilityTiles, which
// reads it.
void ProfileInfoContent::SetAlly(std::shared_ptr<AllyItem> value) {
    if (!value) return SetDefaultValues();
    ally = std::move(value);
    allyItemInfoGrid->SetValues(PowerLevel::CalculatePowerLevelForAlly(*ally), ally->ItemContentData());
    isReadyToShow = true;
    SetUpAbilityTiles();
    levelText->SetText(std::to_string(ally->Level()));
    const std::int64_t required = ExperienceRequired(*ally);
    const std::int64_t experience = ally->Experience();
    expText->SetText(std::to_string(experience) + "/" + std::to_string(required));
    expBar->SetFillAmount(ExperienceFill(*ally));
    // Decides what the button offers. At 80 of 100 experience it reads "Distribute" without the
    // currency icon; at 120 of 100 it shows the gold price of the next level with the icon.
    // Without a rule the requirement is 0 and this is true, so the label below tests the rule
    // again before asking it for a price.
    const bool canBuy = experience >= required;
    const auto rule = Codex::RuleBook().AllyLevel.GetContentData();
    expButton->SetText(canBuy && rule ? std::to_string(rule->CalcGoldCostForNextLevel(ally->Level()))
                                      : std::string("Distribute"));
    expCurrencyIcon->SetActive(canBuy);
    // The whole button frame goes away at the maximum level, and also when there is no rule to say
    // what that level is.
    expButtonFrame->SetActive(rule && ally->Level() < rule->maxLevel);
}

void ProfileInfoContent::SetUpAbilityTiles() {
    if (!ally) {
        abilityTileGroup->Clear();
        return;
    }
    std::vector<std::shared_ptr<AbilityContentData>> abilities;
    // Abilities that the book does not know are left out, so there may be fewer tiles than filled
    // slots.
    for (const auto& [slot, id] : ally->Abilities())
        if (auto ability = Codex::AbilityBook().Lookup(id)) abilities.push_back(std::move(ability));
    const auto stats = StatsOf(ally);
    abilityTileGroup->Show<ProfileAbilityTile>(
        abilities,
        [&stats](ProfileAbilityTile& tile, const auto& ability) { tile.SetAbilityData(stats, ability); });
}

// Makes the same comparison as SetAlly, so that the press does what the label offers: too little
// experience opens the window for handing it out, enough of it asks the server for the level.
void ProfileInfoContent::PressLevelButton() {
    if (!ally) {
        MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                       "Missing ally for level info!", "OK");
        return;
    }
    if (ally->Experience() < ExperienceRequired(*ally)) {
        AllyExperienceWindowUIAsset::CreateAndShowInScene(ally);
        return;
    }
    auto* server = Server::Instance();
    if (!server) return;
    // The server compares the price with the gold held, and answers code 7 when it falls short.
    auto request = std::make_shared<LevelUpAllyRequest>(ally->ItemRef().itemID.value_or(""));
    // The panel redraws from the ally in the answer, not from a level counted up here. A null ally
    // puts the panel back to its defaults and is not tracked.
    request->OnLevelUp.Add(this, [this](const std::shared_ptr<AllyItem>& levelled) {
        SetAlly(levelled);
        auto* tracking = TrackingController::Instance();
        if (levelled && tracking) tracking->TrackAllyExperiencePayment(*levelled, true);
    });
    request->OnError.Add(this, &ProfileInfoContent::LevelUpFailed);
    // The listeners and the loading screen are attached before the request is sent, so no answer
    // can come ahead of them.
    HoldLoadingScreenUntilAnswered(request);
    server->SendRequest(request);
}

// Lack of gold gets its own wording; other codes go to the general error box with the reason that
// came with them.
void ProfileInfoContent::LevelUpFailed(std::int16_t code, const std::optional<std::string>& msg) {
    if (code == ErrorCode::NOT_ENOUGH_GOLD) {
        MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE), NOT_ENOUGH_GOLD, "OK");
        return;
    }
    ShowError(code, msg);
}

// ---- RankAbilityUpgradeContent ----

void RankAbilityUpgradeContent::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("newAbilityDisplay", newAbilityDisplay);
    fields("newAbilityTile", newAbilityTile);
    fields("upgradeAbilityDisplay", upgradeAbilityDisplay);
    fields("upgradeAbilityCurrentTile", upgradeAbilityCurrentTile);
    fields("upgradeAbilityUpgradeTile", upgradeAbilityUpgradeTile);
    fields("multiAbilitiesDisplay", multiAbilitiesDisplay);
    fields("abilitiesTileParent", abilitiesTileParent);
    fields("statsDisplay", statsDisplay);
    fields("statsTile", statsTile);
}

void RankAbilityUpgradeContent::Awake() {
    abilitiesTileParent->Clear();
}

// The SetUp methods below only switch sections on. This must therefore run before ShowNextRank, or
// the section of an earlier ally or rank would stay visible beside the new one.
void RankAbilityUpgradeContent::ClearAbilityDisplays() {
    newAbilityDisplay->SetActive(false);
    upgradeAbilityDisplay->SetActive(false);
    multiAbilitiesDisplay->SetActive(false);
    statsDisplay->SetActive(false);
}

// Without an ally, or with an id the book does not know, the tile is left as it was.
void RankAbilityUpgradeContent::ShowAbility(ProfileAbilityTile& tile, const std::string& abilityID) const {
    if (!ally) return;
    if (auto ability = Codex::AbilityBook().Lookup(abilityID))
        tile.SetAbilityData(StatsOf(ally), std::move(ability));
}

void RankAbilityUpgradeContent::SetUpNextRankStatEffectsDisplay(
    const std::vector<std::shared_ptr<AllyProgressionEffects::Stat>>& effects) {
    if (!ally) return;
    statsDisplay->SetActive(true);
    statsTile->Setup(effects, *ally);
}

// The slot links the two tiles: the ability now in it is shown as the current one, and the one
// named by the effect as its replacement.
void RankAbilityUpgradeContent::SetUpNextRankUpgradeAbilityDisplay(
    const AllyProgressionEffects::Ability& effect) {
    if (!ally) return;
    upgradeAbilityDisplay->SetActive(true);
    const auto& abilities = ally->Abilities();
    if (const auto now = abilities.find(effect.abilitySlot); now != abilities.end())
        ShowAbility(*upgradeAbilityCurrentTile, now->second);
    ShowAbility(*upgradeAbilityUpgradeTile, effect.abilityID);
}

void RankAbilityUpgradeContent::SetUpNextRankNewAbilityDisplay(
    const AllyProgressionEffects::Ability& effect) {
    newAbilityDisplay->SetActive(true);
    ShowAbility(*newAbilityTile, effect.abilityID);
}

// Collects the abilities that the book knows, in the order of the effects, and gives each a tile.
// Which of them are new and which replace another is not told apart here.
void RankAbilityUpgradeContent::SetUpNextRankMultiAbilityDisplay(
    const std::vector<std::shared_ptr<AllyProgressionEffects::Ability>>& effects) {
    if (!ally) return;
    std::vector<std::shared_ptr<AbilityContentData>> abilities;
    for (const auto& effect : effects)
        if (auto ability = Codex::AbilityBook().Lookup(effect->abilityID))
            abilities.push_back(std::move(ability));
    const auto stats = StatsOf(ally);
    abilitiesTileParent->Show<ProfileAbilityTile>(
        abilities,
        [&stats](ProfileAbilityTile& tile, const auto& ability) { tile.SetAbilityData(stats, ability); });
    multiAbilitiesDisplay->SetActive(true);
}

// Sorts the effects of one rank into stats and abilities, then shows one section with its heading.
// The heading is emptied first, so a rank without effects, or with effects of neither kind, leaves
// no old text behind. It switches no section off, which is left to the caller.
void RankAbilityUpgradeContent::ShowNextRank(const std::optional<Effects>& effects,
                                             engine::Text& upgradeTypeText) {
    upgradeTypeText.SetText(std::string());
    if (!effects || !ally) return;
    std::vector<std::shared_ptr<AllyProgressionEffects::Stat>> stats;
    std::vector<std::shared_ptr<AllyProgressionEffects::Ability>> abilities;
    for (const auto& effect : *effects) {
        // The cast gives null for an effect of another type, so each effect lands in one list at
        // most, and a kind that is neither is skipped.
        if (auto stat = std::dynamic_pointer_cast<AllyProgressionEffects::Stat>(effect))
            stats.push_back(std::move(stat));
        else if (auto ability = std::dynamic_pointer_cast<AllyProgressionEffects::Ability>(effect))
            abilities.push_back(std::move(ability));
    }
    // Stat increases win: the abilities of the same rank are then not shown.
    if (!stats.empty()) {
        upgradeTypeText.SetText("Stat Upgrade:");
        SetUpNextRankStatEffectsDisplay(stats);
    } else if (abilities.size() == 1) {
        const auto& effect = *abilities.front();
        // A filled slot makes the effect an upgrade. If slot 2 holds ability A and the effect puts
        // B there, A and B appear side by side; if slot 2 is empty, B appears alone as new.
        if (ally->Abilities().contains(effect.abilitySlot)) {
            upgradeTypeText.SetText("Ability Upgrade:");
            SetUpNextRankUpgradeAbilityDisplay(effect);
        } else {
            upgradeTypeText.SetText("New Ability:");
            SetUpNextRankNewAbilityDisplay(effect);
        }
    } else if (abilities.size() > 1) {
        upgradeTypeText.SetText("Abilities Upgrade:");
        SetUpNextRankMultiAbilityDisplay(abilities);
    }
}

// ---- ProfileShardRankContent ----

void ProfileShardRankContent::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("allyShardIcon", allyShardIcon);
    fields("currentRankText", currentRankText);
    fields("progressBar", progressBar);
    fields("progressText", progressText);
    fields("purchaseNextRankButton", purchaseNextRankButton);
    fields("nextRankText", nextRankText);
    fields("upgradeTypeText", upgradeTypeText);
    fields("rankAbilitySection", rankAbilitySection);
    fields.Optional("currentRankTextFormat", currentRankTextFormat);
    fields.Optional("progressTextFormat", progressTextFormat);
    fields.Optional("nextRankTextFormat", nextRankTextFormat);
    fields.Action("PurchaseNextShardRank", [this] { PurchaseNextShardRank(); });
}

// Listening starts here and not at the press, because PurchaseNextShardRank makes its call through
// the request handler and gets no request object on which to set an error listener.
void ProfileShardRankContent::Awake() {
    // The command table reports a refused purchase to whoever listens; this panel says why.
    if (auto* responses = Server::Response())
        responses->OnPurchaseNextShardRankError.Listen(this, &ProfileShardRankContent::ShowPurchaseError);
}

void ProfileShardRankContent::ShowPurchaseError(std::int16_t code, const std::optional<std::string>& reason) {
    ShowError(code, reason);
}

void ProfileShardRankContent::SetAlly(std::shared_ptr<AllyItem> value) {
    if (!value) {
        ShowCurrentRank(0, 0, 0, 0);
        return;
    }
    ally = std::move(value);
    // value_or returns a temporary, and binding it to a const reference keeps it alive to the end
    // of the method.
    const auto& id = ally->ItemRef().itemID.value_or("");
    // An ally's shards are stored under the ally's own item id, with only the item type to tell
    // them apart. No such item means that 0 are held.
    const auto shards = Corvel2::Instance().inventory().GetItem(ItemType::Shard, id);
    const std::int64_t held = shards ? shards->Quantity() : 0;
    const ItemContentData shardContent(ItemType::Shard, id, std::string(), id);
    ItemAssetUtil::TryRequestAndDrawIcon(&shardContent, allyShardIcon.Get());
    rankAbilitySection->SetAlly(ally);

    const std::int32_t rank = ally->ShardRank();
    const auto rule = Codex::RuleBook().ShardRank.GetContentData();
    if (rule && rank < rule->maxRank) {
        // Costs are listed under the rank being bought, so an ally at rank 2 pays what the entry
        // for rank 3 asks.
        if (const auto next = rule->GetShardRankInfoForRank(rank + 1))
            ShowCurrentRank(rank, held, next->cost.shards, next->cost.gold);
        else
            ShowCurrentRank(0, 0, 0, 0);
    } else {
        // At the highest rank, or without a rule, there is no price: both costs are 0, and the bar
        // is full as soon as one shard is held.
        ShowCurrentRank(rank, held, 0, 0);
    }

    // The effects of shard rank n are at position n - 1.
    rankAbilitySection->ClearAbilityDisplays();
    nextRankText->SetText(FormatComposite(nextRankTextFormat, rank + 1));
    const auto content = ally->ItemContentData();
    const auto& progression = content ? content->shardRankProgression : std::nullopt;
    // With five entries, rank 2 finds its next effects at position 2, while rank 5 is past the end
    // and has none. The test for a negative rank comes before the cast, which would turn it into a
    // huge position.
    const bool hasNext = progression && rank >= 0 && static_cast<std::size_t>(rank) < progression->size();
    // The button depends on there being a next rank, not on the shards or gold held. A purchase
    // that the server refuses is reported through ShowPurchaseError.
    purchaseNextRankButton->SetInteractable(hasNext);
    if (!hasNext) {
        upgradeTypeText->SetText(std::string());
        return;
    }
    rankAbilitySection->ShowNextRank((*progression)[static_cast<std::size_t>(rank)], *upgradeTypeText);
}

// Nothing held gives an empty bar even when nothing is needed, and the division is reached only
// when needed is greater than a positive held, so it is never by zero. For example, 30 of 40 gives
// 0.75, and 50 of 40 gives 1.
void ProfileShardRankContent::ShowCurrentRank(std::int32_t rank, std::int64_t held, std::int64_t needed,
                                              std::int64_t gold) {
    float fill = 1.0f;
    if (held <= 0)
        fill = 0.0f;
    else if (held < needed)
        fill = static_cast<float>(held) / static_cast<float>(needed);
    progressBar->SetFillAmount(fill);
    currentRankText->SetText(FormatComposite(currentRankTextFormat, rank));
    progressText->SetText(FormatComposite(progressTextFormat, held, needed));
    purchaseNextRankButton->SetText(PriceLabel(gold));
}

void ProfileShardRankContent::PurchaseNextShardRank() {
    // No loading screen, and the button stays: the answer refreshes the profile.
    auto* requests = Server::Request();
    if (!ally || !requests) return;
    // The rank sent is the one the ally has now, not the one being bought.
    requests->PurchaseNextShardRank(ally->ItemRef().itemID.value_or(""), ally->ShardRank());
}

// ---- ProfileTrainingRankContent ----

void ProfileTrainingRankContent::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("requiredSealItemTiles", requiredSealItemTiles);
    fields("currentRankText", currentRankText);
    fields("purchaseNextRankButton", purchaseNextRankButton);
    fields("nextRankText", nextRankText);
    fields("upgradeTypeText", upgradeTypeText);
    fields("rankAbilitySection", rankAbilitySection);
    fields.Optional("currentRankTextFormat", currentRankTextFormat);
    fields.Optional("nextRankTextFormat", nextRankTextFormat);
    fields.Action("PurchaseNextTrainingRank", [this] { PurchaseNextTrainingRank(); });
}

// Works out the seals and gold of the next training rank, shows them, then shows what that rank
// brings. Here the record of the next rank is at position rank + 1, one further than in the shard
// rank list.
void ProfileTrainingRankContent::SetAlly(std::shared_ptr<AllyItem> value) {
    if (!value) return;
    ally = std::move(value);
    rankAbilitySection->SetAlly(ally);

    const std::int32_t rank = ally->TrainingRank();
    const auto content = ally->ItemContentData();
    const auto rule = Codex::RuleBook().TrainingRank.GetContentData();
    const auto entry = rule ? rule->GetTrainingRankInfoForRank(rank + 1) : std::nullopt;
    // The record of rank n is at position n of the list; a list that stops short has no seals to show.
    const auto& progression = content ? content->trainingRankProgression : std::nullopt;
    // Rank 2 needs position 3, so the list must hold at least four records. The sign is tested
    // before the cast to an unsigned position.
    const bool hasRecord =
        progression && rank + 1 >= 0 && static_cast<std::size_t>(rank + 1) < progression->size();
    std::vector<std::string> sealIDs;
    std::vector<std::int64_t> costs;
    std::int64_t gold = 0;
    if (rule && rank < rule->maxRank && entry && hasRecord) {
        const auto& record = (*progression)[static_cast<std::size_t>(rank + 1)];
        // The two lists run in parallel, and their order of class, lesser and greater seal is also
        // the order of the tiles. The class seal's id is not in the record: it is the name of the
        // ally's class in lower case.
        sealIDs = {Lower(engine::EnumName(content->fighterClass)), record.lesserSealID, record.greaterSealID};
        costs = {entry->cost.classSealCost, entry->cost.lesserSealCost, entry->cost.greaterSealCost};
        gold = entry->cost.goldCost;
    }
    // This must come before the button is set below, because it works out ownsRequiredSeals.
    ShowSeals(sealIDs, costs);
    currentRankText->SetText(FormatComposite(currentRankTextFormat, rank));
    purchaseNextRankButton->SetText(PriceLabel(gold));

    rankAbilitySection->ClearAbilityDisplays();
    nextRankText->SetText(FormatComposite(nextRankTextFormat, rank + 1));
    purchaseNextRankButton->SetInteractable(hasRecord && ownsRequiredSeals);
    if (!hasRecord) {
        upgradeTypeText->SetText(std::string());
        return;
    }
    rankAbilitySection->ShowNextRank((*progression)[static_cast<std::size_t>(rank + 1)].progressionEffects,
                                     *upgradeTypeText);
}

// Matches tile i with seal i and cost i, and notes on the way whether the player holds enough of
// every seal shown. The flag starts as true and one shortfall turns it false for good, so with no
// seals to show it stays true.
void ProfileTrainingRankContent::ShowSeals(const std::vector<std::string>& sealIDs,
                                           const std::vector<std::int64_t>& costs) {
    ownsRequiredSeals = true;
    const auto& inventory = Corvel2::Instance().inventory();
    for (std::size_t i = 0; i < requiredSealItemTiles.size(); ++i) {
        auto* tile = requiredSealItemTiles[i].Get();
        if (!tile) continue;
        // A tile without a seal, or whose seal id is empty, is hidden and has no say in whether
        // the purchase is possible.
        if (i >= sealIDs.size() || sealIDs[i].empty()) {
            tile->Owner().SetActive(false);
            continue;
        }
        tile->Owner().SetActive(true);
        const std::int64_t needed = i < costs.size() ? costs[i] : 0;
        const auto held = inventory.GetItem(ItemType::Seal, sealIDs[i]);
        // A seal that the player does not hold is still shown, with a quantity of 0 against the
        // number needed.
        const ItemQtyRef shown = held ? ItemQtyRef(held->ItemRef(), held->Quantity())
                                      : ItemQtyRef(ItemContentRef(ItemType::Seal, sealIDs[i]), 0);
        tile->SetUpFromItemQtyRefWithProgress(shown, needed);
        // A seal shown is a seal needed, even when the rank asks for none of it.
        ownsRequiredSeals = ownsRequiredSeals && held && held->Quantity() >= needed;
    }
}

void ProfileTrainingRankContent::PurchaseNextTrainingRank() {
    auto* server = Server::Instance();
    if (!ally || !server) return;
    // The namespace is needed: inside this class the bare name means the method, not the request
    // type.
    auto request = std::make_shared<corvel::PurchaseNextTrainingRank>(ally->ItemRef().itemID.value_or(""),
                                                                      ally->TrainingRank());
    // Those who hear this panel now hear the purchase, even if the panel is gone by its answer.
    request->OnTrainingRankUp.AddAll(OnTrainingRankUp);
    // The listener is registered with the request itself as owner and calls a free function, so
    // showing the error needs nothing from the panel.
    request->OnError.Add(request, ShowError);
    HoldLoadingScreenUntilAnswered(request);
    server->SendRequest(request);
}

}  // namespace corvel
