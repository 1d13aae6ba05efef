/*
 * Asks the server for a raid's damage totals and shows them as reward tiers in a window with two
 * tabs. LoadLootTiers sends the question, its answer opens the window with the raid and the
 * totals, and OnSetup then draws the personal tab. SetLootContent clones a locked or an unlocked
 * tile for each tier, and LootTierTile fills itself with the tier's rewards. One guard, kept as an
 * application service, spans the whole path: it is taken before the question is sent and held
 * until the window stands open, unless the question or the window ends sooner.
 */
#include "screens/raid/RaidLootTiersWindow.h"

#include <set>
#include <stdexcept>
#include <string>

#include "client/server/Server.h"
#include "data/items/ItemDisplay.h"
#include "data/items/ItemQtyRef.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "screens/items/LootPoolUtil.h"
#include "screens/items/RewardTile.h"
#include "ui/assets/UIAssetState.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/requests/RaidRequests.h"

namespace corvel {

namespace {

/// The one question for a raid's totals that may be on its way in the whole game. A lost connection drops
/// the question unanswered, so it lets the guard go too.
struct LootInfoGuard {
    bool requestPending = false;
    /// The answer has opened the window, which is still on its way in.
    bool waitingForWindow = false;
    // Carries both the lost-connection handler and the window-state handler, so one Renew covers
    // the two.
    engine::Lifetime connection;

    // Puts the guard back to its idle state. More than one handler may call this for the same
    // question, and a repeated call changes nothing further in the flags.
    void Release() {
        requestPending = false;
        waitingForWindow = false;
        connection.Renew();
    }
};

LootInfoGuard& Guard() {
    return engine::Application::Current().Service<LootInfoGuard>();
}

// Called from the constructor's initializer list, so a missing raid throws before the window
// exists. SetLootContent relies on this when it dereferences the raid unchecked.
std::shared_ptr<const RaidContentData> RequireRaid(std::shared_ptr<const RaidContentData> raid) {
    if (!raid) throw std::invalid_argument("Raid Content is missing. The rest of setup is broken.");
    return raid;
}

}  // namespace

RaidLootTiersWindowUIAsset::RaidLootTiersWindowUIAsset(std::shared_ptr<const corvel::RaidContentData> raid,
                                                       RaidDamageInfo damage)
    : raidContentData(RequireRaid(std::move(raid))), playerDamage(damage) {}

bool RaidLootTiersWindowUIAsset::RequestPending() {
    return Guard().requestPending;
}

// Control runs through callbacks: an error shows a message box, totals open the window, and the
// any-response handler settles the guard when no window was opened.
void RaidLootTiersWindowUIAsset::LoadLootTiers(std::shared_ptr<const corvel::RaidContentData> raid,
                                               DateTime startTime) {
    auto* server = Server::Instance();
    // A missing raid is turned away here, so this path does not reach the constructor's throw.
    if (!raid || !server || Guard().requestPending) return;
    auto request = std::make_shared<RequestGetRaidLootInfo>(raid->raidContentID, startTime);
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    });
    // The lambda holds its own share of the raid record, which keeps it alive until the answer
    // arrives.
    request->OnDamageInfo.Add([raid](const std::shared_ptr<RaidDamageInfo>& damage) {
        // An answer without totals counts as no damage yet.
        const auto window = CreateAndShowInScene(raid, damage ? *damage : RaidDamageInfo{});
        // The second press of a double click may follow a quick answer before the window takes the
        // pointer: the guard holds until the window stands open, or has gone.
        auto& guard = Guard();
        // From here the window's state changes release the guard, and the any-response handler
        // leaves it alone.
        guard.waitingForWindow = true;
        window->OnUIAssetStateChange.Add(guard.connection, [](UIAssetState state) {
            if (state == UIAssetState::Ready || state == UIAssetState::Disposed) Guard().Release();
        });
    });
    // Releases the guard for an answer that opened no window, such as an error. Without this, one
    // failed question would block later presses.
    request->OnAnyResponse.Add([] {
        if (!Guard().waitingForWindow) Guard().Release();
    });
    auto& guard = Guard();
    // Taken before sending: if an answer were handled inside SendRequest, setting the flag
    // afterwards would leave it stuck on.
    guard.requestPending = true;
    guard.connection.Renew();
    server->OnConnectionLostEvent.Add(guard.connection, [](const ServerErrorCode&) { Guard().Release(); });
    server->SendRequest(request);
}

void RaidLootTiers::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("unlockedTileTemplate", unlockedTileTemplate);
    fields("lockedTileTemplate", lockedTileTemplate);
    fields.Action("Personal", [this] { SetLootContent(LootType::Personal); });
    fields.Action("Community", [this] { SetLootContent(LootType::Community); });
}

// The templates are hidden because the tiles are cloned from them and switched on one by one. The
// start position must be read before SetLootContent, since ClearContent scrolls back to it. The
// type is reset to None so that a repeated set-up is not taken for a press on the tab already
// shown.
void RaidLootTiers::OnSetup() {
    for (auto* tile : {unlockedTileTemplate.Get(), lockedTileTemplate.Get()})
        if (tile) tile->Owner().SetActive(false);
    startPosition = tileContent->AnchoredPosition();
    currentLootType = LootType::None;
    SetLootContent(LootType::Personal);
}

void RaidLootTiers::SetLootContent(LootType lootType) {
    const auto asset = TypedAsset();
    if (!asset || lootType == currentLootType) return;
    const bool personal = lootType == LootType::Personal;
    const auto& raid = *asset->RaidContentData();
    const auto total = personal ? asset->PlayerDamage().playerDamage : asset->PlayerDamage().communityDamage;
    const auto& tiers = personal ? raid.personalDamageTiers : raid.communityDamageTiers;
    personalButton->SetOnOffState(personal ? OnOffState::On : OnOffState::Off);
    communityButton->SetOnOffState(personal ? OnOffState::Off : OnOffState::On);
    ClearContent();
    totalDamageLabel->SetText(std::string(personal ? "Personal" : "Community") + " Damage");
    totalDamageText->SetText(std::to_string(total));
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const auto& tier = tiers[i];
        // A total equal to the minimum unlocks the tier. With a total of 500 and minimums of 100,
        // 500 and 1000, the first two tiers are drawn open and the third locked.
        const auto& source = total < tier.damageMinimum ? lockedTileTemplate : unlockedTileTemplate;
        auto& tile = engine::Instantiate(*source, &tileContent->Owner());
        tile.Owner().SetActive(true);
        // The index counts from 0 and the title from 1, so the first entry reads "Tier 1".
        tile.Setup(static_cast<int>(i) + 1, tier);
        tiles.emplace_back(&tile);
    }
    currentLootType = lootType;
}

// Empties the tile list and scrolls back to the start. A tile that is already gone yields null
// from its reference and is skipped.
void RaidLootTiers::ClearContent() {
    for (auto& tile : tiles) {
        if (auto* live = tile.Get()) {
            // Hidden at once, so that the layout leaves it out before it is gone.
            live->Owner().SetActive(false);
            SceneObjectExtensions::Dispose(live->Owner());
        }
    }
    tiles.clear();
    tileContent->SetAnchoredPosition(startPosition);
}

void LootTierTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("rewardTileTemplate", rewardTileTemplate);
}

// Fixed loot is added as it stands, while pool entries pass through a set of names that keeps the
// first of each. The set does not know the fixed names: fixed loot "Gem" with a pool of "Gem",
// "Gem" and "Ore" gives Gem, Gem, Ore. Null pool entries are left out.
std::vector<std::shared_ptr<const IItemDisplay>> LootTierTile::Rewards(const RaidDamageRewardsTier& tier) {
    std::vector<std::shared_ptr<const IItemDisplay>> rewards;
    for (const auto& item : tier.earnedLoot) rewards.push_back(std::make_shared<ItemQtyRef>(item));
    if (tier.earnedLootPoolID.empty()) return rewards;
    LootPoolUtil::ItemDisplayList pool;
    LootPoolUtil::AddLootPoolRewards(pool, tier.earnedLootPoolID);
    std::set<std::string> names;
    for (auto& entry : pool)
        if (entry && names.insert(entry->Name()).second) rewards.push_back(std::move(entry));
    return rewards;
}

void LootTierTile::Setup(int index, const RaidDamageRewardsTier& tier) {
    tierName->SetText("Tier " + std::to_string(index));
    damageThresholdText->SetText(std::to_string(tier.damageMinimum));
    // Without a reward template the tile still shows its title and threshold.
    if (!rewardTileTemplate) return;
    rewardTileTemplate->Owner().SetActive(false);
    for (auto& reward : Rewards(tier)) {
        auto& tile = engine::Instantiate(*rewardTileTemplate, rewardHolder.Get());
        // The tile is filled while its template is switched off and activated afterwards, so it
        // appears with its item in place.
        tile.SetUpFromItemDisplay(std::move(reward));
        tile.Owner().SetActive(true);
    }
}

}  // namespace corvel
