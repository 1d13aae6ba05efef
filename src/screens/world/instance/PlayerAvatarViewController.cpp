/*
 * Makes the marker from a template resource, places it on a map node and keeps its portrait in
 * step with the character's look. Create comes first, then Setup hands the instance and node to
 * the movement component and draws. Later looks go through UpdateAvatar, which compares them with
 * the slots and flag that DrawPortrait stored last.
 */
#include "screens/world/instance/PlayerAvatarViewController.h"

#include "assets/avatars/PlayerIconUtil.h"
#include "data/character/CharacterData.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/ui/graphics/Image.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "ui/loading/ResourceCache.h"
#include "world/model/BaseInstance.h"

namespace corvel {

void PlayerAvatarViewController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

PlayerAvatarViewController* PlayerAvatarViewController::Create(engine::Node& parent,
                                                               std::string_view resourcePath) {
    const auto original = ResourceCache::Load<engine::Node>(std::string(resourcePath));
    auto* marker = original ? original->GetComponent<PlayerAvatarViewController>() : nullptr;
    if (!marker) return nullptr;
    auto& copy = engine::Instantiate(*marker, &parent);
    // The copy is switched on whatever state the template was stored in.
    copy.Owner().SetActive(true);
    return &copy;
}

void PlayerAvatarViewController::Setup(std::shared_ptr<const IInstance> instance,
                                       const ICharacterVisualData& characterVisual,
                                       const std::string& currentNode) {
    if (auto* movement = _instancePlayerMovement.Get()) movement->Setup(std::move(instance), currentNode);
    DrawPortrait(characterVisual);
}

void PlayerAvatarViewController::UpdateAvatar(const ICharacterVisualData& characterVisual) {
    // Equal slots alone are not enough to skip: after a look without an appearance portraitDrawn
    // is false, so the next call draws again even with the same equipment.
    if (portraitDrawn && slots == characterVisual.GetEquippableSlots()) return;
    DrawPortrait(characterVisual);
}

void PlayerAvatarViewController::DrawPortrait(const ICharacterVisualData& characterVisual) {
    // Stored on each draw, so that UpdateAvatar compares with the look last asked for.
    slots = characterVisual.GetEquippableSlots();
    const auto appearance = characterVisual.GetAppearance();
    portraitDrawn = appearance.has_value();
    PlayerIconUtil::TryRequestAndDrawPortrait(appearance, slots, playerPortrait.Get());
}

void PlayerAvatarViewController::OnDestroy() {
    PlayerIconUtil::TryCleanup(playerPortrait.Get());
}

}  // namespace corvel
