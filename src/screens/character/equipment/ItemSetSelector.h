#pragma once

#include <cstdint>
#include <optional>

#include "data/character/CharacterData.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Node;
class Toggle;
class ToggleGroup;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// One item set in the selector: its name on a button and a toggle that marks it as the chosen one.
class ItemSetOption final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetToggleGroup(engine::ToggleGroup* group);
    /// Shows the set; a press of its button, or its toggle turning on, raises OnLoadoutSelected.
    void SetLoadoutData(corvel::LoadoutData loadout);
    void SetToggleOn(bool on);
    std::int32_t LoadoutIndex() const { return loadoutData ? loadoutData->index : -1; }

    engine::Event<std::int32_t> OnLoadoutSelected;

private:
    void ButtonPressed();
    void ToggleChanged(bool on);

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> itemSetButton{this, "Name"};
    engine::Widget<engine::Toggle> toggle{this, "Check"};
    std::optional<corvel::LoadoutData> loadoutData;
};

/// The list of the hero's item sets, from which the player makes another one the active set.
class ItemSetSelectorUIAsset final : public WindowUIAsset<ItemSetSelectorUIAsset> {
public:
    static constexpr const char* SCENE = "ItemSetSelector";

    static std::shared_ptr<ItemSetSelectorUIAsset> CreateAndShowInScene() { return Show(); }

    /// Makes one option per set; nothing until the list and the selector's parts are known.
    void UpdateDisplay();
    /// Asks the server to make the chosen set active, then closes.
    void OnClickSelect();
    /// Sends nothing while no set is chosen.
    void RequestUpdateActiveLoadout();
    void ToggleActiveLoadout(std::int32_t index) {
        activeIndex = index;
        OnChosen.Raise();
    }
    /// Whether a set is ticked: Select takes presses only then.
    bool Chosen() const { return activeIndex >= 0; }

    std::optional<CharacterLoadoutListData> Loadouts;
    engine::Ref<ItemSetOption> OptionTemplate;
    engine::Ref<engine::Node> ItemContentWrapper;
    engine::Ref<engine::ToggleGroup> ToggleGroup;

    /// Raised with the new active index once the server has made it active.
    engine::Event<std::int32_t> OnActiveLoadoutIndexChanged;
    /// Raised when the player ticks a set.
    engine::Event<> OnChosen;

private:
    std::int32_t activeIndex = -1;
};

/// The selector's scene: hands its parts to the asset and offers Select.
class ItemSetSelector final : public UIAssetRoot<ItemSetSelectorUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::Node> itemContentWrapper{this, "Options"};
    engine::Widget<engine::ToggleGroup> toggleGroup{this, "Options"};
    engine::Widget<ItemSetOption> optionTemplate{this, "OptionTemplate"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> selectButton{this, "Select"};
};

}  // namespace corvel
