/*
 * Runs the formation editor: the list of held formations, the places of the selected one, and
 * saving. Selecting a row loads its state into currentFormationState; placing or clearing an ally
 * changes that state and sets dirty, and sending a save resets it. Choosing another row, switching
 * lists or closing asks about unsaved changes first, provided they could be saved. A favorite star
 * takes its own path, with a state fetched for that purpose. Callbacks that may outlast the window
 * hold an engine::Ref and test it before use.
 */
#include "screens/formations/FormationWindow.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/ClientViews.h"
#include "client/Windows.h"
#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/formulas/PowerLevel.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/formations/FormationAllyIcon.h"
#include "screens/formations/FormationAllySelect.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/TweenUtil.h"
#include "world/WorldWindows.h"

namespace corvel {

namespace {

constexpr float SPARKLE_SECONDS = 0.8f;

// Null when the inventory holds no such formation; the callers test for that.
std::shared_ptr<FormationItem> FormationNamed(const std::string& formationID) {
    return Corvel2::Instance().inventory().GetItem<FormationItem>(formationID);
}

// Falls back to an empty id when the state has no item reference or the reference has no id.
std::string FormationIDOf(const FormationStateData& state) {
    return state.itemRef ? state.itemRef->itemID.value_or("") : std::string();
}

void ShowErrorBox(const std::string& message, std::string button = "OK") {
    MessageBoxUIAsset::ShowInScene(std::string(MessageBoxUIAsset::ERROR_TITLE), message, std::move(button),
                                   std::nullopt);
}

}  // namespace

// ---- FormationListItem ----

void FormationListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void FormationListItem::Awake() {
    formationButton->onClick.Add(this, &FormationListItem::Selected);
    favoriteToggle->OnValueChanged.Add(this, &FormationListItem::FavoriteChanged);
}

void FormationListItem::Setup(std::shared_ptr<const FormationContentData> formation,
                              const FormationStateData& state) {
    content = std::move(formation);
    formationButton->SetText(content ? content->displayName : std::string());
    // Set silently: raising the change here would reach the editor as if the player had pressed
    // the star, and could send a save just for drawing the row.
    SetFavoriteToggle(state.favorite, true);
    // A lock that is present but no longer valid counts as none. CanSaveFormation applies the same
    // test, so the row's text and the refusal to save agree.
    const bool locked = state.instanceLock && state.instanceLock->isValid();
    // A locked row's name moves up over the line that names the instance.
    formationButton->SetTextRectOverride(locked ? lockedTextRect.Get() : nullptr);
    lockedText->Owner().SetActive(locked);
    if (locked) lockedText->SetText("Locked: " + state.instanceLock->getInstanceDisplayName());
}

std::string FormationListItem::FormationID() const {
    return content ? content->itemID : std::string();
}

bool FormationListItem::FavoriteShown() const {
    // A hidden star counts as not shown, even if the toggle beneath is on.
    return favoriteToggle->Owner().ActiveSelf() && favoriteToggle->IsOn();
}

void FormationListItem::SetFormationButtonHighlighted(bool highlighted) {
    formationButton->SetMatte(!highlighted);
    // The matte face alone only drops the shine along the top edge: the chosen row is lit, the rest dimmed.
    formationButton->SetOnOffState(highlighted ? OnOffState::On : OnOffState::Off);
}

void FormationListItem::ShowFavoriteToggle(bool showToggle) {
    favoriteToggle->Owner().SetActive(showToggle);
}

// With doNotTrigger the toggle changes without raising OnValueChanged, so FavoriteChanged does not
// run and no save follows.
void FormationListItem::SetFavoriteToggle(bool isOn, bool doNotTrigger) {
    if (doNotTrigger)
        favoriteToggle->SetIsOnWithoutNotify(isOn);
    else
        favoriteToggle->SetIsOn(isOn);
}

void FormationListItem::Selected() {
    OnSelectFormation.Raise(*this);
}

void FormationListItem::FavoriteChanged(bool isOn) {
    OnFavoriteChange.Raise(*this, isOn);
}

// ---- Formation ----

void Formation::Describe(engine::Fields& fields) {
    TrackedPageUIAssetRoot::Describe(fields);
    fields.Action("All", [this] { OnAllFormations(); });
    fields.Action("Favorites", [this] { OnFavoriteFormations(); });
    fields.Action("Save", [this] { OnSaveFormationButton(); });
    fields.Action("Clear", [this] { OnClearFormation(); });
}

void Formation::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    // The close button and the asset's own closing both lead to CloseBehaviour, so neither skips
    // the question about unsaved changes.
    closeButton->SetCloseBehaviourOverride([this] { CloseBehaviour(); });
    TypedAsset()->SetCloseBehaviour([self = engine::Ref<Formation>(this)] {
        if (self) self->CloseBehaviour();
    });
    // Taken before the player can scroll; ClearFormations puts the list back to this position.
    if (auto* rect = formationList->Owner().Rect()) formationScrollStart = rect->AnchoredPosition();
    saveEffect->SetActive(false);
    // CreateFormations returns at once for the filter already in use. None differs from both
    // lists, so the OnAllFormations call below does build the first one.
    currentFilter = FormationFilter::None;
    ClearFormationDisplayInfo();
    OnAllFormations();
    if (auto* tutorials = TutorialController::Instance())
        tutorials->TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::Formation);
}

void Formation::Update() {
    TrackedPageUIAssetRoot::Update();
    // The tween reports its end by returning false; dropping it then stops further updates, and
    // the picture is hidden until the next save.
    if (sparkle && !sparkle->Update()) {
        sparkle.reset();
        saveEffect->SetActive(false);
    }
}

std::vector<FormationListItem*> Formation::Rows() const {
    std::vector<FormationListItem*> rows;
    for (std::size_t i = 0; i < formationList->Count(); ++i)
        if (auto* row = formationList->RowAt<FormationListItem>(i)) rows.push_back(row);
    return rows;
}

// Callers use a place's index as an index into this result, which holds as long as no row is
// skipped.
std::vector<FormationAllyTile*> Formation::Tiles() const {
    std::vector<FormationAllyTile*> tiles;
    for (std::size_t i = 0; i < allyList->Count(); ++i)
        if (auto* tile = allyList->RowAt<FormationAllyTile>(i)) tiles.push_back(tile);
    return tiles;
}

// Resets the texts and buttons alone. The tiles, currentFormationState and dirty stay as they are.
void Formation::ClearFormationDisplayInfo() {
    nameText->SetText(NO_SELECTION);
    descriptionText->SetText(std::string());
    powerLevelText->SetText(std::string());
    powerLevelHolder->SetActive(false);
    // No count of places without a formation.
    saveButton->SetText("Save Form");
    saveButton->SetInteractable(false);
    clearButton->SetInteractable(false);
}

void Formation::OnAllFormations() {
    allFormationsButton->SetOnOffState(OnOffState::On);
    favoriteFormationsButton->SetOnOffState(OnOffState::Off);
    CreateFormations(FormationFilter::All);
}

void Formation::ShowFavorites() {
    allFormationsButton->SetOnOffState(OnOffState::Off);
    favoriteFormationsButton->SetOnOffState(OnOffState::On);
    CreateFormations(FormationFilter::Favorite);
}

void Formation::OnFavoriteFormations() {
    if (currentFilter == FormationFilter::Favorite) return;
    // With no row selected, or with a favorite selected, the list is simply rebuilt. Pending edits
    // survive that, and selecting the first new row then asks about them.
    if (!currentFormationListItem || !currentFormationState || currentFormationState->favorite) {
        // The state stays until a row is chosen, which may ask about it then.
        ShowFavorites();
        return;
    }
    // Used when the selected formation is not a favorite and so has no row in the new list.
    // Resetting dirty keeps the selection of the first favorite from asking about the same edits
    // again.
    const auto dropSelectionAndShow = [self = engine::Ref<Formation>(this)] {
        if (!self) return;
        self->currentFormationListItem = {};
        self->currentFormationState.reset();
        self->dirty = false;
        self->ClearFormations();
        self->ShowFavorites();
    };
    // The question is asked just when "Yes" could succeed. Edits that leave a place empty, or that
    // belong to a locked formation, are dropped without asking.
    if (dirty && CanSaveFormation(currentFormationState.get()) == SaveStatus::OK) {
        PromptSaveFormation(
            [self = engine::Ref<Formation>(this), dropSelectionAndShow] {
                if (!self) return;
                // Has to come before the drop, which resets the state being saved.
                self->SaveFormation(self->currentFormationState, nullptr);
                dropSelectionAndShow();
            },
            dropSelectionAndShow);
        return;
    }
    dropSelectionAndShow();
}

// Empties rows and tiles but leaves currentFormationState and dirty alone, so that edits can still
// be asked about afterwards.
void Formation::ClearFormations() {
    ClearFormationAllyPanel();
    ClearActiveFormation();
    if (auto* rect = formationList->Owner().Rect()) rect->SetAnchoredPosition(formationScrollStart);
}

void Formation::ClearFormationAllyPanel() {
    formationList->Clear();
    // The rows are gone: a rebuilt list selects afresh.
    currentFormationListItem = {};
    ClearFormationDisplayInfo();
}

void Formation::CreateFormations(FormationFilter filter) {
    // Pressing the button of the list already shown keeps its selection, edits and scroll
    // position.
    if (filter == currentFilter) return;
    ClearFormations();
    std::vector<std::shared_ptr<FormationItem>> formations;
    for (auto& formation : Corvel2::Instance().inventory().GetItems<FormationItem>(ItemType::Formation)) {
        if (filter == FormationFilter::Favorite && !formation->GetData()->favorite) continue;
        formations.push_back(std::move(formation));
    }
    formationList->Show<FormationListItem>(
        formations, [this, filter](FormationListItem& row, const std::shared_ptr<FormationItem>& formation) {
            row.Setup(formation->ItemContentData(), *formation->GetData());
            // A row that is set up again would otherwise carry two handlers and report one press
            // twice.
            row.OnSelectFormation.Clear();
            row.OnSelectFormation.Add(this, &Formation::OnSelectFormation);
            row.OnFavoriteChange.Clear();
            row.OnFavoriteChange.Add(this, &Formation::OnFavoriteChange);
            row.SetFormationButtonHighlighted(false);
            // The favorites list hides the star, so a formation cannot leave that list while it is
            // on screen.
            row.ShowFavoriteToggle(filter != FormationFilter::Favorite);
        });
    currentFilter = filter;
    // The first row is selected through the normal path, including its question about unsaved
    // edits. An empty list has no first row and keeps the cleared display.
    if (auto* first = formationList->RowAt<FormationListItem>(0)) OnSelectFormation(*first);
}

void Formation::OnSelectFormation(FormationListItem& row) {
    // Loading the selected row again would discard its unsaved places.
    if (&row == currentFormationListItem.Get()) return;
    if (!dirty || CanSaveFormation(currentFormationState.get()) != SaveStatus::OK) {
        SetupSelectedRow(row);
        return;
    }
    // The answer may come after the row or the whole window is gone, so the callbacks hold
    // references that they can test.
    const engine::Ref<FormationListItem> target(&row);
    const engine::Ref<Formation> self(this);
    PromptSaveFormation(
        [self, target] {
            if (!self) return;
            // Saves before SetupSelectedRow, which replaces currentFormationState with the new
            // row's state.
            self->SaveFormation(self->currentFormationState, nullptr);
            if (target) self->SetupSelectedRow(*target);
        },
        [self, target] {
            if (!self) return;
            // Dropped here as well because the target row may be gone, and then nothing is loaded
            // that would reset the flag.
            self->dirty = false;
            if (target) self->SetupSelectedRow(*target);
        });
}

void Formation::SetupSelectedRow(FormationListItem& row) {
    // The old row is dimmed before the new one is lit, so passing the selected row again leaves it
    // lit.
    if (auto* previous = currentFormationListItem.Get()) previous->SetFormationButtonHighlighted(false);
    row.SetFormationButtonHighlighted(true);
    currentFormationListItem = engine::Ref<FormationListItem>(&row);
    CreateActiveFormation(row.FormationID());
}

void Formation::ClearActiveFormation() {
    allyList->Clear();
}

void Formation::CreateActiveFormation(const std::string& formationID) {
    ClearActiveFormation();
    const auto formation = FormationNamed(formationID);
    if (!formation) return;
    currentFormationState = formation->GetData();
    const auto content = formation->ItemContentData();
    const auto restrictions =
        content && content->restrictions ? *content->restrictions : std::vector<FormationRestriction>{};
    // One id per place: a stored list of another length is padded with empty places or cut to fit.
    currentFormationState->allies.resize(restrictions.size());
    // The row callback receives just the element, so the elements are the place indices
    // themselves: three places give 0, 1 and 2.
    std::vector<std::size_t> slots(restrictions.size());
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = i;
    // The restrictions are captured by copy, so the callback does not depend on this method's
    // locals.
    allyList->Show<FormationAllyTile>(slots, [this, restrictions](FormationAllyTile& tile, std::size_t slot) {
        tile.Setup(slot, restrictions[slot]);
        tile.OnClearAlly.Clear();
        tile.OnClearAlly.Add(this, &Formation::OnClearAlly);
        const auto id = currentFormationState && slot < currentFormationState->allies.size()
                            ? currentFormationState->allies[slot]
                            : std::string();
        tile.SetInfo(id.empty() ? nullptr : Corvel2::Instance().inventory().GetItem<AllyItem>(id));
    });
    nameText->SetText(content ? content->displayName : std::string());
    descriptionText->SetText(content ? content->description : std::string());
    UpdatePowerLevelText();
    // Has to precede UpdateSaveClearButtons, which reads the flag: a freshly loaded formation
    // starts with Save disabled.
    dirty = false;
    UpdateSaveClearButtons();
}

void Formation::UpdatePowerLevelText() {
    // The text is written after the whole sum is known. If a calculation throws, the power display
    // is hidden rather than left with a partial or old total.
    try {
        std::int64_t total = 0;
        auto& inventory = Corvel2::Instance().inventory();
        if (currentFormationState)
            for (const auto& id : currentFormationState->allies)
                if (const auto ally = id.empty() ? nullptr : inventory.GetItem<AllyItem>(id))
                    total += PowerLevel::CalculatePowerLevelForAlly(*ally);
        powerLevelText->SetText(std::to_string(total));
        powerLevelHolder->SetActive(true);
    } catch (const std::exception&) {
        powerLevelText->SetText(std::string());
        powerLevelHolder->SetActive(false);
    }
}

// Counts the empty ids against the tiles. With 5 tiles and 2 empty places the label starts "3/5",
// Save is off and Clear is on; when the gaps are filled it starts "5/5" and Save follows dirty.
void Formation::UpdateSaveClearButtons() {
    const auto tiles = allyList->Count();
    std::size_t empty = 0;
    if (currentFormationState)
        empty = static_cast<std::size_t>(std::ranges::count(currentFormationState->allies, std::string()));
    // The counts are unsigned, so the smaller value is subtracted; more empty ids than tiles would
    // otherwise wrap to a huge number.
    const auto filled = tiles - std::min(tiles, empty);
    saveButton->SetText(std::to_string(filled) + "/" + std::to_string(tiles) + SAVE_LABEL);
    saveButton->SetInteractable(filled == tiles && dirty);
    clearButton->SetInteractable(filled > 0);
}

// The order of the tests decides which message appears: a locked formation with an empty place
// reports NotFull, not InUse. A list with no places at all also counts as NotFull.
Formation::SaveStatus Formation::CanSaveFormation(const FormationStateData* formationState) {
    if (!formationState) return SaveStatus::Error;
    const auto& allies = formationState->allies;
    if (allies.empty() || std::ranges::find(allies, std::string()) != allies.end())
        return SaveStatus::NotFull;
    if (formationState->instanceLock && formationState->instanceLock->isValid()) return SaveStatus::InUse;
    return SaveStatus::OK;
}

// True means that the save was sent, not that the server accepted it; a refusal arrives later
// through the request's error event.
bool Formation::TrySaveFormation(FormationListItem* row, const std::shared_ptr<FormationStateData>& state) {
    const auto status = CanSaveFormation(state.get());
    if (status != SaveStatus::OK) {
        ShowSaveError(status, state.get());
        return false;
    }
    // The row is passed for a state other than the one being edited, which is the favorite star's
    // case. It tells the error handler which star to put back.
    SaveFormation(state, state == currentFormationState ? nullptr : row);
    return true;
}

void Formation::ShowSaveError(SaveStatus status, const FormationStateData* state) {
    switch (status) {
        case SaveStatus::NotFull:
            ShowErrorBox("Formation must be full to save");
            break;
        case SaveStatus::Error:
            ShowErrorBox("Please select a formation");
            break;
        case SaveStatus::InUse: {
            // InUse is returned solely when instanceLock is set, so a caller passing that status
            // must pass the state it was computed from.
            const auto& lock = *state->instanceLock;
            const auto text = "Formation is currently used in '" + lock.getInstanceDisplayName() + "' in '" +
                              lock.getInstanceTerritoryName() + ".'";
            auto box = MessageBoxUIAsset::ShowInScene(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                                      engine::RichText::Escape(text), "Continue", "Manage");
            // "Manage" takes the box's cancel side, so the cancel event is the one that opens the
            // instances window.
            box->OnCancelEvent.AddOnce([] { Windows::Open(WorldWindows::INSTANCES, InstanceType::None); });
            break;
        }
        case SaveStatus::OK:
            break;
    }
}

// Does not check whether the state may be saved; the callers run CanSaveFormation first. The
// request carries the flag and the places together, so a change of either sends both.
void Formation::SaveFormation(const std::shared_ptr<FormationStateData>& state,
                              FormationListItem* favoriteRow) {
    if (!state) return;
    const auto formationID = FormationIDOf(*state);
    auto request = std::make_shared<SaveFormationRequest>(formationID, state->favorite, state->allies);
    request->OnSaved.Add(this, &Formation::OnSaveFormationResponse);
    // The box and the loading screen hang on the request: the editor may be closed by then ("Yes" on
    // closing), and what the box says is still due.
    request->OnSaveError.AddOnce(
        [self = engine::Ref<Formation>(this), formationID, row = engine::Ref<FormationListItem>(favoriteRow)](
            std::int16_t, const ClientRequestWithResponseHandler::Reason& reason) {
            MessageBoxUIAsset::ShowAsError(
                std::string(MessageBoxUIAsset::ERROR_TITLE),
                "Error saving formation: " + engine::RichText::Escape(reason.value_or("")), "OK");
            if (self) self->OnSaveFormationError(formationID, row);
        });
    // The flag drops when the request is sent, not when it is answered, which turns Save off and
    // prevents a second identical request. If the save is refused, the error handler reloads the
    // selected formation. A star saved from a separate state leaves the edits dirty.
    if (state == currentFormationState) {
        dirty = false;
        UpdateSaveClearButtons();
    }
    // All handlers are attached before the request goes out, so that none can miss the answer.
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void Formation::OnSaveFormationResponse() {
    if (onFormationSave) onFormationSave();
}

// The row is matched by id because a rebuilt list may have given it another formation. Its star is
// put back silently, since a raised change would send another save.
void Formation::OnSaveFormationError(const std::string& formationID,
                                     const engine::Ref<FormationListItem>& favoriteRow) {
    // A refused star goes back to what the server holds.
    if (auto* row = favoriteRow.Get(); row && row->FormationID() == formationID)
        if (const auto stored = FormationNamed(formationID))
            row->SetFavoriteToggle(stored->GetData()->favorite, true);
    // Without a selected formation (the list was just rebuilt) there is nothing to show again.
    if (auto* selected = currentFormationListItem.Get()) CreateActiveFormation(selected->FormationID());
}

void Formation::OnSaveFormationButton() {
    // The sparkle follows the sending of the request and does not wait for the answer.
    if (TrySaveFormation(currentFormationListItem.Get(), currentFormationState)) PlaySaveEffect();
}

void Formation::PlaySaveEffect() {
    saveEffect->SetActive(true);
    auto* node = saveEffect.Get();
    auto* image = node->GetComponent<engine::Image>();
    // Replaces a tween still running, so a quick second save starts the effect over.
    sparkle.emplace(TweenUtil::Tween(
        [node, image](float t) {
            // As t goes from 0 to 1 the picture grows from 0.6 to 1.2 of its size. It stays opaque
            // up to t = 0.5 and then fades: alpha is 0.5 at t = 0.75 and 0 at the end.
            node->SetLocalScale(glm::vec3(0.6f + 0.6f * t));
            if (image) image->SetAlpha(t < 0.5f ? 1.0f : 2.0f * (1.0f - t));
        },
        SPARKLE_SECONDS));
}

void Formation::OnClearFormation() {
    // Takes the same path as the clear marks, tile by tile. Without tiles nothing happens, and
    // dirty stays as it was.
    for (auto* tile : Tiles()) OnClearAlly(*tile);
}

// The id is emptied, not erased, so the other places keep their indices: clearing slot 1 of "a",
// "b", "c" leaves "a", "", "c".
void Formation::OnClearAlly(FormationAllyTile& allyTile) {
    allyTile.ClearInfo();
    if (currentFormationState && allyTile.Slot() < currentFormationState->allies.size())
        currentFormationState->allies[allyTile.Slot()].clear();
    UpdatePowerLevelText();
    // Set before the buttons are refreshed, because Save depends on it.
    dirty = true;
    UpdateSaveClearButtons();
}

void Formation::OpenAllySelect(std::size_t slot) {
    const auto tiles = Tiles();
    if (!currentFormationState || slot >= tiles.size()) return;
    // A second press while the picker comes in opens no second one.
    if (const auto open = allySelect.lock(); open && open->EnclosingStack()) return;
    // The picker gets the ids of the whole formation, not just this place's, so that it can
    // disable all allies already placed.
    auto picker = std::make_shared<FormationAllySelectUIAsset>(tiles[slot]->Restriction(),
                                                               currentFormationState->allies);
    // Held through a weak reference: the editor can tell whether the picker is still open without
    // keeping it alive.
    allySelect = picker;
    picker->OnSelectAlly.Add(this, [this, slot](const std::string& id) { PlaceAlly(slot, id); });
    picker->ShowInScene();
}

// The picker answers later, when another formation may be selected, so everything is tested again:
// the ally must be held, the slot must exist in both tiles and state, and the place must accept
// the ally. If one test fails, nothing changes.
void Formation::PlaceAlly(std::size_t slot, const std::string& allyID) {
    const auto tiles = Tiles();
    const auto ally = Corvel2::Instance().inventory().GetItem<AllyItem>(allyID);
    const auto content = ally ? ally->ItemContentData() : nullptr;
    if (!content || slot >= tiles.size() || !currentFormationState ||
        slot >= currentFormationState->allies.size() || !tiles[slot]->Restriction().IsValid(*content))
        return;
    tiles[slot]->SetInfo(ally);
    currentFormationState->allies[slot] = allyID;
    UpdatePowerLevelText();
    dirty = true;
    UpdateSaveClearButtons();
}

void Formation::OnFavoriteChange(FormationListItem& row, bool isFavorite) {
    favoritingFormationListItem = engine::Ref<FormationListItem>(&row);
    const auto formation = FormationNamed(row.FormationID());
    if (!formation) return;
    // The state is fetched from the inventory instead of using the edited one, so that pressing a
    // star does not send unsaved places.
    favoritingFormationState = formation->GetData();
    favoritingFormationState->favorite = isFavorite;
    // A formation that is not full or is in use cannot be saved, so flag and star both return to
    // their former value. The star is set silently; otherwise this handler would run again for the
    // opposite value.
    if (!TrySaveFormation(&row, favoritingFormationState)) {
        favoritingFormationState->favorite = !isFavorite;
        row.SetFavoriteToggle(!isFavorite, true);
        return;
    }
    // The working copy takes the flag too, so that a later save of its places keeps it; its unsaved
    // places stay unsaved.
    if (&row == currentFormationListItem.Get() && currentFormationState)
        currentFormationState->favorite = isFavorite;
}

void Formation::CloseBehaviour() {
    // Without edits, or with edits that could not be saved, the window closes at once.
    if (!dirty || CanSaveFormation(currentFormationState.get()) != SaveStatus::OK) {
        CloseWindow();
        return;
    }
    const engine::Ref<Formation> self(this);
    PromptSaveFormation(
        [self] {
            if (!self) return;
            // The save is sent before the window closes; its error box hangs on the request and
            // needs no open editor.
            self->SaveFormation(self->currentFormationState, nullptr);
            self->CloseWindow();
        },
        [self] {
            if (self) self->CloseWindow();
        });
}

// Shows the question and returns at once. The two callbacks live in one shared pair, because the
// handlers of "Yes" and "No" must be able to disable each other.
void Formation::PromptSaveFormation(std::function<void()> okCallback, std::function<void()> cancelCallback) {
    auto box = MessageBoxUIAsset::ShowInScene(UNSAVED_TITLE, UNSAVED_TEXT, "Yes", "No");
    // Each runs at most once, and neither after the other.
    auto pending = std::make_shared<std::pair<std::function<void()>, std::function<void()>>>(
        std::move(okCallback), std::move(cancelCallback));
    const auto run = [pending](bool ok) {
        // The chosen callback is moved out and both entries are emptied before it runs. If running
        // it causes the box to raise its other event, that handler finds nothing left to do.
        auto action = ok ? std::move(pending->first) : std::move(pending->second);
        pending->first = nullptr;
        pending->second = nullptr;
        if (action) action();
    };
    box->OnOkayEvent.AddOnce([run] { run(true); });
    box->OnCancelEvent.AddOnce([run] { run(false); });
}

}  // namespace corvel
