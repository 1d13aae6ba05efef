#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/Stats.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "screens/character/equipment/EquipmentSort.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Button;
class Dropdown;
class Image;
class RowList;
class Text;
}  // namespace engine

class EquipmentDetails;
class EquipmentItem;
class EquippableTarget;
class EquipmentSelectionWindow;
class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// Chooses the piece that one wearer has in one slot. The window closes when the server has answered the
/// change, and reports a refusal.
class EquipmentSelectionWindowAsset final : public WindowUIAsset<EquipmentSelectionWindowAsset> {
public:
    static constexpr const char* SCENE = "EquipmentSelection";

    EquipmentSelectionWindowAsset(std::shared_ptr<EquippableTarget> equippableTarget,
                                  EquipmentSlotType slotType);

    static std::shared_ptr<EquipmentSelectionWindowAsset> CreateAndShowInSceneForPlayer(
        EquipmentSlotType slot);
    static std::shared_ptr<EquipmentSelectionWindowAsset> CreateAndShowInScene(EquipmentSlotType slot,
                                                                               const std::string& allyID);
    static std::shared_ptr<EquipmentSelectionWindowAsset> CreateAndShowInScene(
        EquipmentSlotType slot, std::shared_ptr<EquippableTarget> equippableTarget);

    EquipmentSlotType SlotType() const { return slotType; }
    const std::optional<std::string>& EquippedItemID() const { return equippedItemID; }

    void Equip(const std::string& itemId);
    void Unequip(const std::string& itemId);
    /// Reads again which piece the slot holds.
    void Setup();

private:
    void CloseOnSuccess();
    void CloseOnFailure(std::int16_t code, const std::optional<std::string>& reason);
    /// Once the window has left its stack, an answer still under way raises nothing here.
    void Cleanup();

    std::shared_ptr<EquippableTarget> equippableTarget;
    EquipmentSlotType slotType;
    std::optional<std::string> equippedItemID;
    engine::Lifetime listening;
};

/// One piece in the selection's list: its icon and power level, marked while worn and while chosen.
class EquippableTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<EquipmentItem> equipmentItem, EquipmentSelectionWindow& window);
    bool Selected() const { return selected; }
    void SetSelected(bool value);
    bool Equipped() const { return equipped; }
    void SetEquipped(bool value);
    const std::shared_ptr<corvel::EquipmentItem>& EquipmentItem() const { return equipmentItem; }

protected:
    void Start() override;

private:
    void DrawSelected();
    void DrawEquipped();
    void Select();

    engine::Ref<EquipmentSelectionWindow> equipmentSelectionWindow;
    engine::Widget<engine::Image> selectionBG{this, "Glow"};
    engine::Color selectionBGColor{1, 1, 1, 1};
    engine::Color selectionBGColor_equipped{1, 1, 1, 1};
    engine::Widget<engine::Image> equipmentIcon{this, "Icon"};
    engine::Widget<engine::Text> equippedText{this, "Equipped"};
    engine::Color equippedIconColor{1, 1, 1, 1};
    engine::Color equippedIconColor_selected{1, 1, 1, 1};
    engine::Widget<engine::Text> powerLevelText{this, "PowerLevel"};
    engine::Widget<engine::Button> button{this, "."};
    bool selected = false;
    bool equipped = false;
    std::shared_ptr<corvel::EquipmentItem> equipmentItem;
};

/// Lists what fits the slot in one of eight orders, shows the chosen piece, and equips or removes it.
class EquipmentSelectionWindow final : public UIAssetRoot<EquipmentSelectionWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    /// Held pieces of the slot with a free copy, and the one worn there, in the chosen order.
    std::vector<std::shared_ptr<EquipmentItem>> BuildItemList() const;
    void SetSelectedTile(EquippableTile* tile);
    EquippableTile* SelectedTile() const { return selectedTile.Get(); }
    const std::vector<engine::Ref<EquippableTile>>& Tiles() const { return equippableTiles; }
    EquipmentSort Sort() const { return equipmentSort; }
    void SetSort(EquipmentSort sort);

protected:
    void Awake() override;
    void OnSetup() override;

private:
    void Repopulate();
    void EquipSelected();
    void RemoveSelected();

    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<engine::RowList> equippableTileParent{this, "Tiles"};
    engine::Widget<EquipmentDetails> equipmentDetails{this, "Details"};
    engine::Widget<engine::Dropdown> sortDropdown{this, "Sort"};
    engine::Widget<engine::Text> noEquipmentMessage{this, "NoEquipment"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> equipButton{this, "Equip"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> removeButton{this, "Remove"};

    EquipmentSort equipmentSort = EquipmentSort::PowerLevel;
    std::vector<engine::Ref<EquippableTile>> equippableTiles;
    engine::Ref<EquippableTile> selectedTile;
};

}  // namespace corvel
