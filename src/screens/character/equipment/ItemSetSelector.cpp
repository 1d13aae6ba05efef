/*
 * Lists the item sets as options to tick and asks the server to activate the chosen one. The list
 * and the scene's parts are handed over separately, in either order; UpdateDisplay runs after each
 * and builds the options once it has both. A pressed name or a toggle turning on raises its
 * option's index, which the window keeps until Select sends it.
 */
#include "screens/character/equipment/ItemSetSelector.h"

#include "client/ClientViews.h"
#include "client/requests/ItemRequests.h"
#include "client/server/Server.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Toggle.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

// ---- ItemSetOption ----

void ItemSetOption::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ItemSetOption::SetToggleGroup(engine::ToggleGroup* group) {
    toggle->SetGroup(group);
}

void ItemSetOption::SetLoadoutData(corvel::LoadoutData loadout) {
    loadoutData = std::move(loadout);
    // The name is the player's own: shown as typed, never read as mark-up.
    itemSetButton->SetText(engine::RichText::Escape(loadoutData->name));
    itemSetButton->onClick.Listen(this, &ItemSetOption::ButtonPressed);
    toggle->OnValueChanged.Listen(this, &ItemSetOption::ToggleChanged);
}

void ItemSetOption::SetToggleOn(bool on) {
    toggle->SetIsOn(on);
}

void ItemSetOption::ButtonPressed() {
    OnLoadoutSelected.Raise(LoadoutIndex());
    // The check mark follows the name that was pressed.
    toggle->SetIsOn(true);
}

void ItemSetOption::ToggleChanged(bool on) {
    // Only a toggle that turns on reports: when the tick moves from set 0 to set 2, set 0 turning
    // off must not choose set 0 again.
    if (on) OnLoadoutSelected.Raise(LoadoutIndex());
}

// ---- ItemSetSelectorUIAsset ----

void ItemSetSelectorUIAsset::UpdateDisplay() {
    auto* parent = ItemContentWrapper.Get();
    auto* optionTemplate = OptionTemplate.Get();
    auto* group = ToggleGroup.Get();
    if (!Loadouts || !optionTemplate || !parent || !group) return;
    // The loop walks a copy of the child list, since disposing of a child can change the parent's
    // own.
    for (const auto& child : std::vector(parent->Children())) {
        child->SetActive(false);
        SceneObjectExtensions::Dispose(*child);
    }
    if (!Loadouts->loadouts) return;
    for (const auto& loadout : *Loadouts->loadouts) {
        auto& option = engine::Instantiate(*optionTemplate, parent);
        // OnSetup hides the template, so each copy has to be switched on.
        option.Owner().SetActive(true);
        option.SetToggleGroup(group);
        option.SetLoadoutData(loadout);
        option.OnLoadoutSelected.Add(this, &ItemSetSelectorUIAsset::ToggleActiveLoadout);
        // The chosen index starts at -1, so the first build ticks no set, not even the one already
        // active. If set 2 has been chosen, a rebuild ticks the option with index 2 again.
        option.SetToggleOn(activeIndex == loadout.index);
    }
}

void ItemSetSelectorUIAsset::OnClickSelect() {
    RequestUpdateActiveLoadout();
    Close();
}

void ItemSetSelectorUIAsset::RequestUpdateActiveLoadout() {
    if (activeIndex < 0) return;
    auto request = std::make_shared<UpdateActiveLoadoutRequest>(activeIndex);
    // Those who listen now hear the answer, even once the selector has closed.
    request->OnActiveLoadout.Add(
        request, [listeners = OnActiveLoadoutIndexChanged](std::int32_t index) { listeners.Raise(index); });
    SendFromWindow(request, true);
}

// ---- ItemSetSelector ----

void ItemSetSelector::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Select", OnAsset(&ItemSetSelectorUIAsset::OnClickSelect));
}

void ItemSetSelector::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    optionTemplate->Owner().SetActive(false);
    // The parts must be handed over before UpdateDisplay, which returns early while one of them is
    // missing.
    asset->ToggleGroup = toggleGroup;
    asset->ItemContentWrapper = itemContentWrapper;
    asset->OptionTemplate = optionTemplate;
    asset->UpdateDisplay();
}

}  // namespace corvel
