#include "assets/avatars/PlayerProfileDisplay.h"

#include <stdexcept>

#include "assets/avatars/AvatarDisplay.h"
#include "data/character/CharacterData.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {
namespace {

/// The outermost node that carries a screen's root component, or the node's own top.
engine::Node& RootOf(engine::Node& node) {
    engine::Node* root = nullptr;
    for (auto* at = &node; at; at = at->Parent())
        if (at->GetComponent<UIAssetRoot<void>>()) {
            root = at;
            break;
        }
    if (root) return *root;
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
    character = std::move(shown);
    if (!avatarDisplay) {
        if (!avatarRenderer) throw std::logic_error("the profile display has no figure template");
        auto copy = engine::Instantiate(*avatarRenderer, &RootOf(Owner()), true);
        copy->SetActive(true);
        auto* display = copy->GetComponentInChildren<AvatarDisplay>(engine::Search::IncludeInactive);
        if (!display) throw std::logic_error("the profile display's figure template holds no avatar display");
        avatarDisplay = engine::Ref<AvatarDisplay>(display);
    }
    if (character) avatarDisplay->ShowAvatar(character, true);
}

void PlayerProfileDisplay::Reset() {
    auto* display = avatarDisplay.Get();
    if (!display) return;
    // The display stands inside the copy of the template; the copy goes with it.
    auto* copy = display->Owner().Parent() ? display->Owner().Parent() : &display->Owner();
    engine::Application::Current().Destroy(*copy);
    avatarDisplay = {};
}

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
    co_yield engine::WaitUntil([this] { return !avatarDisplay || avatarDisplay->Ready(); });
    if (avatarDisplay) Apply(appearance);
}

void PlayerProfileDisplay::Apply(bool appearance) {
    if (!character) return;
    if (appearance) {
        if (const auto look = character->GetAppearance()) avatarDisplay->UpdateAppearance(*look);
    } else {
        avatarDisplay->UpdateEquipment(std::make_shared<EquippableSlots>(character->GetEquippableSlots()));
    }
}

}  // namespace corvel
