/*
 * Loads equipment pictures and puts them on the layers of a figure. Two static tables drive it:
 * one ties field names to layer members, the other ties slot types to handler coroutines.
 * UpdateEquipementSlotsAsync calls the matching handler for each slot of the map, and the handler
 * gets its asset through LoadBundle and writes the sprites. Setup has to come first, as the stored
 * body shape selects the archive and hair visibility goes through the stored appearance. An item
 * that cannot be loaded leaves its layers as they were.
 */
#include "assets/avatars/AvatarEquipment.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/avatars/AvatarAppearance.h"
#include "assets/content/EquipmentAssets.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Fields.h"

namespace corvel {
namespace {

// A null sprite empties the layer, which ClearEquipement relies on; a layer that is not set is
// skipped.
void Put(const engine::Ref<engine::SpriteRenderer>& layer, const std::shared_ptr<engine::Sprite>& sprite) {
    if (auto* renderer = layer.Get()) renderer->SetSprite(sprite);
}

}  // namespace

void AvatarEquipment::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    for (const auto& [name, layer] : LayerFields()) fields.Optional(name, this->*layer);
    fields.Optional("clothes", clothes);
    fields.Optional("gender", gender);
    fields.Optional("appearance", appearance);
}

const std::vector<std::pair<std::string_view, AvatarEquipment::LayerRef AvatarEquipment::*>>&
AvatarEquipment::LayerFields() {
    // The entries are pointers to members, so one table serves every instance through
    // this->*layer. The names are also the field names given to Describe and the keys Layer
    // searches, and the order fixes the positions in Layers(): head is 0, mainHand 16, offHandOver
    // 19.
    static const std::vector<std::pair<std::string_view, LayerRef AvatarEquipment::*>> fields = {
        {"head", &AvatarEquipment::head},
        {"back", &AvatarEquipment::back},
        {"body", &AvatarEquipment::body},
        {"waist", &AvatarEquipment::waist},
        {"leftArmUpper", &AvatarEquipment::leftArmUpper},
        {"leftArmLower", &AvatarEquipment::leftArmLower},
        {"leftHand", &AvatarEquipment::leftHand},
        {"rightArmUpper", &AvatarEquipment::rightArmUpper},
        {"rightArmLower", &AvatarEquipment::rightArmLower},
        {"rightHand", &AvatarEquipment::rightHand},
        {"leftLegUpper", &AvatarEquipment::leftLegUpper},
        {"leftLegLower", &AvatarEquipment::leftLegLower},
        {"leftFoot", &AvatarEquipment::leftFoot},
        {"rightLegUpper", &AvatarEquipment::rightLegUpper},
        {"rightLegLower", &AvatarEquipment::rightLegLower},
        {"rightFoot", &AvatarEquipment::rightFoot},
        {"mainHand", &AvatarEquipment::mainHand},
        {"mainHandOver", &AvatarEquipment::mainHandOver},
        {"offHand", &AvatarEquipment::offHand},
        {"offHandOver", &AvatarEquipment::offHandOver},
    };
    return fields;
}

std::vector<engine::SpriteRenderer*> AvatarEquipment::Layers() const {
    std::vector<engine::SpriteRenderer*> layers;
    // Unset layers stay in the result as null, which keeps the positions fixed; callers must check
    // each pointer.
    for (const auto& [name, layer] : LayerFields()) layers.push_back((this->*layer).Get());
    return layers;
}

engine::SpriteRenderer* AvatarEquipment::Layer(std::string_view field) const {
    for (const auto& [name, layer] : LayerFields())
        if (name == field) return (this->*layer).Get();
    return nullptr;
}

void AvatarEquipment::Setup(corvel::Gender value, AvatarAppearance* figureAppearance) {
    gender = value;
    appearance = engine::Ref<AvatarAppearance>(figureAppearance);
}

const std::vector<std::pair<EquipmentSlotType, AvatarEquipment::SlotHandler>>&
AvatarEquipment::equipmentSlotHandlers() {
    // A slot type absent from this table is skipped by the update and reported false by
    // WillLoadEquipmentSlotAsset, so a newly drawn slot needs an entry here as well as a handler.
    static const std::vector<std::pair<EquipmentSlotType, SlotHandler>> handlers = {
        {EquipmentSlotType::Head, &AvatarEquipment::UpdateHeadSlot},
        {EquipmentSlotType::Chest, &AvatarEquipment::UpdateChestSlot},
        {EquipmentSlotType::Back, &AvatarEquipment::UpdateBackSlot},
        {EquipmentSlotType::Shoulders, &AvatarEquipment::UpdateShouldersSlot},
        {EquipmentSlotType::Hands, &AvatarEquipment::UpdateHandsSlot},
        {EquipmentSlotType::Legs, &AvatarEquipment::UpdateLegsSlot},
        {EquipmentSlotType::Feet, &AvatarEquipment::UpdateFeetSlot},
        {EquipmentSlotType::MainHand, &AvatarEquipment::UpdateMainHandSlot},
        {EquipmentSlotType::OffHand, &AvatarEquipment::UpdateOffHandHandSlot},
    };
    return handlers;
}

bool AvatarEquipment::WillLoadEquipmentSlotAsset(EquipmentSlotType slot) {
    for (const auto& [handled, handler] : equipmentSlotHandlers())
        if (handled == slot) return true;
    return false;
}

engine::Task<> AvatarEquipment::UpdateEquipementSlotsAsync(std::shared_ptr<const EquippableSlots> slots) {
    if (!slots || slots->EquipmentSlots().empty()) co_return;
    // Hair and clothes are shown before the handlers are called, because head gear and leg gear
    // may hide them again once their assets arrive.
    if (auto* figureAppearance = appearance.Get()) figureAppearance->ShowHair(true);
    ShowClothes(true);
    std::vector<engine::Task<>> started;
    for (const auto& [slot, equipmentID] : slots->EquipmentSlots()) {
        for (const auto& [handled, handler] : equipmentSlotHandlers())
            if (handled == slot) started.push_back((this->*handler)(equipmentID));
    }
    // The waits run in map order, but the order in which loads finish does not matter: no two
    // handlers write the same layer, only the head handler touches the hair and only the legs
    // handler touches the clothes.
    for (auto& task : started) co_await std::move(task);
}

void AvatarEquipment::ClearEquipement() {
    // Gender and appearance are kept, so the figure can be dressed again without another Setup.
    for (const auto& [name, layer] : LayerFields()) Put(this->*layer, nullptr);
    ShowClothes(true);
    if (auto* figureAppearance = appearance.Get()) figureAppearance->ShowHair(true);
}

void AvatarEquipment::ShowClothes(bool enabled) {
    // Switches the owning nodes and leaves their sprites in place, so showing them again needs no
    // load.
    for (const auto& item : clothes)
        if (auto* renderer = item.Get()) renderer->Owner().SetActive(enabled);
}

// The definition sits in this source file, so the handlers below can instantiate it, while a use
// from another file would need an explicit instantiation here.
template <class T>
engine::Task<std::shared_ptr<T>> AvatarEquipment::LoadBundle(std::string equipmentID) {
    const auto record = Codex::EquipmentBook().Lookup(equipmentID);
    if (!record) co_return nullptr;
    // The asset ID from the record, not the equipment ID, names the asset; the body shape picks
    // the archive group.
    const auto bundleName = AssetBundleDefinitions::equipment.GetBundleNameFromData(
        record->assetID, GenderExtensions::GetEquipmentGroupBundleName(gender));
    auto request = AssetManager::Instance()->Load<T>(bundleName, record->assetID);
    co_return co_await request->GetAwaiter();
}

// Every handler checks, after its wait, that the figure still stands: a body-type change destroys it.

engine::Task<> AvatarEquipment::UpdateHeadSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentToggleAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    Put(head, asset->sprite);
    // The toggle of head gear says whether the hair shows beneath it.
    if (auto* figureAppearance = appearance.Get()) figureAppearance->ShowHair(asset->toggle);
}

engine::Task<> AvatarEquipment::UpdateChestSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentGeneralAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    Put(body, asset->sprite);
}

engine::Task<> AvatarEquipment::UpdateBackSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentGeneralAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    Put(back, asset->sprite);
}

engine::Task<> AvatarEquipment::UpdateShouldersSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentShouldersAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    Put(leftArmUpper, asset->leftShoulder);
    Put(rightArmUpper, asset->rightShoulder);
}

engine::Task<> AvatarEquipment::UpdateHandsSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentHandsAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    Put(leftArmLower, asset->leftForearm);
    Put(leftHand, asset->leftHand);
    Put(rightArmLower, asset->rightForearm);
    Put(rightHand, asset->rightHand);
}

engine::Task<> AvatarEquipment::UpdateLegsSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentLegsAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    // Runs only after the asset has arrived, so a failed load leaves the clothes showing.
    ShowClothes(false);
    // The waist layer is filled by leg gear; the waist slot itself has no handler.
    Put(waist, asset->waist);
    Put(leftLegUpper, asset->leftLeg);
    Put(rightLegUpper, asset->rightLeg);
}

engine::Task<> AvatarEquipment::UpdateFeetSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentFeetAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    Put(leftLegLower, asset->leftShin);
    Put(leftFoot, asset->leftFoot);
    Put(rightLegLower, asset->rightShin);
    Put(rightFoot, asset->rightFoot);
}

engine::Task<> AvatarEquipment::UpdateMainHandSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentToggleAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    // Only one of the two layers is written and the other keeps its sprite, so ClearEquipement
    // must run before a swap between weapons whose toggles differ. With toggle true the sprite
    // goes to mainHandOver.
    Put(asset->toggle ? mainHandOver : mainHand, asset->sprite);
}

engine::Task<> AvatarEquipment::UpdateOffHandHandSlot(std::string equipmentID) {
    const auto asset = co_await LoadBundle<EquipmentToggleAsset>(std::move(equipmentID));
    if (!asset || FigureGone()) co_return;
    Put(asset->toggle ? offHandOver : offHand, asset->sprite);
}

}  // namespace corvel
