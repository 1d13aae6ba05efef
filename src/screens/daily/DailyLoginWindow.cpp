/*
 * Fills the daily log-in screen from its asset and announces the received rewards when the player
 * continues. OnSetup writes the log-in count into the title and hands the calendar days to the
 * placed tiles by position. A tile picks one item for its day, draws it and keeps it, so that a
 * later press can open that item's info window. Continue runs on the asset, which still holds the
 * two reward lists, and ends by closing the window.
 */
#include "screens/daily/DailyLoginWindow.h"

#include <fmt/format.h>

#include "assets/icons/ItemAssetUtil.h"
#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/items/ItemDisplay.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "quests/QuestViews.h"
#include "quests/daily/DailyLogin.h"
#include "screens/items/ItemInfoUtil.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/items/LootPoolUtil.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/audio/AudioManager.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void DailyLoginWindowAsset::OnClickContinue() {
    // The day's rewards are announced last, so that they are on top.
    if (!eventRewardsReceived.empty()) ItemsReceivedWindowAsset::CreateAndShowInScene(eventRewardsReceived);
    ItemsReceivedWindowAsset::CreateAndShowInScene(dailyRewardsReceived);
    Close();
}

void DailyLoginItemTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void DailyLoginItemTile::Setup(std::shared_ptr<const corvel::DailyLoginRewards> dailyRewards) {
    dailyLoginRewards = std::move(dailyRewards);
    if (!dailyLoginRewards) return;
    if (dayText) dayText->SetText(fmt::format("Day {}", dailyLoginRewards->dayNumber));
    // Forgets the item of an earlier Setup, so that ItemDisplay() cannot answer with another day's
    // item.
    itemDisplay = nullptr;
    // A loot pool decides alone: if it yields no rewards, the tile stops at the null check below,
    // even when the day also lists items.
    if (dailyLoginRewards->lootPoolID) {
        LootPoolUtil::ItemDisplayList rewards;
        LootPoolUtil::AddLootPoolRewards(rewards, *dailyLoginRewards->lootPoolID);
        if (!rewards.empty()) itemDisplay = rewards.front();
    } else if (!dailyLoginRewards->items.empty()) {
        itemDisplay = std::make_shared<ItemQtyRef>(dailyLoginRewards->items.front());
    }
    if (!itemDisplay) return;
    displayName->SetText(itemDisplay->Name());
    quantity->SetText(std::to_string(itemDisplay->Quantity()));
    quantity->Owner().SetActive(true);
    if (quantityPlate) quantityPlate->SetActive(true);
    ItemAssetUtil::TryRequestAndDrawIcon(itemDisplay->BundleID(), itemDisplay->AssetID(), image.Get());
    // A day without an item has returned by now, so this call connects no press for it.
    button->OnClick.Listen(this, &DailyLoginItemTile::ShowItemInfo);
}

void DailyLoginItemTile::ShowItemInfo() {
    AudioUtil::PlayButtonClick();
    ItemInfoUtil::ShowItemInfoWindow(itemDisplay);
}

void DailyLoginWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("dailyLoginTiles", dailyLoginTiles);
    // The button runs the asset's own method, the same one that the back button calls, so both
    // ways out announce the rewards.
    fields.Action("Continue", OnAsset(&DailyLoginWindowAsset::OnClickContinue));
}

void DailyLoginWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    // TITLE ends in a space, so a count of 12 reads "Daily Login: 12".
    windowFrame->SetTitle(fmt::format("{}{}", TITLE, Corvel2::Instance().character().DailyLoginCount));
    const auto& calendar = window->DailyRewardsList();
    // Stops at the shorter of the two lists: 30 days over 7 tiles set up the first 7. A null day
    // or tile is skipped without shifting the others, so day index 3 still goes to tile index 3.
    for (std::size_t i = 0; i < calendar.size() && i < dailyLoginTiles.size(); ++i) {
        if (calendar[i] && dailyLoginTiles[i]) dailyLoginTiles[i]->Setup(calendar[i]);
    }
}

void RegisterDailyLoginScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<DailyLoginWindow>(app, QuestWindows::DAILY_LOGIN);
    types.Register<DailyLoginItemTile>();
}

}  // namespace corvel
