/*
 * Draws one place of a formation and passes presses on it to the editor. The tile keeps the
 * place's index and restriction, and SetInfo hands that restriction with the ally's content to the
 * icon, so the tile's Setup has to come before SetInfo. The icon then chooses between the ally's
 * traits and those the place asks for. A press on the icon opens the picker through the enclosing
 * Formation, and the clear mark raises an event; neither changes the tile by itself.
 */
#include "screens/formations/FormationAllyIcon.h"

#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"
#include "screens/battle/AllyWindows.h"
#include "screens/formations/FormationWindow.h"
#include "ui/audio/AudioManager.h"

namespace corvel {

// ---- FormationAllyIcon ----

void FormationAllyIcon::Awake() {
    AllyIcon::Awake();
    infoButton->OnClick.Add(this, &FormationAllyIcon::OnInfoClick);
}

void FormationAllyIcon::Setup(const FormationRestriction& slotRestriction,
                              std::shared_ptr<const AllyContentData> placed) {
    restriction = slotRestriction;
    ally = std::move(placed);
    SetRace(restriction.raceRestriction);
    SetClass(restriction.classRestriction);
    SetRole(restriction.roleRestriction);
    SetSource(restriction.sourceRestriction);
    // The ally's own traits replace the restriction's set just above, so a place open to all races
    // still shows the race of the ally standing in it.
    if (ally) {
        SetClass(ally->fighterClass);
        SetRace(ally->race);
        SetRole(ally->role);
        SetSource(ally->source);
        SetAllyAsset(ally);
        return;
    }
    // An empty place that requires one ally shows that ally, without making it the placed one.
    SetAllyAsset(restriction.allyRestriction.empty() ? nullptr
                                                     : Codex::AllyBook().Lookup(restriction.allyRestriction));
}

void FormationAllyIcon::SetAllyAsset(const std::shared_ptr<const AllyContentData>& shown) {
    AllyIcon::SetAllyAsset(shown);
    // The empty picture and the ally's name, power and info mark exclude each other, so both sides
    // are switched on each call.
    unassignedImage->SetActive(!shown);
    nameText->Owner().SetActive(shown != nullptr);
    powerLevelText->Owner().SetActive(shown != nullptr);
    infoButton->Owner().SetActive(shown != nullptr);
}

void FormationAllyIcon::OnInfoClick() {
    // The member is null while the icon merely previews a required ally, and a press on the info
    // mark then ends here.
    if (!ally) return;
    AudioUtil::PlayButtonClick();
    BattleAllyWindowAsset::CreateAndShowInFormations(ally);
}

// ---- FormationAllyTile ----

void FormationAllyTile::Awake() {
    allyInfoTile->OnClick.Add(this, &FormationAllyTile::OnAddAlly);
    clearButton->OnClick.Add(this, &FormationAllyTile::ClearPressed);
}

void FormationAllyTile::Setup(std::size_t index, const FormationRestriction& slotRestriction) {
    slot = index;
    restriction = slotRestriction;
}

void FormationAllyTile::SetInfo(const std::shared_ptr<AllyItem>& ally) {
    allyInfoTile->Setup(restriction,
                        ally ? std::shared_ptr<const AllyContentData>(ally->ItemContentData()) : nullptr);
    clearButton->Owner().SetActive(ally != nullptr);
}

void FormationAllyTile::OnAddAlly() {
    // A tile placed outside a Formation ignores the press.
    if (auto* formation = Owner().GetComponentInParent<Formation>()) formation->OpenAllySelect(slot);
}

void FormationAllyTile::ClearPressed() {
    AudioUtil::PlayButtonClick();
    // The editor's handler clears both this tile and the stored id, which keeps the two in step.
    OnClearAlly.Raise(*this);
}

}  // namespace corvel
