/*
 * Builds a dressed figure for a character from a template node chosen by body shape. ShowAvatar
 * takes the template from a map shared across displays or loads it first, and both paths meet in
 * InstantiateAvatar, which copies it, applies the look and waits for the equipment. The figure
 * stays inactive during that wait, and EquipmentCallback then reveals it and raises OnReady. Since
 * a display can be destroyed while a coroutine is suspended, the code checks for this before it
 * touches the figure again.
 */
#include "assets/avatars/AvatarDisplay.h"

#include <map>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/AvatarEquipment.h"
#include "data/character/CharacterData.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"

namespace corvel {
namespace {

/// The templates loaded so far, by body shape, shared by every display of the run.
struct AvatarTemplates {
    std::map<Gender, std::shared_ptr<engine::Node>> avatars;
};

AvatarTemplates& Templates() {
    return engine::Application::Current().Service<AvatarTemplates>();
}

}  // namespace

std::shared_ptr<engine::Node> AvatarDisplay::CachedTemplate(Gender gender) {
    const auto found = Templates().avatars.find(gender);
    if (found == Templates().avatars.end()) return nullptr;
    auto cached = found->second;
    // Releasing every archive with force destroys the templates loaded from them.
    return cached && !cached->IsDestroyed() ? cached : nullptr;
}

engine::Task<> AvatarDisplay::ShowAvatar(std::shared_ptr<const ICharacterVisualData> data, bool animated) {
    // Null data and data without an appearance both end as Gender::None and return below, so
    // InstantiateAvatar can use data without a null check.
    const auto appearance = data ? data->GetAppearance() : std::nullopt;
    const Gender gender = appearance ? appearance->gender : Gender::None;
    if (gender == Gender::None) co_return;
    if (auto cached = CachedTemplate(gender))
        co_await InstantiateAvatar(std::move(cached), std::move(data), animated);
    else
        co_await LoadAndShowAvatar(gender, std::move(data), animated);
}

engine::Task<> AvatarDisplay::LoadAndShowAvatar(Gender gender,
                                                std::shared_ptr<const ICharacterVisualData> data,
                                                bool animated) {
    const std::string templateID(GenderExtensions::GetAvatarTemplateID(gender));
    const auto request = AssetManager::Instance()->Load<engine::Node>(
        AssetBundleDefinitions::avatars.GetBundleNameFromId(templateID), templateID, false);
    const auto loaded = co_await request->GetAwaiter();
    if (IsDestroyed() || !loaded) co_return;
    // Assignment also replaces a destroyed template still stored under this key, which
    // CachedTemplate reports as none.
    Templates().avatars[gender] = loaded;
    co_await InstantiateAvatar(loaded, std::move(data), animated);
}

engine::Task<> AvatarDisplay::InstantiateAvatar(std::shared_ptr<engine::Node> avatarTemplate,
                                                std::shared_ptr<const ICharacterVisualData> data,
                                                bool animated) {
    const auto figure = engine::Instantiate(*avatarTemplate, &Owner(), false);
    go = engine::Ref<engine::Node>(figure);
    figure->SetLocalScale(glm::vec3(0.9f));
    avatarAppearance = engine::Ref<AvatarAppearance>(
        figure->GetComponentInChildren<AvatarAppearance>(engine::Search::IncludeInactive));
    if (!animated) {
        if (auto* player =
                figure->GetComponentInChildren<engine::AnimationPlayer>(engine::Search::IncludeInactive))
            player->SetEnabled(false);
    }
    const auto appearance = data->GetAppearance().value_or(AppearanceData{});
    auto* equipment = figure->GetComponentInChildren<AvatarEquipment>(engine::Search::IncludeInactive);
    avatarEquipment = engine::Ref<AvatarEquipment>(equipment);
    // Setup comes before any equipment loads, because the body shape selects their archive and the
    // head slot needs the appearance to show or hide hair.
    if (equipment) equipment->Setup(appearance.gender, avatarAppearance.Get());
    // Hidden until EquipmentCallback, so a half-dressed figure is not seen; with no equipment
    // component that call follows without a wait.
    figure->SetActive(false);
    if (auto* look = avatarAppearance.Get()) look->UpdateAppearance(appearance);
    if (equipment)
        co_await equipment->UpdateEquipementSlotsAsync(
            std::make_shared<EquippableSlots>(data->GetEquippableSlots()));
    // The dressing may outlive the figure or the display.
    if (IsDestroyed() || !go) co_return;
    EquipmentCallback();
}

void AvatarDisplay::UpdateAppearance(const AppearanceData& appearance) {
    if (auto* look = avatarAppearance.Get()) look->UpdateAppearance(appearance);
}

engine::Task<> AvatarDisplay::UpdateEquipment(std::shared_ptr<const EquippableSlots> slots) {
    ready = false;
    auto* equipment = avatarEquipment.Get();
    if (!equipment) co_return;
    // The update leaves slots missing from the map untouched, so old items have to be cleared
    // first. With an empty map the clearing alone does the work, and the figure ends up without
    // equipment.
    equipment->ClearEquipement();
    co_await equipment->UpdateEquipementSlotsAsync(std::move(slots));
    if (IsDestroyed() || !go) co_return;
    EquipmentCallback();
}

void AvatarDisplay::EquipmentCallback() {
    if (auto* figure = go.Get()) figure->SetActive(true);
    // Set before the event, so a handler that asks Ready() gets true and finds the figure already
    // active.
    ready = true;
    OnReady.Raise();
}

}  // namespace corvel
