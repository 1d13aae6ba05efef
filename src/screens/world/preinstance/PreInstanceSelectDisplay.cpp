/*
 * Fills the window shown before an instance run and starts the run from it. The asset carries the
 * instance's state, its content and the chosen formation; the view fills its widgets from them in
 * OnSetup and writes a formation choice back, so Enter reads the asset and not the dropdown.
 * Loadouts take another path: the list comes with a server answer, a pick goes out as a request,
 * and the character's change event updates the shown name. When the formation editor closes, the
 * formation list is rebuilt and the choice is made anew.
 */
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"

#include <algorithm>

#include "assets/icons/PortraitIconUtil.h"
#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/world/InstanceContentData.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/world/preinstance/PreInstanceRewards.h"
#include "ui/assets/SceneTransitionHandler.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
#include "world/WorldWindows.h"
#include "world/flows/InstanceUtil.h"
#include "world/records/InstanceStateData.h"

namespace corvel {

namespace {

// Falls back from the content's display name to the item's ID, and to an empty string when the
// item has no ID either, so the list still gets an entry for a formation without content.
std::string FormationName(const FormationItem& formation) {
    const auto content = formation.ItemContentData();
    return content ? content->displayName : formation.ItemRef().itemID.value_or("");
}

// Takes a pointer because no formation is a normal case here: null, like a formation without
// content, gives an empty text that clears the benefits label.
std::string FormationDescription(const FormationItem* formation) {
    const auto content = formation ? formation->ItemContentData() : nullptr;
    return content ? content->description : std::string();
}

// A free function that holds no view, so a request can still call it after the window has closed.
// A missing reason is shown as an empty one.
void ShowRequestError(std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    LoadingScreen::Hide();
}

}  // namespace

PreInstanceSelectDisplayAsset::PreInstanceSelectDisplayAsset(
    std::shared_ptr<const IInstanceStateData> stateData,
    std::shared_ptr<const BaseInstanceContentData> contentData)
    : InstanceStateData(std::move(stateData)), InstanceContentData(std::move(contentData)) {
    SetTransitionHandler(std::make_shared<LoadingScreenTransitionHandlerWrapper>(
        std::make_shared<SceneTransitionHandler>(SCENE)));
    OnFormationsChanged.Add([] {});
}

// StartInstance dereferences Formation right after this returns true, so the null check has to
// stay first. A null Formation means that AddFormationOptions found no free favourite or that
// nothing has been chosen yet.
bool PreInstanceSelectDisplayAsset::ValidateFormationForBattle() {
    if (!Formation) {
        auto box =
            MessageBoxUIAsset::ShowInScene("Error", "All formations are in use!", "Continue", "Manage");
        // The box outlives this call, so the handler captures nothing of the asset.
        box->OnCancelEvent.Add([] { Windows::Open(WorldWindows::INSTANCES, InstanceType::None); });
        return false;
    }
    if (Formation->GetData()->allies.empty()) {
        MessageBoxUIAsset::ShowAsError("Error", "You need to have allies in your formation!", "OK");
        return false;
    }
    return true;
}

// Validation runs first, so its message appears even when the state or content is missing; those
// two end the call silently. The kind of run then follows from the dynamic type of the state data,
// not of the content. State data of neither kind starts nothing.
void PreInstanceSelectDisplayAsset::StartInstance() {
    if (!ValidateFormationForBattle() || !InstanceStateData || !InstanceContentData) return;
    const auto formationContent = Formation->ItemContentData();
    // The content's ID wins over the item's own reference; with neither, the flow receives an
    // empty ID.
    const std::string formationID =
        formationContent ? formationContent->itemID : Formation->ItemRef().itemID.value_or("");
    if (dynamic_cast<const SoloInstanceStateData*>(InstanceStateData.get())) {
        InstanceUtil::DoStartSoloInstanceRunFlow(InstanceContentData->instanceID, formationID);
    } else if (dynamic_cast<const BaseGroupInstanceStateData*>(InstanceStateData.get())) {
        // A guild instance's content is a group-kind record too.
        auto groupContent =
            std::dynamic_pointer_cast<const BaseGroupInstanceContentData>(InstanceContentData);
        // The state says group but the content is no group record: the flow needs one, so no run
        // starts.
        if (!groupContent) return;
        InstanceUtil::DoStartGroupInstanceRunFlow(std::move(groupContent), InstanceStateData->InstanceRef(),
                                                  formationID);
    }
}

// Handlers must be added before this call, since one added later is not in the copy. The closure
// owns that copy and does not touch the asset when the editor closes.
void PreInstanceSelectDisplayAsset::OpenFormationToEdit() {
    // The handlers of this moment, copied: each press adds the view's handler once more.
    std::function<void()> onClosed = [handlers = OnFormationsChanged] { handlers.Raise(); };
    Windows::Open(ScreenWindows::FORMATION_EDITOR, std::move(onClosed));
}

// The base is initialised before the member, so the name is read while the parameter still holds
// the formation; only then is it moved. The formation must not be null.
PreInstanceSelectFormationData::PreInstanceSelectFormationData(
    std::shared_ptr<corvel::FormationItem> formation)
    : OptionData(FormationName(*formation)), FormationItem(std::move(formation)) {}

void PreInstanceSelectDisplay::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Rewards", [this] { OpenRewards(); });
    fields.Action("EditLoadout", [this] { EditLoadout(); });
    fields.Action("EditFormation", [this] { EditFormation(); });
    fields.Action("Enter", [this] { Enter(); });
}

// Without content nothing is filled or requested. The loadout list arrives later with the answer,
// while formations come from the local inventory and are ready at once. A loadout change heard
// before the list has arrived finds no matching index and is ignored.
void PreInstanceSelectDisplay::OnSetup() {
    auto asset = TypedAsset();
    if (!asset || !asset->InstanceContentData) return;
    windowFrame->SetTitle(asset->InstanceContentData->instanceMapData.displayName);
    SetUpFromInstanceContentData(*asset);
    RequestLoadouts();
    AddFormationOptions();
    if (Corvel2::InstanceExists())
        Listen(Corvel2::Instance().character().OnActiveLoadoutChanged,
               &PreInstanceSelectDisplay::SetActiveLoadout);
}

// For 3 completed of 8 nodes: 3 / 7 * 100 + 0.5 = 43.36, cut to 43. Adding the half before the
// cast is what rounds to the nearest whole percent.
int PreInstanceSelectDisplay::GetInstancePercentageCompletion(std::size_t completedNodes,
                                                              std::size_t nodeCount) {
    // The start node is never completed, so a full run completes all nodes but one.
    if (nodeCount < 2) return 0;
    // The check above keeps the divisor at 1 or more; with no nodes at all the unsigned
    // subtraction would wrap round. The cap keeps the value within the range of int, as converting
    // a larger float is undefined.
    const float share = float(completedNodes) / float(nodeCount - 1) * 100.0f + 0.5f;
    return static_cast<int>(std::min(share, 1.0e9f));
}

std::string PreInstanceSelectDisplay::GetRacesString(const FighterRaces& races) {
    std::string text;
    for (const auto race : races) {
        if (!text.empty()) text += ", ";
        text += engine::EnumName(race);
    }
    return text;
}

// Enemies missing from the fighter book, or without races, are skipped. Two enemies with {Undead}
// and {Beastial, Undead} give "Undead, Beastial". A map whose listed enemies are all skipped gives
// an empty text, not "Unknown".
std::string PreInstanceSelectDisplay::GetEnemiesText(const InstanceMapData& map) {
    if (map.enemies.empty()) return "Unknown";
    FighterRaces races;
    for (const auto& enemyID : map.enemies) {
        const auto enemy = Codex::FighterTemplateBook().Lookup(enemyID);
        if (!enemy || !enemy->races) continue;
        for (const auto race : *enemy->races)
            if (std::ranges::find(races, race) == races.end()) races.push_back(race);
    }
    return GetRacesString(races);
}

void PreInstanceSelectDisplay::SetUpFromInstanceContentData(const PreInstanceSelectDisplayAsset& asset) {
    const auto& map = asset.InstanceContentData->instanceMapData;
    powerLevelText->SetText(std::to_string(map.powerLevel));
    // No state data counts as no completed nodes, so the window shows 0%.
    const std::size_t completed =
        asset.InstanceStateData ? asset.InstanceStateData->CompletedNodes().size() : 0;
    completedText->SetText(std::to_string(GetInstancePercentageCompletion(completed, map.nodes.size())) +
                           "%");
    SetBossInfo(map);
    enemiesText->SetText("");
    enemiesText->SetText(GetEnemiesText(map));
}

// The name, races and portrait all come from the boss's fighter record; without one the two texts
// are emptied and no portrait is requested.
void PreInstanceSelectDisplay::SetBossInfo(const InstanceMapData& map) {
    const auto boss = Codex::FighterTemplateBook().Lookup(map.bossTemplateID);
    if (!boss) {
        bossNameText->SetText("");
        bossRaceText->SetText("");
        return;
    }
    bossNameText->SetText(boss->displayName.value_or(""));
    bossRaceText->SetText(GetRacesString(boss->races.value_or(FighterRaces{})));
    BossIconUtil::TryRequestAndDrawPortrait(*boss, bossImage.Get());
}

// The request carries its own handlers, so nothing about it is stored in the view. Without a
// server the loadout list is left as it is.
void PreInstanceSelectDisplay::RequestLoadouts() {
    auto* server = Server::Instance();
    if (!server) return;
    auto request = std::make_shared<GetLoadoutsRequest>();
    request->OnLoadouts.Add(this, &PreInstanceSelectDisplay::OnLoadouts);
    // The list handler goes whatever the answer; the error box must show even with the window gone.
    std::weak_ptr<GetLoadoutsRequest> weak = request;
    // This handler is stored in the request itself: a shared pointer captured here would make the
    // request own itself and never be freed.
    request->OnAnyResponse.Add([weak, this] {
        if (auto answered = weak.lock()) answered->OnLoadouts.RemoveOwner(this);
    });
    request->OnError.Add(&ShowRequestError);
    server->SendRequest(request);
}

// An absent or empty list leaves the dropdown and loadoutIndexes untouched.
void PreInstanceSelectDisplay::OnLoadouts(const std::optional<CharacterLoadoutListData>& loadouts) {
    if (loadouts && loadouts->loadouts && !loadouts->loadouts->empty()) AddLoadOutOptions(*loadouts);
}

// Names and indexes are pushed in the same pass, so an option's position is also its place in
// loadoutIndexes. With loadouts of index 2 and 5, picking position 1 sends 5. The active loadout
// is set last because SetActiveLoadout searches the indexes and reads the option's text.
void PreInstanceSelectDisplay::AddLoadOutOptions(const CharacterLoadoutListData& loadoutListData) {
    loadOutDropdown->ClearOptions();
    loadoutIndexes.clear();
    std::vector<std::string> names;
    for (const auto& loadout : loadoutListData.loadouts.value_or(std::vector<LoadoutData>{})) {
        names.push_back(loadout.name);
        loadoutIndexes.push_back(loadout.index);
    }
    loadOutDropdown->AddOptions(names);
    loadOutDropdown->OnValueChanged.Listen(this, &PreInstanceSelectDisplay::OnLoadOutOptionChanged);
    SetActiveLoadout(loadoutListData.activeLoadoutIndex);
}

void PreInstanceSelectDisplay::SetActiveLoadout(std::int32_t loadoutIndex) {
    const auto found = std::ranges::find(loadoutIndexes, loadoutIndex);
    if (found == loadoutIndexes.end()) return;
    const int position = int(found - loadoutIndexes.begin());
    // Setting without notifying matters: a notification would reach OnLoadOutOptionChanged and
    // send the server a loadout that is already active.
    loadOutDropdown->SetValueWithoutNotify(position);
    currentLoadoutText->SetText(loadOutDropdown->Options()[position]->text);
}

const std::string& PreInstanceSelectDisplay::CurrentLoadoutText() const {
    return currentLoadoutText->GetText();
}

// Sends the choice but leaves the loadout name alone; that changes in SetActiveLoadout, when the
// character reports its new active loadout.
void PreInstanceSelectDisplay::OnLoadOutOptionChanged(int position) {
    if (position < 0 || position >= int(loadoutIndexes.size())) return;
    auto* server = Server::Instance();
    if (!server) return;
    auto request = std::make_shared<UpdateActiveLoadoutRequest>(loadoutIndexes[position]);
    request->OnError.Add(&ShowRequestError);
    server->SendRequest(request);
}

// Runs at setup and again after the editor closes. It clears the asset's formation, then takes the
// first favourite without an instance lock. If no favourite is free, Formation stays null and
// ValidateFormationForBattle stops Enter.
void PreInstanceSelectDisplay::AddFormationOptions() {
    auto asset = TypedAsset();
    formationsDropdown->ClearOptions();
    std::vector<std::shared_ptr<FormationItem>> favorites;
    if (Corvel2::InstanceExists())
        for (auto& formation : Corvel2::Instance().inventory().GetItems<FormationItem>(ItemType::Formation))
            if (formation->GetData()->favorite) favorites.push_back(std::move(formation));
    std::vector<std::shared_ptr<engine::OptionData>> options;
    // Options are built in the order of favorites, so the place of the free formation is also its
    // dropdown position: with the first favourite locked and the second free, position 1 is
    // selected.
    for (const auto& formation : favorites)
        options.push_back(std::make_shared<PreInstanceSelectFormationData>(formation));
    formationsDropdown->AddOptions(std::move(options));
    formationsDropdown->OnValueChanged.Listen(this, &PreInstanceSelectDisplay::OnFormationOptionChanged);

    // A formation chosen before the rebuild may no longer be a favourite, or free: Enter must not take it.
    if (asset) asset->SetFormation(nullptr);
    const auto free = std::ranges::find_if(
        favorites, [](const auto& formation) { return !formation->GetData()->instanceLock.has_value(); });
    if (favorites.empty()) {
        currentFormationText->SetText(std::string(NO_FAVORITES));
    } else if (free == favorites.end()) {
        currentFormationText->SetText(std::string(ALL_IN_USE));
    } else {
        currentFormationText->SetText(FormationName(**free));
        if (asset) asset->SetFormation(*free);
        formationsDropdown->SetValueWithoutNotify(int(free - favorites.begin()));
    }
    // Read from the asset after the choice, so the text empties when no formation was taken.
    formationBenefitsText->SetText(FormationDescription(asset ? asset->Formation.get() : nullptr));
}

// The cast throws on any other kind of option, so this dropdown must hold nothing but
// PreInstanceSelectFormationData, as AddFormationOptions fills it.
void PreInstanceSelectDisplay::OnFormationOptionChanged(int position) {
    const auto& options = formationsDropdown->Options();
    if (position < 0 || position >= int(options.size())) return;
    const auto& option = dynamic_cast<const PreInstanceSelectFormationData&>(*options[position]);
    ShowFormation(option.FormationItem.get());
    if (auto asset = TypedAsset()) asset->SetFormation(option.FormationItem);
}

void PreInstanceSelectDisplay::ShowFormation(const FormationItem* formation) {
    currentFormationText->SetText(formation ? FormationName(*formation) : std::string());
    formationBenefitsText->SetText(FormationDescription(formation));
}

// PreInstanceFormationItem asks this for its own entry. An index outside the list counts as not
// locked, so such an entry stays clickable.
bool PreInstanceSelectDisplay::IsFormationLocked(int index) const {
    const auto* dropdown = formationsDropdown.Get();
    if (!dropdown || index < 0 || index >= int(dropdown->Options().size())) return false;
    const auto& option = dynamic_cast<const PreInstanceSelectFormationData&>(*dropdown->Options()[index]);
    return option.FormationItem->IsLocked();
}

// Unsubscribes before rebuilding the list. The editor raises a copy of the handlers, so removing
// this one from the asset's event does not disturb the raise in progress.
void PreInstanceSelectDisplay::OnFormationsChanged() {
    // The handler hears one close of the editor: the next Edit subscribes it again.
    if (auto asset = TypedAsset())
        asset->OnFormationsChanged.Remove(this, &PreInstanceSelectDisplay::OnFormationsChanged);
    AddFormationOptions();
}

void PreInstanceSelectDisplay::OpenRewards() {
    if (auto asset = TypedAsset())
        PreInstanceRewardsWindowAsset::CreateAndShowInScene(asset->InstanceContentData);
}

void PreInstanceSelectDisplay::EditLoadout() {
    Windows::Open(ScreenWindows::PLAYER_EQUIPMENT);
}

void PreInstanceSelectDisplay::EditFormation() {
    auto asset = TypedAsset();
    if (!asset) return;
    // Without an editor the handler would wait for a close that never comes.
    if (!Windows::IsOffered(ScreenWindows::FORMATION_EDITOR)) {
        asset->OpenFormationToEdit();
        return;
    }
    // Has to come before OpenFormationToEdit, which copies the handlers as they stand at that
    // moment.
    asset->OnFormationsChanged.Add(this, &PreInstanceSelectDisplay::OnFormationsChanged);
    asset->OpenFormationToEdit();
}

void PreInstanceSelectDisplay::Enter() {
    if (auto asset = TypedAsset()) asset->StartInstance();
}

void PreInstanceFormationItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("preInstanceSelectDisplay", preInstanceSelectDisplay);
    fields.Optional("lockedTextColor", lockedTextColor);
}

void PreInstanceFormationItem::Start() {
    auto* toggle = Owner().GetComponent<engine::Toggle>();
    auto* view = preInstanceSelectDisplay.Get();
    if (!toggle || !view) return;
    // The second child stands for option 0. The first child gives -1, which IsFormationLocked
    // answers with false.
    const bool locked = view->IsFormationLocked(Owner().SiblingIndex() - 1);
    toggle->SetInteractable(!locked);
    // The name dims with its card, so that a formation in use reads as one.
    auto* parts = Owner().GetComponent<engine::DropdownItem>();
    if (auto* label = parts ? parts->ItemText() : nullptr; label && locked) label->SetColor(lockedTextColor);
}

}  // namespace corvel
