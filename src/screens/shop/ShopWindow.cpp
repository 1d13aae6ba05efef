/*
 * Runs the town shop from its opening to the purchase pop-up. LoadAndShowInScene fetches the shop
 * state, CreateAndShowInScene puts up the window and takes over the currency bar's Back button,
 * and OnSetup fills the five tabs with the calendar's offers that can be bought. A row gets its
 * entry through Setup and, when pressed, hands its package to ShowPurchasePackagePopup, which
 * picks the window by the kind of contents. A purchase comes back through a global event and thins
 * the lists. Tab widgets, shopTabs and the section enum share one index from 0 to 4.
 */
#include "screens/shop/ShopWindow.h"

#include <algorithm>
#include <chrono>

#include "assets/icons/ItemAssetUtil.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentData.h"
#include "data/time/SecondTimer.h"
#include "data/time/ServerTime.h"
#include "engine/core/Enum.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/shop/CostButton.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "screens/shop/PurchaseWindows.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/shop/currency/CurrencyBarShopWindow.h"
#include "shop/purchase/Purchasers.h"
#include "ui/audio/AudioManager.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

namespace {

// Must match the length of the window's scrollLists, rowLists and shopTabs arrays, which are
// indexed up to this count.
constexpr std::size_t TAB_COUNT = 5;

/// The tab of a section's value, or none for a value outside the five.
std::optional<std::size_t> TabIndex(std::int32_t section) {
    // Checked while the value is still signed, since -1 cast to std::size_t would become a huge
    // number. So 4 gives index 4, while 5 and -1 give none.
    if (section < 0 || section >= static_cast<std::int32_t>(TAB_COUNT)) return std::nullopt;
    return static_cast<std::size_t>(section);
}

}  // namespace

void ShopWindowAsset::LoadAndShowInScene(std::int32_t tab, std::optional<std::string> packageID,
                                         std::function<void()> onLoad) {
    // The tab, the package ID and the callback are captured by value, so they stay valid if the
    // answer comes after this call has returned. onLoad may be empty, and it runs last, after the
    // window and its pop-up.
    ShopUtil::FetchShopState(
        [tab, packageID = std::move(packageID),
         onLoad = std::move(onLoad)](const std::shared_ptr<ShopCustomerStateData>&) {
            CreateAndShowInScene(tab, packageID);
            if (onLoad) onLoad();
        },
        [](std::int16_t, const std::optional<std::string>&) {
            MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE), "Unable To Load Shop",
                                           "OK");
        });
}

std::shared_ptr<ShopWindowAsset> ShopWindowAsset::CreateAndShowInScene(
    std::int32_t tab, const std::optional<std::string>& packageID) {
    auto window = std::make_shared<ShopWindowAsset>(tab);
    if (CurrencyBar::InstanceExists()) {
        auto* bar = CurrencyBar::Instance();
        bar->Show(window);
        // The override holds the window weakly, as a strong pointer would let the bar keep a
        // closed shop alive. The raw pointer only marks the owner: Close passes it back to clear
        // this override and no other.
        bar->SetBackButtonOverride(
            [weak = std::weak_ptr<ShopWindowAsset>(window)] {
                if (const auto shop = weak.lock()) shop->Close();
            },
            window.get());
    }
    window->ShowInScene();
    if (packageID) {
        if (const auto package = Codex::ShopPackageBook().Lookup(*packageID)) {
            // A package without town display data still gets its pop-up, just with no tracking
            // values.
            const auto display = GetDisplayDataOfType<TownShopDisplayData>(*package);
            ShowPurchasePackagePopup(package, display ? std::optional(TrackingOf(*display)) : std::nullopt);
        }
    }
    return window;
}

bool ShopWindowAsset::ShowPurchasePackagePopup(const std::optional<std::string>& packageID,
                                               const std::optional<ShopTracking>& trackingData) {
    if (!packageID) return false;
    return ShowPurchasePackagePopup(Codex::ShopPackageBook().Lookup(*packageID), trackingData);
}

bool ShopWindowAsset::ShowPurchasePackagePopup(const std::shared_ptr<ShopPackageContentData>& package,
                                               const std::optional<ShopTracking>& trackingData) {
    if (!package || !package->itemGiver) return false;
    const auto tracking = trackingData.value_or(ShopTracking{});
    // Tested before the kinds below, so a bundle or grab bag for which HasOnlyOneItem holds opens
    // the plain item window instead of its own.
    if (HasOnlyOneItem(*package->itemGiver)) {
        ItemPurchaseWindowAsset::CreateAndShowInScene(package, tracking);
        return true;
    }
    if (dynamic_cast<const BundleItemGiverData*>(package->itemGiver.get())) {
        BundlePurchaseWindowAsset::CreateAndShowInScene(package, tracking);
        return true;
    }
    if (dynamic_cast<const GrabbagItemGiverData*>(package->itemGiver.get())) {
        GrabbagPurchaseWindowAsset::CreateAndShowInScene(package, tracking);
        return true;
    }
    // Contents that are neither a single item, a bundle nor a grab bag have no pop-up.
    return false;
}

void ShopWindowAsset::Close() {
    // Done before the base class closes the window. If another owner has taken over Back since
    // this shop opened, the marks differ and that owner's override stays in place.
    if (CurrencyBar::InstanceExists()) CurrencyBar::Instance()->ClearBackButtonOverride(this);
    WindowUIAsset::Close();
}

// ---------------------------------------------------------------------------------------------------------

void ShopListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Open", [this] {
        AudioUtil::PlayButtonClick();
        OnClick();
    });
}

void ShopListItem::Awake() {
    // The price button and the row's "Open" action both end in OnClick, so the purchase check is
    // the same for either.
    costButton->onClick.Add(this, [this] { OnClick(); });
}

void ShopListItem::Setup(const std::shared_ptr<ShopCalendarEntry>& newEntry,
                         const std::optional<ShopTracking>& newTrackingData) {
    entry = newEntry;
    content = entry ? FetchPackageContent(*entry) : nullptr;
    trackingData = newTrackingData;
    // Ends the countdown of an earlier Setup. It stands before the return below, so the old entry
    // stops ticking even when the new one has no content.
    ticking.Renew();
    if (!content) return;

    costButton->Setup(content->cost, 1);
    // A package without a price has nothing to be bought with.
    if (!content->cost) costButton->SetInteractable(false);
    title->SetText(content->title);
    description->SetText(content->description);

    const bool flagged = entry->bannerFlag != ShopCalendarBannerFlag::None;
    banner->Owner().SetActive(flagged);
    if (flagged) banner->SetFlag(entry->bannerFlag);

    expirationTimer->Owner().SetActive(entry->endDate.has_value());
    if (entry->endDate) {
        // Tied to ticking and not to the row, so the countdown can end while the row lives on. The
        // direct call that follows fills in the text at once instead of at the next tick.
        SecondTimer::Instance()->OnEachSecond.Add(ticking, [this] { UpdateExpirationTimer(); });
        UpdateExpirationTimer();
    }
    ItemAssetUtil::TryRequestAndDrawShopPackageIcon(content.get(), item.Get());
}

bool ShopListItem::CanBuyPackage() const {
    // The free function wants somewhere to put its reason, which is not used here. It needs the
    // corvel:: prefix because this method has the same name and would hide it.
    std::optional<std::string> reason;
    return content && corvel::CanBuyPackage(*content, reason);
}

void ShopListItem::OnClick() {
    if (!content) return;
    std::optional<std::string> reason;
    // A package without a restriction skips the check and goes straight to its pop-up. For a
    // refused one the reason is escaped below, so that markup characters in it show as plain text.
    if (!content->restriction || corvel::CanBuyPackage(*content, reason)) {
        ShopWindowAsset::ShowPurchasePackagePopup(content, trackingData);
        return;
    }
    MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                   engine::RichText::Escape(reason.value_or("")), "OK");
}

std::string ShopListItem::ExpirationText(Duration left) {
    // The cast drops fractions: 1.9 seconds left counts as 1, and 0.9 counts as 0 and so reads
    // "expired". The cap below keeps a very long time from overflowing when it is narrowed to 32
    // bits.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    if (seconds <= 0) return "expired";
    const auto shown = static_cast<std::int32_t>(std::min<std::int64_t>(seconds, INT32_MAX));
    return "expires in " + TimeUtil::FormatTime(shown, TimeUtil::DetailLevel::Seconds);
}

void ShopListItem::UpdateExpirationTimer() {
    if (!entry || !entry->endDate) return;
    const auto left = *entry->endDate - ServerTime::Now();
    expirationTimer->SetText(ExpirationText(left));
    // Comes after the text is set, so the last tick leaves "expired" on the row and then stops the
    // updates. The same cast as in ExpirationText makes both switch at the same moment.
    if (std::chrono::duration_cast<std::chrono::seconds>(left).count() <= 0) ticking.Renew();
}

// ---------------------------------------------------------------------------------------------------------

void ShopItemBanner::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

engine::Color ShopItemBanner::GetColorForFlagType(ShopCalendarBannerFlag flagType) {
    switch (flagType) {
        case ShopCalendarBannerFlag::New:
            return {0.58f, 0.2f, 0.75f, 1.0f};
        case ShopCalendarBannerFlag::Special:
            return {0.1f, 0.2f, 0.8f, 1.0f};
        // Red serves each flag without a case of its own. None would land here too, but
        // ShopListItem::Setup hides the banner for it and does not call SetFlag.
        default:
            return {1.0f, 0.0f, 0.0f, 1.0f};
    }
}

void ShopItemBanner::SetFlag(ShopCalendarBannerFlag flagType) {
    const auto color = GetColorForFlagType(flagType);
    baseImage->SetColor(color);
    highlightImage->SetColor(color);
    // The label is the enumerator's own name, so renaming a flag changes what the player reads.
    bannerText->SetText(std::string(engine::EnumName(flagType)));
}

// ---------------------------------------------------------------------------------------------------------

void ShopWindow::Describe(engine::Fields& fields) {
    TrackedPageUIAssetRoot::Describe(fields);
    for (std::size_t index = 0; index < TAB_COUNT; ++index) {
        const auto section = static_cast<TownShopDisplaySection>(index);
        // The index is captured by value, because the loop variable is gone by the time a tab is
        // pressed.
        fields.Action("Tab" + std::string(engine::EnumName(section)),
                      [this, index] { GoToTab(static_cast<std::int32_t>(index)); });
    }
}

void ShopWindow::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    const auto asset = TypedAsset();
    if (!asset) return;
    for (std::size_t index = 0; index < TAB_COUNT; ++index) {
        // GoToTab and CreateShopLists reach the widgets through these pointers, so they are filled
        // in before either runs.
        shopTabs[index].scrollView = scrollLists[index].Get();
        shopTabs[index].rows = rowLists[index].Get();
    }
    // Cleared so that the first GoToTab reports no previous tab.
    currentTab.reset();
    // Until a tab is chosen none shows: a link may name a tab that is not one of the five.
    for (auto& tab : shopTabs) tab.scrollView->SetActive(false);
    GoToTab(asset->ShopTab());
    if (auto* tutorials = TutorialController::Instance())
        tutorials->TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::Shop);
    Listen(PurchaseEvents::Current().OnPurchaseShopPackageGlobal, &ShopWindow::OnPurchaseRefresh);
    CreateShopLists();
}

const ShopWindow::ShopContentTab* ShopWindow::Tab(TownShopDisplaySection section) const {
    const auto index = TabIndex(static_cast<std::int32_t>(section));
    return index ? &shopTabs[*index] : nullptr;
}

void ShopWindow::GoToTab(std::int32_t selection) {
    const auto index = TabIndex(selection);
    // A value such as 7 leaves the views, the tracking and currentTab as they were.
    if (!index) return;
    for (std::size_t other = 0; other < TAB_COUNT; ++other)
        if (shopTabs[other].scrollView) shopTabs[other].scrollView->SetActive(other == *index);
    // Read before currentTab is overwritten at the end. Going from tab 0 to tab 2 tracks the name
    // of section 2 with that of section 0 as the previous one.
    std::optional<std::string> previous;
    if (currentTab)
        previous = std::string(engine::EnumName(static_cast<TownShopDisplaySection>(*currentTab)));
    if (auto* tracking = TrackingController::Instance())
        tracking->TrackShopOpened(
            std::string(engine::EnumName(static_cast<TownShopDisplaySection>(selection))), previous);
    currentTab = selection;
}

void ShopWindow::CreateShopLists() {
    // The loop below only appends, so without this a second call would list the offers twice.
    for (auto& tab : shopTabs) tab.shopItems.clear();
    for (const auto& entry :
         ShopCalendar::Instance()->LookUpCurrentEntriesWithDisplay<TownShopDisplayData>()) {
        const auto package = FetchPackageContent(*entry);
        if (!package) continue;
        const auto display = GetDisplayDataOfType<TownShopDisplayData>(*package);
        const auto index = display ? TabIndex(static_cast<std::int32_t>(display->section)) : std::nullopt;
        std::optional<std::string> reason;
        // Left out are offers with no town display data, with a section outside the five, or that
        // cannot be bought now. The rest keep the calendar's order within their tab.
        if (!index || !CanBuyPackage(*package, reason)) continue;
        shopTabs[*index].shopItems.push_back(entry);
    }
    for (auto& tab : shopTabs) {
        if (!tab.rows) continue;
        tab.rows->Show<ShopListItem>(
            tab.shopItems, [](ShopListItem& row, const std::shared_ptr<ShopCalendarEntry>& entry) {
                const auto package = FetchPackageContent(*entry);
                const auto display = package ? GetDisplayDataOfType<TownShopDisplayData>(*package) : nullptr;
                row.Setup(entry, display ? std::optional(TrackingOf(*display)) : std::nullopt);
            });
    }
}

void ShopWindow::UpdateShopLists() {
    for (auto& tab : shopTabs) {
        // The step below only removes entries, so an equal size proves that nothing changed and
        // the rows need no redraw. If 1 of 6 offers can no longer be bought, 5 remain and the tab
        // is shown again.
        const auto before = tab.shopItems.size();
        std::erase_if(tab.shopItems, [](const std::shared_ptr<ShopCalendarEntry>& entry) {
            const auto package = FetchPackageContent(*entry);
            std::optional<std::string> reason;
            return !package || !CanBuyPackage(*package, reason);
        });
        if (tab.shopItems.size() == before || !tab.rows) continue;
        tab.rows->Show<ShopListItem>(
            tab.shopItems, [](ShopListItem& row, const std::shared_ptr<ShopCalendarEntry>& entry) {
                const auto package = FetchPackageContent(*entry);
                const auto display = package ? GetDisplayDataOfType<TownShopDisplayData>(*package) : nullptr;
                row.Setup(entry, display ? std::optional(TrackingOf(*display)) : std::nullopt);
            });
    }
}

void ShopWindow::OnPurchaseRefresh(const std::vector<ItemQtyRef>&) {
    // The received items are not looked at: each listed offer is checked again, so an offer
    // blocked by the purchase of another one goes too.
    UpdateShopLists();
}

// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<MessageBoxUIAsset> ShopMessages::SpawnNotEnoughInGameCurrencyErrorMessage(
    const CostInGameCurrency& cost) {
    const auto currency = cost.item.GetItemContent();
    if (!currency)
        return MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                              "You cannot afford the cost.", "OK");
    std::string name = currency->displayName;
    // The unsigned char parameter matters, since std::tolower does not accept negative values
    // other than EOF, which bytes above 127 can become. A name such as "Gold" turns into "gold" to
    // sit inside the sentence.
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto& shownName = name;
    // Stays -1 for a currency that has no section to offer here; the message then has only an OK
    // button and no question.
    int section = -1;
    if (cost.item.itemID == std::optional<std::string>("gold")) section = 0;
    if (cost.item.itemID == std::optional<std::string>("premium")) section = 1;
    if (section < 0)
        return MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                              FormatComposite("You don't have enough {0}.", shownName), "OK");
    auto box = MessageBoxUIAsset::ShowInScene(
        std::string(MessageBoxUIAsset::ERROR_TITLE),
        FormatComposite("You don't have enough {0}. Would you like to buy more {0}?", shownName), "Yes",
        "No");
    // The section is captured by value because the box is answered after this function has
    // returned.
    box->OnOkayEvent.Add([section] {
        CurrencyBarShopWindowAsset::ShowTabInScene(static_cast<CurrencyShopDisplaySection>(section));
    });
    return box;
}

}  // namespace corvel
