/*
 * Shows one ally's level and experience bar with a tile for each kind of experience item, and
 * sends a request when an item is used. The window fills the tiles from the codex and listens to
 * their OnClick; a press reaches OnUseExperience, which checks the ally, the item and the level
 * cap before anything is sent. A successful answer redraws only the level and the bar. The tiles
 * follow the inventory's OnItemUpdated themselves, so their counts need no call from the window.
 */
#include "screens/allies/AllyExperienceWindow.h"

#include <algorithm>

#include "assets/icons/ItemAssetUtil.h"
#include "client/ClientViews.h"
#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Fields.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "screens/allies/AllyProfilePanels.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

// ---- AllyExperienceTile ----

void AllyExperienceTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("icon", icon);
    fields("expText", expText);
    fields("ownedText", ownedText);
    fields("useButton", useButton);
    fields.Action("Use", [this] { OnClick.Raise(*this); });
}

void AllyExperienceTile::Awake() {
    // The scene's texts are the formats.
    expTextFormat = expText->GetText();
    // Must be read before Setup writes to the text: afterwards the placeholder is gone and later
    // counts would have nothing to fill.
    ownedTextFormat = ownedText->GetText();
}

void AllyExperienceTile::Setup(std::shared_ptr<const corvel::AllyExperienceContentData> value) {
    if (!value) return;
    record = std::move(value);
    expText->SetText(FormatComposite(expTextFormat, record->expAmount));
    ItemAssetUtil::TryRequestAndDrawIcon(record.get(), icon.Get());
    auto& inventory = Corvel2::Instance().inventory();
    UpdatedOwnedCount(inventory.GetItem(record->GetItemRef()));
    inventory.OnItemUpdated.Listen(this, &AllyExperienceTile::OnItemUpdated);
}

void AllyExperienceTile::UpdatedOwnedCount(const std::shared_ptr<Item>& item) {
    // An item that the inventory does not hold arrives as null and counts as 0, which also
    // disables the button.
    const std::int64_t held = item ? item->Quantity() : 0;
    ownedText->SetText(FormatComposite(ownedTextFormat, held));
    useButton->SetInteractable(held > 0);
}

void AllyExperienceTile::OnItemUpdated(const std::shared_ptr<Item>& item) {
    if (record && item && item->ItemRef() == record->GetItemRef()) UpdatedOwnedCount(item);
}

// Asks the inventory again instead of relying on the button, whose state may lag behind the last
// use.
bool AllyExperienceTile::CanUseItem() const {
    if (!record) return false;
    const auto held = Corvel2::Instance().inventory().GetItem(record->GetItemRef());
    return held && held->Quantity() > 0;
}

void AllyExperienceTile::OnDestroy() {
    OnClick.Clear();
}

// ---- AllyExperienceWindow ----

void AllyExperienceWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("scrollRect", scrollRect);
    fields("levelText", levelText);
    fields("expBar", expBar);
}

void AllyExperienceWindow::OnSetup() {
    auto records = Codex::AllyExperienceBook().Contents();
    // records is a copy, so the codex keeps its own order. The stable sort leaves items with equal
    // expAmount in the order the codex gave them.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->expAmount < b->expAmount; });
    scrollRect->Show<AllyExperienceTile>(records, [this](AllyExperienceTile& tile, const auto& record) {
        tile.Setup(record);
        Listen(tile.OnClick, &AllyExperienceWindow::OnUseExperience);
    });
    UpdateExperienceInfo();
}

void AllyExperienceWindow::UpdateExperienceInfo() {
    const auto asset = TypedAsset();
    // The conditional makes a temporary shared_ptr; binding it to a const reference keeps it alive
    // until the function ends.
    const auto& ally = asset ? asset->AllyItem() : nullptr;
    if (!ally) return;
    levelText->SetText(std::to_string(ally->Level()));
    expBar->SetFillAmount(ExperienceFill(*ally));
}

void AllyExperienceWindow::OnUseExperience(AllyExperienceTile& tile) {
    const auto asset = TypedAsset();
    const auto ally = asset ? asset->AllyItem() : nullptr;
    const auto rule = Codex::RuleBook().AllyLevel.GetContentData();
    if (!ally || !tile.AllyExperienceContentData() || !tile.CanUseItem()) return;
    // With a maxLevel of 50, say, an ally at 50 sends nothing and one at 49 does. Without a rule
    // record no cap is checked here.
    if (rule && ally->Level() == rule->maxLevel) return;
    auto* server = Server::Instance();
    if (!server) return;
    auto request =
        std::make_shared<UseAllyExperienceRequest>(ally->AllyID(), tile.AllyExperienceContentData()->itemID);
    // The item passed in is ignored: UpdateExperienceInfo reads the asset's ally, which is the
    // inventory's own object.
    request->OnUseExperienceItemOnAlly.Add(
        this, [this](const std::shared_ptr<AllyItem>&) { UpdateExperienceInfo(); });
    // A refusal says why; the bar keeps what it showed.
    request->OnError.Add(request, [](std::int16_t code, const std::optional<std::string>& reason) {
        MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    });
    // The request goes out only after both handlers are attached, so that no answer can arrive
    // unheard.
    HoldLoadingScreenUntilAnswered(request);
    server->SendRequest(request);
}

}  // namespace corvel
