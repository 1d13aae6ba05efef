/*
 * Lets the player plan stat raises locally and buys them all with one server request. The asset
 * keeps a map from stat to chosen value; rows change it through SetNewStatValue, and OnChanged
 * then makes the window and the rows recompute their texts and buttons from that map and the live
 * hero and inventory. The price is worked out anew on each read. After SubmitRequest the answer
 * either clears the choice and closes the window, or shows an error and keeps the choice.
 */
#include "screens/character/profile/StatPointDistributor.h"

#include <algorithm>
#include <cstdlib>

#include "assets/content/SpriteAsset.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "data/character/Character.h"
#include "data/formulas/StatPoint.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TextUtil.h"
#include "screens/character/stats/ProfileStat.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {
namespace {

// Read live from the hero, so a raise that arrives meanwhile shifts the base of a pending choice.
// A stat missing from the map counts as 0.
std::int64_t CurrentValue(StatType stat) {
    const auto& stats = Corvel2::Instance().character().Stats;
    const auto found = stats.find(stat);
    return found == stats.end() ? 0 : found->second;
}

std::int64_t HeroLevel() {
    return Corvel2::Instance().character().Level();
}

/// The stat points held; a count below zero, which no server should send, reads as none.
std::int64_t StatPointsHeld() {
    // The floor of 0 also lets StatPointDistributor::OnChanged come to rest: an empty choice costs
    // 0, and a negative count would fall below that and make it clear the choice again without
    // end.
    return std::max<std::int64_t>(
        0, Corvel2::Instance().inventory().GetCurrency(StatPointDistributorUIAsset::STAT_POINTS));
}

}  // namespace

// ---- The choice ----

std::int64_t StatPointDistributorUIAsset::GetNewStatValue(StatType stat) const {
    const auto found = increaseStatsTo.find(stat);
    return found == increaseStatsTo.end() ? CurrentValue(stat) : found->second;
}

void StatPointDistributorUIAsset::SetNewStatValue(StatType stat, std::int64_t increaseStatTo) {
    // With a present value of 10, choosing 12 stores 12, and going back to 10 erases the entry.
    // When there was nothing to erase the choice is unchanged, so no event is raised.
    if (increaseStatTo == CurrentValue(stat)) {
        if (increaseStatsTo.erase(stat) == 0) return;
    } else {
        increaseStatsTo.insert_or_assign(stat, increaseStatTo);
    }
    RaiseChanged();
}

std::int64_t StatPointDistributorUIAsset::GetSPSpent() const {
    std::int64_t spent = 0;
    for (const auto& [stat, value] : increaseStatsTo)
        spent += StatPoint::CostToIncreaseStat(CurrentValue(stat), value, HeroLevel());
    return spent;
}

void StatPointDistributorUIAsset::Clear() {
    increaseStatsTo.clear();
    RaiseChanged();
}

void StatPointDistributorUIAsset::RaiseChanged() {
    // A handler that changes the choice (the window drops one that the points no longer cover) is not
    // entered again from inside itself: the new change is raised once every handler has heard this one.
    if (raising) {
        changedAgain = true;
        return;
    }
    raising = true;
    // Lowers the flag even when a handler throws. Left raised, it would turn each later change
    // into a mere changedAgain mark that no handler hears.
    struct Lowered {
        bool& raising;
        ~Lowered() { raising = false; }
    } lowered{raising};
    do {
        changedAgain = false;
        OnChanged.Raise();
    } while (changedAgain);
}

void StatPointDistributorUIAsset::SubmitRequest() {
    if (waitingForResponse) return;
    // An entry can become void after it was chosen: 12 picked at a present value of 10 is no raise
    // once the hero has reached 12 by other means.
    std::erase_if(increaseStatsTo,
                  [](const auto& entry) { return entry.second == CurrentValue(entry.first); });
    auto* responses = Server::Response();
    auto* requests = Server::Request();
    if (!responses || !requests) return;
    // Set only once both server objects are at hand, since an early return with the flag up would
    // block every later confirmation.
    waitingForResponse = true;
    answer.Renew();
    responses->OnSpendStatPoints.Add(answer, [this] { OnResponse(); });
    responses->OnSpendStatPointsError.Add(
        answer,
        [this](std::int16_t code, const std::optional<std::string>& reason) { OnError(code, reason); });
    // The server takes each stat's new value, not the increase.
    std::vector<std::pair<std::string, std::int64_t>> newValues;
    for (const auto& [stat, value] : increaseStatsTo) newValues.emplace_back(engine::EnumName(stat), value);
    requests->SpendStatPoints(newValues, GetSPSpent());
}

void StatPointDistributorUIAsset::OnResponse() {
    auto keep = SharedWindow();  // Closing may drop the last hold on the window.
    answer.Renew();
    Clear();
    waitingForResponse = false;
    Close();
}

void StatPointDistributorUIAsset::OnError(std::int16_t code, const std::optional<std::string>& reason) {
    // The choice stays, so that the player may confirm again.
    answer.Renew();
    waitingForResponse = false;
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(std::string()));
}

// ---- The window ----

void StatPointDistributor::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Confirm", OnAsset(&StatPointDistributorUIAsset::SubmitRequest));
}

void StatPointDistributor::OnSetup() {
    auto window = TypedAsset();
    if (!window) return;
    // Listening comes before the first OnChanged call, because that call may clear the choice and
    // relies on hearing the resulting event to show the points.
    Listen(window->OnChanged, &StatPointDistributor::OnChanged);
    statPointDistributorIndividualStats.clear();
    for (auto* row :
         Owner().GetComponentsInChildren<StatPointDistributorIndividualStat>(engine::Search::IncludeInactive))
        statPointDistributorIndividualStats.emplace_back(row);
    OnChanged();
}

void StatPointDistributor::OnChanged() {
    auto window = TypedAsset();
    if (!window) return;
    const std::int64_t spent = window->GetSPSpent();
    const std::int64_t held = StatPointsHeld();
    // Happens when the held count drops, say to 5 against a choice costing 7. The whole choice
    // goes, not just the excess. During a raise, Clear only marks another round, which comes back
    // here with nothing spent.
    if (held < spent) {
        window->Clear();  // Its change shows the whole amount again.
        return;
    }
    spAvailible->SetText(std::to_string(held - spent));
}

// ---- One stat ----

void StatPointDistributorIndividualStat::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Optional("statTypeData", statTypeData);
    fields.Optional("statType", statType);
    fields.Action("SpendMore", [this] { SpendMore(); });
    fields.Action("SpendLess", [this] { SpendLess(); });
}

std::int64_t StatPointDistributorIndividualStat::NumberOfIncreases() const {
    auto window = TypedAsset();
    return window ? window->GetNewStatValue(statType) - CurrentValue(statType) : 0;
}

std::int64_t StatPointDistributorIndividualStat::CostOfNextStatPoint() const {
    // At a present value of 10 with 2 pending this prices the step to 13. Without a window the
    // increases are 0, so it prices the step to 11.
    return StatPoint::FinalCostOfStat(CurrentValue(statType) + NumberOfIncreases() + 1, HeroLevel());
}

void StatPointDistributorIndividualStat::SpendMore() {
    if (auto window = TypedAsset()) window->SetNewStatValue(statType, window->GetNewStatValue(statType) + 1);
}

void StatPointDistributorIndividualStat::SpendLess() {
    // A stat is never taken below the hero's present value.
    if (NumberOfIncreases() <= 0) return;
    if (auto window = TypedAsset()) window->SetNewStatValue(statType, window->GetNewStatValue(statType) - 1);
}

void StatPointDistributorIndividualStat::OnSetup() {
    auto window = TypedAsset();
    if (!window) return;
    Listen(window->OnChanged, &StatPointDistributorIndividualStat::OnChanged);
    OnChanged();
}

std::string StatPointDistributorIndividualStat::DisplayName() const {
    const auto* entry = statTypeData ? statTypeData->ForStat(statType) : nullptr;
    return entry ? entry->displayName : std::string(engine::EnumName(statType));
}

void StatPointDistributorIndividualStat::OnChanged() {
    auto window = TypedAsset();
    if (!window) return;
    const std::int64_t increases = NumberOfIncreases();
    // The sign is written apart from the magnitude: 2 pending gives a green +2. A negative count
    // arises when the hero's value passes the chosen one, 14 against 12 giving a red -2.
    const std::string change =
        increases == 0 ? std::string("0")
                       : FormatComposite("<color={0}>{1}{2}</color>", increases > 0 ? "green" : "red",
                                         increases > 0 ? "+" : "-", std::to_string(std::llabs(increases)));
    statNameAndAmount->SetText(FormatComposite("{0}: {1}", ToUpperInvariant(DisplayName()), change));
    if (auto* icon = statIcon.Get()) {
        auto sprite = StatIconOf(statTypeData.Get(), statType);
        icon->SetEnabled(sprite != nullptr);
        if (sprite) icon->SetSprite(std::move(sprite));
    }

    const std::int64_t nextPoint = CostOfNextStatPoint();
    costPerIncrease->SetText("cost per increase: " + std::to_string(nextPoint) + " SP");
    // With 10 points held and 6 spent, 4 are left, so a next point costing 5 turns plus off.
    spendMoreButton->SetInteractable(StatPointsHeld() - window->GetSPSpent() >= nextPoint);
    spendLessButton->SetInteractable(increases > 0);

    const auto& stats = Corvel2::Instance().character().Stats;
    // An empty map leaves the number blank instead of claiming 0; in a filled map an absent stat
    // does show 0.
    const std::string current = stats.empty() ? std::string() : std::to_string(CurrentValue(statType));
    currentStatAmount->SetText(FormatComposite("current {0}: {1}", ToLowerInvariant(DisplayName()), current));
}

}  // namespace corvel
