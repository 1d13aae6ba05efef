#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/character/CharacterData.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

namespace engine {
class InputField;
}  // namespace engine

class EquipmentSlotButton;
class EquippableTarget;
class StandardCorvelButtonSpawnerBehaviour;

/// The equipment panel of a profile: one slot button for each slot, all showing one wearer.
class ProfileEquipmentContent : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Shows the wearer in every slot button.
    void SetEquippableTarget(std::shared_ptr<EquippableTarget> target);
    /// The id worn in each filled slot, in slot order, None included.
    OrderedMap<EquipmentSlotType, std::string> TilesAsEquipmentSlots() const;

protected:
    std::vector<engine::Ref<EquipmentSlotButton>> tiles;
    std::shared_ptr<EquippableTarget> equippableTarget;
};

/// The hero's equipment panel, with the item sets: a name field, Save and Clear for the active set, and the
/// selector that makes another set the active one.
class PlayerProfileEquipmentContent final : public ProfileEquipmentContent {
public:
    static constexpr std::string_view COULD_NOT_EQUIP = "Some items could not be equipped:";
    /// The toast's first line once the server has kept a saved set; the set's name follows.
    static constexpr std::string_view ITEM_SET_SAVED = "Item set saved";

    void Describe(engine::Fields& fields) override;

    void RequestLoadouts();
    void DisplayLoadouts(const std::optional<CharacterLoadoutListData>& loadouts);
    /// Saves the map into the active set under the name in the field; the page keeps the change once the
    /// server has taken it.
    void RequestSaveLoadout(const OrderedMap<EquipmentSlotType, std::string>& equipmentSlots);
    void RequestSaveLoadout() { RequestSaveLoadout(TilesAsEquipmentSlots()); }
    void RequestClearLoadout() { RequestSaveLoadout({}); }
    /// After the server has made the set active: names what it could not put on.
    void DisplayActiveLoadoutIndexChanged(std::int32_t index);

    void OnSaveButtonClick();
    void OnClearButtonClick();
    void OnOpenLoadoutButtonClick();

    const std::optional<CharacterLoadoutListData>& Loadouts() const { return loadouts; }

private:
    engine::Widget<engine::InputField> setName{this, "SetName"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> saveButton{this, "Save"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> clearButton{this, "Clear"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> openLoadoutButton{this, "Sets"};
    std::optional<CharacterLoadoutListData> loadouts;
};

}  // namespace corvel
