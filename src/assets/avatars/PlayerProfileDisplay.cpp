/*
 * Shows a character's figure on a profile screen by means of a copied template that holds an
 * AvatarDisplay. Setup makes the copy on first use and keeps it for later characters, replacing
 * only the figure inside, until Reset destroys it. The update methods pass changed looks or
 * equipment to that display, waiting in a routine when it is not ready yet. The display is held by
 * Ref and tested before use, because the copy lives outside this component's own node and can go
 * away separately.
 */
#include "assets/avatars/PlayerProfileDisplay.h"

#include <stdexcept>

#include "assets/avatars/AvatarDisplay.h"
#include "data/character/CharacterData.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {
namespace {

/// The nearest node at or above this one that carries a screen's root component; else the node's top.
engine::Node& RootOf(engine::Node& node) {
    // The search starts at the node itself, and the nearest match wins, so a screen nested in
    // another one gets its own root.
    for (auto* at = &node; at; at = at->Parent())
        if (at->GetComponent<UIAssetRoot<void>>()) return *at;
    auto* top = &node;
    while (top->Parent()) top = top->Parent();
    return *top;
}

}  // namespace

void PlayerProfileDisplay::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("avatarRenderer", avatarRenderer);
}

void PlayerProfileDisplay::Setup(std::shared_ptr<const ICharacterVisualData> shown) {
    // Stored before anything else, because Apply reads the character from here. A null one is
    // allowed: the old figure goes and no new one is shown.
    character = std::move(shown);
    if (!avatarDisplay) {
        if (!avatarRenderer) throw std::logic_error("the profile display has no figure template");
        auto copy = engine::Instantiate(*avatarRenderer, &RootOf(Owner()), true);
        // SetShown may have been called before any copy existed; the remembered flag gives the new
        // copy the right state.
        copy->SetActive(figureShown);
        auto* display = copy->GetComponentInChildren<AvatarDisplay>(engine::Search::IncludeInactive);
        if (!display) throw std::logic_error("the profile display's figure template holds no avatar display");
        avatarDisplay = engine::Ref<AvatarDisplay>(display);
    }
    // The display places a new figure for each showing: the one shown so far goes.
    if (auto* shownBefore = avatarDisplay->Figure()) engine::Application::Current().Destroy(*shownBefore);
    if (character) avatarDisplay->ShowAvatar(character, true);
}

// Can be called before Setup: the flag is kept for the copy to come, and the image on this node,
// if there is one, is switched at once.
void PlayerProfileDisplay::SetShown(bool shown) {
    figureShown = shown;
    if (auto* well = Owner().GetComponent<engine::Image>()) well->SetEnabled(shown);
    // The display stands inside the copy of the template.
    if (auto* display = avatarDisplay.Get(); display && display->Owner().Parent())
        display->Owner().Parent()->SetActive(shown);
}

void PlayerProfileDisplay::Reset() {
    auto* display = avatarDisplay.Get();
    if (!display) return;
    // The display stands inside the copy of the template; the copy goes with it.
    auto* copy = display->Owner().Parent() ? display->Owner().Parent() : &display->Owner();
    engine::Application::Current().Destroy(*copy);
    // With the Ref cleared, the next Setup makes a new copy. The character is kept, but the update
    // methods do nothing until then.
    avatarDisplay = {};
}

// An update cannot reach a figure that is still being dressed, so it is put off until the display
// is ready. Before the first Setup and after Reset there is no display, and the call does nothing.
void PlayerProfileDisplay::UpdateAppearance() {
    if (!avatarDisplay) return;
    if (avatarDisplay->Ready())
        Apply(true);
    else
        engine::Scheduler::Current().Start(*this, ApplyWhenReady(true));
}

void PlayerProfileDisplay::UpdateDisplay() {
    if (!avatarDisplay) return;
    if (avatarDisplay->Ready())
        Apply(false);
    else
        engine::Scheduler::Current().Start(*this, ApplyWhenReady(false));
}

engine::Routine PlayerProfileDisplay::ApplyWhenReady(bool appearance) {
    // The wait also ends when the display is destroyed, since it would otherwise never finish;
    // hence the second test before applying.
    co_yield engine::WaitUntil([this] { return !avatarDisplay || avatarDisplay->Ready(); });
    if (avatarDisplay) Apply(appearance);
}

// Reads the character at the time of applying, not of the request, so a delayed update uses the
// newest data, even that of another character given to Setup meanwhile. With true it passes on the
// look, with false the equipment.
void PlayerProfileDisplay::Apply(bool appearance) {
    if (!character) return;
    if (appearance) {
        if (const auto look = character->GetAppearance()) avatarDisplay->UpdateAppearance(*look);
    } else {
        // The display gets slots of its own, built from what the character wears at this moment.
        avatarDisplay->UpdateEquipment(std::make_shared<EquippableSlots>(character->GetEquippableSlots()));
    }
}

}  // namespace corvel
