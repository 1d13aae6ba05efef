/*
 * Lets one wearer change the piece in one slot. The asset holds the wearer, the slot and the worn
 * piece's id; the window reads them, lists the fitting pieces as tiles and keeps one tile chosen.
 * Choosing a tile updates the details and decides whether Equip or Remove is offered. A press
 * passes the piece's id through the asset to the wearer, and the list itself stays unchanged: the
 * window closes when the wearer reports success or failure. A tile's worn mark must be set before
 * the tile is chosen, since the buttons depend on it.
 */
#include "screens/character/equipment/EquipmentSelectionWindow.h"

#include <algorithm>

#include "assets/icons/ItemAssetUtil.h"
#include "data/PlayerState.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/character/equipment/EquippableTarget.h"
#include "screens/items/EquipmentItemInfoWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

namespace {

// A piece whose reference carries no id yields an empty string, so callers need not unwrap the
// optional.
std::string IdOf(const EquipmentItem& item) {
    return item.ItemRef().itemID.value_or("");
}

}  // namespace

// ---- EquipmentSelectionWindowAsset ----

EquipmentSelectionWindowAsset::EquipmentSelectionWindowAsset(std::shared_ptr<EquippableTarget> target,
                                                             EquipmentSlotType slot)
    : equippableTarget(std::move(target)), slotType(slot) {
    // The test reads the member because the parameter has been moved from, and it comes before
    // Setup, which dereferences the wearer.
    if (!equippableTarget) throw std::invalid_argument("The equipment selection needs a wearer");
    Setup();
    equippableTarget->OnServerEquipmentChangeSuccess.Add(this, &EquipmentSelectionWindowAsset::CloseOnSuccess,
                                                         listening);
    equippableTarget->OnServerEquipmentChangeFailure.Add(this, &EquipmentSelectionWindowAsset::CloseOnFailure,
                                                         listening);
    equippableTarget->OnServerEquipmentChangeSuccess.Add(this, &EquipmentSelectionWindowAsset::Setup,
                                                         listening);
    OnPoppedEvent.Add(this, &EquipmentSelectionWindowAsset::Cleanup, listening);
}

std::shared_ptr<EquipmentSelectionWindowAsset> EquipmentSelectionWindowAsset::CreateAndShowInSceneForPlayer(
    EquipmentSlotType slot) {
    return Show(std::make_shared<PlayerEquippableTarget>(), slot);
}

std::shared_ptr<EquipmentSelectionWindowAsset> EquipmentSelectionWindowAsset::CreateAndShowInScene(
    EquipmentSlotType slot, const std::string& allyID) {
    return Show(std::make_shared<AllyEquippableTarget>(allyID), slot);
}

// Shares the caller's wearer instead of making a new one, so a caller that listens to it, such as
// EquipmentSlotButton, hears the same success event as this window.
std::shared_ptr<EquipmentSelectionWindowAsset> EquipmentSelectionWindowAsset::CreateAndShowInScene(
    EquipmentSlotType slot, std::shared_ptr<EquippableTarget> target) {
    return Show(std::move(target), slot);
}

// Returns without touching the window's state; the outcome arrives through the success and failure
// events joined in the constructor.
void EquipmentSelectionWindowAsset::Equip(const std::string& itemId) {
    equippableTarget->Equip(itemId);
}

void EquipmentSelectionWindowAsset::Unequip(const std::string& itemId) {
    equippableTarget->Unequip(itemId);
}

void EquipmentSelectionWindowAsset::Setup() {
    equippedItemID = equippableTarget->GetEquippedItemID(slotType);
}

void EquipmentSelectionWindowAsset::CloseOnSuccess() {
    Close();
}

void EquipmentSelectionWindowAsset::CloseOnFailure(std::int16_t code,
                                                   const std::optional<std::string>& reason) {
    Close();
    // The reason is escaped so that markup characters in it show as text. Code 7 with reason
    // "Busy" reads "Code 7: Busy"; without a reason nothing follows the colon.
    MessageBoxUIAsset::ShowAsError(
        std::string(MessageBoxUIAsset::ERROR_TITLE),
        "Code " + std::to_string(code) + ": " + engine::RichText::Escape(reason.value_or("")), "OK");
}

void EquipmentSelectionWindowAsset::Cleanup() {
    // Ends the subscriptions made in the constructor, which are all bound to this lifetime.
    listening.Renew();
    equippableTarget->CleanupServerListeners();
}

// ---- EquippableTile ----

void EquippableTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("selectionBGColor", selectionBGColor);
    fields.Optional("selectionBGColor_equipped", selectionBGColor_equipped);
    fields.Optional("equippedIconColor", equippedIconColor);
    fields.Optional("equippedIconColor_selected", equippedIconColor_selected);
}

// Fills the tile but leaves its chosen and worn marks alone; Repopulate sets those afterwards. A
// null item gives the error icon and "PL: 0", and an item without content gives the error icon
// with its own power level.
void EquippableTile::Setup(std::shared_ptr<corvel::EquipmentItem> item, EquipmentSelectionWindow& window) {
    equipmentItem = std::move(item);
    equipmentSelectionWindow = engine::Ref<EquipmentSelectionWindow>(&window);
    const auto content = equipmentItem ? equipmentItem->ItemContentData() : nullptr;
    if (content)
        ItemAssetUtil::TryRequestAndDrawIcon(content.get(), equipmentIcon.Get());
    else
        ItemAssetUtil::DrawErrorIcon(equipmentIcon.Get());
    powerLevelText->SetText("PL: " + std::to_string(equipmentItem ? equipmentItem->PowerLevel() : 0));
}

// Does nothing when the value is unchanged, so it may be called freely; the first drawing is
// therefore left to Start.
void EquippableTile::SetSelected(bool value) {
    if (selected == value) return;
    selected = value;
    DrawSelected();
}

void EquippableTile::SetEquipped(bool value) {
    if (equipped == value) return;
    equipped = value;
    DrawEquipped();
}

void EquippableTile::Start() {
    button->OnClick.Listen(this, &EquippableTile::Select);
    // Both flags begin as false and the setters skip equal values, so without these two calls a
    // tile that is never chosen or worn would keep whatever look the scene gave it.
    DrawSelected();
    DrawEquipped();
}

// The two marks affect each other's colours: being chosen shows the glow and recolours the worn
// label, while being worn shows the label and recolours the glow. Each flag therefore has its own
// pair of colours.
void EquippableTile::DrawSelected() {
    equippedText->SetColor(selected ? equippedIconColor_selected : equippedIconColor);
    selectionBG->Owner().SetActive(selected);
}

void EquippableTile::DrawEquipped() {
    equippedText->Owner().SetActive(equipped);
    selectionBG->SetColor(equipped ? selectionBGColor_equipped : selectionBGColor);
}

// Goes through the window instead of setting its own flag, so that the previously chosen tile is
// cleared and the details and buttons follow.
void EquippableTile::Select() {
    if (auto* window = equipmentSelectionWindow.Get()) window->SetSelectedTile(this);
}

// ---- EquipmentSelectionWindow ----

void EquipmentSelectionWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Equip", [this] { EquipSelected(); });
    fields.Action("Remove", [this] { RemoveSelected(); });
}

void EquipmentSelectionWindow::Awake() {
    UIAssetRoot::Awake();
    windowFrame->SetTitle(std::string());
}

void EquipmentSelectionWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    windowFrame->SetTitle("Equipment: " + EquipmentSlotDisplayName(asset->SlotType()));
    // Must run before the empty message is set, because that test reads the tiles gathered here.
    Repopulate();
    noEquipmentMessage->Owner().SetActive(equippableTiles.empty());

    sortDropdown->ClearOptions();
    std::vector<std::string> names;
    for (const auto sort : EquipmentSortExtensions::All())
        names.push_back(EquipmentSortExtensions::GetDisplayName(sort));
    sortDropdown->AddOptions(names);
    Listen(sortDropdown->OnValueChanged, [this](int index) {
        const auto& all = EquipmentSortExtensions::All();
        // The dropdown's index is a position in All(), the order in which the names were added: 2
        // picks Newest. An index outside the list is ignored.
        if (index >= 0 && index < static_cast<int>(all.size())) SetSort(all[static_cast<std::size_t>(index)]);
    });
    // Option 0 is PowerLevel, the first entry of All(). It is set silently, and the explicit
    // SetSort then fills the list once, even if the dropdown already stood at 0.
    sortDropdown->SetValueWithoutNotify(0);
    SetSort(EquipmentSort::PowerLevel);
}

void EquipmentSelectionWindow::SetSort(EquipmentSort sort) {
    equipmentSort = sort;
    Repopulate();
}

std::vector<std::shared_ptr<EquipmentItem>> EquipmentSelectionWindow::BuildItemList() const {
    std::vector<std::shared_ptr<EquipmentItem>> items;
    const auto asset = TypedAsset();
    if (!asset) return items;
    const auto& inventory = PlayerState::Current().inventory;
    for (auto& item : inventory.GetItems<EquipmentItem>(ItemType::Equipment)) {
        const auto content = item->ItemContentData();
        if (content && content->equipmentSlotType == asset->SlotType() && item->QuantityUnequipped() > 0)
            items.push_back(std::move(item));
    }
    // A piece whose copies are all worn has no free copy and was skipped above, so the worn one is
    // added here. With a spare copy it is already listed, and the search, which compares pointers,
    // keeps it from appearing twice.
    if (const auto& worn = asset->EquippedItemID()) {
        auto equipped = inventory.GetItem<EquipmentItem>(*worn);
        if (equipped && std::find(items.begin(), items.end(), equipped) == items.end())
            items.push_back(std::move(equipped));
    }
    // The reference stays valid because the comparisons live in static storage. A negative result
    // puts a first; pieces that compare equal may land in any order, as std::sort is not stable.
    const auto& compare = EquipmentSortExtensions::GetComparisonForEquipmentItem(equipmentSort);
    std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
    return items;
}

void EquipmentSelectionWindow::Repopulate() {
    // Clears the choice before the rows are filled again. If the same tile came to show another
    // piece, SetSelectedTile would otherwise take it for the current choice and return early,
    // leaving the details on the old piece.
    SetSelectedTile(nullptr);
    const auto asset = TypedAsset();
    const auto worn = asset ? asset->EquippedItemID() : std::nullopt;
    const auto items = BuildItemList();
    equippableTileParent->Show<EquippableTile>(items, [this, &worn](EquippableTile& tile, const auto& item) {
        tile.Setup(item, *this);
        tile.SetEquipped(worn && IdOf(*item) == *worn);
    });
    equippableTiles.clear();
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto* tile = equippableTileParent->RowAt<EquippableTile>(index);
        if (!tile) continue;
        equippableTiles.emplace_back(tile);
        // The worn piece is chosen by preference; when no tile is worn, the first tile in the sort
        // order is chosen below.
        if (tile->Equipped()) SetSelectedTile(tile);
    }
    if (equippableTiles.empty())
        SetSelectedTile(nullptr);
    else if (!selectedTile)
        SetSelectedTile(equippableTiles.front().Get());
}

// Choosing the current tile again is a no-op, but null always passes, so the details and buttons
// are reset even when nothing was chosen.
void EquipmentSelectionWindow::SetSelectedTile(EquippableTile* tile) {
    if (tile && tile == selectedTile.Get()) return;
    if (auto* old = selectedTile.Get()) old->SetSelected(false);
    if (tile) tile->SetSelected(true);
    equipmentDetails->Setup(tile ? tile->EquipmentItem() : nullptr);
    selectedTile = engine::Ref<EquippableTile>(tile);

    // Equip and Remove share one place: a worn tile shows Remove alone, an unworn tile shows
    // Equip. With no tile, Equip stays visible but disabled and Remove is hidden.
    const bool equipMode = tile && !tile->Equipped();
    const bool removeMode = tile && tile->Equipped();
    equipButton->SetInteractable(equipMode);
    equipButton->Owner().SetActive(!removeMode);
    removeButton->SetInteractable(removeMode);
    removeButton->Owner().SetActive(removeMode);
}

// Repeats the condition behind the button's state, so a call with no tile, or with a worn one,
// sends nothing. RemoveSelected mirrors it for worn tiles.
void EquipmentSelectionWindow::EquipSelected() {
    auto* tile = selectedTile.Get();
    const auto asset = TypedAsset();
    if (!tile || tile->Equipped() || !asset || !tile->EquipmentItem()) return;
    asset->Equip(IdOf(*tile->EquipmentItem()));
}

void EquipmentSelectionWindow::RemoveSelected() {
    auto* tile = selectedTile.Get();
    const auto asset = TypedAsset();
    if (!tile || !tile->Equipped() || !asset || !tile->EquipmentItem()) return;
    asset->Unequip(IdOf(*tile->EquipmentItem()));
}

}  // namespace corvel
