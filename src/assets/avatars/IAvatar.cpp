/*
 * Puts the four kinds of avatar description behind one pair of calls, Preload and
 * LoadAndInstantiate. Both doll kinds first build a visual data object, one from its own fields
 * and one from the player's current character, and hand it to AvatarUtil; the skeletal kind hands
 * over an archive name and asset id instead. The picture kind builds its node right here and has
 * nothing to wait for. None of them stores the figure it makes, so one description can serve many
 * figures.
 */
#include "assets/avatars/IAvatar.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/avatars/AvatarUtil.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/codex/ItemBook.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "ui/widgets/ScrollWidgets.h"

namespace corvel {
namespace {

// Lets the player avatar live as a service of the current application instead of in a static
// variable.
struct PlayerAvatarHolder {
    std::shared_ptr<PlayerAvatar> instance = std::make_shared<PlayerAvatar>();
};

}  // namespace

AppearanceData PaperDollAvatar::Appearance() const {
    // The order must follow AppearanceData's members: the last four are all integers, so two
    // swapped ones would still compile and merely show the wrong look.
    return {gender, skinID, headID, hairColorID, hairID};
}

void PaperDollAvatar::SetAppearance(const AppearanceData& appearance) {
    gender = appearance.gender;
    skinID = appearance.skinID;
    headID = appearance.headID;
    hairColorID = appearance.hairColorID;
    hairID = appearance.hairID;
}

// Dressing a doll needs only the look and the slots. The name, level and stats throw instead of
// returning a made-up value, so visual data from here must not go to code that reads them.
std::string PaperDollAvatar::PaperDollAvatarVisualData::GetName() const {
    throw std::logic_error("a paper doll's look has no name");
}

std::int32_t PaperDollAvatar::PaperDollAvatarVisualData::GetLevel() const {
    throw std::logic_error("a paper doll's look has no level");
}

std::map<StatType, std::int64_t> PaperDollAvatar::PaperDollAvatarVisualData::GetStats() const {
    throw std::logic_error("a paper doll's look has no stats");
}

std::shared_ptr<PaperDollAvatar::PaperDollAvatarVisualData> PaperDollAvatar::VisualData() const {
    // The ids are wrapped as optionals because that is the list type passed to EquippableSlots;
    // here each entry holds a value.
    const std::vector<std::optional<std::string>> ids(equipment.begin(), equipment.end());
    return std::make_shared<PaperDollAvatarVisualData>(Appearance(),
                                                       EquippableSlots(ids, ItemBook::Equipment()));
}

engine::Task<> PaperDollAvatar::LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const {
    // VisualData() runs during this call, so the figure shows the fields as they are now, even if
    // they are edited while it loads.
    return AvatarUtil::LoadAndInstantiatePaperDoll(VisualData(), std::move(parent), asGraphic);
}

engine::Task<> PaperDollAvatar::Preload(bool toMemory, bool suppressLoading) const {
    return AvatarUtil::Preload(VisualData(), toMemory, suppressLoading);
}

// Builds a new object at each call, so a figure already being made keeps its look when the player
// changes clothes. A character without an appearance gets a default one, and the result is never
// null.
std::shared_ptr<const ICharacterVisualData> PlayerAvatar::CurrentLook() {
    const auto& character = Corvel2::Instance().character();
    return std::make_shared<PaperDollAvatar::PaperDollAvatarVisualData>(
        character.GetAppearance().value_or(AppearanceData{}), character.GetEquippableSlots());
}

engine::Task<> PlayerAvatar::LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const {
    return AvatarUtil::LoadAndInstantiatePaperDoll(CurrentLook(), std::move(parent), asGraphic);
}

engine::Task<> PlayerAvatar::Preload(bool toMemory, bool suppressLoading) const {
    return AvatarUtil::Preload(CurrentLook(), toMemory, suppressLoading);
}

const std::shared_ptr<PlayerAvatar>& PlayerAvatar::Instance() {
    return engine::Application::Current().Service<PlayerAvatarHolder>().instance;
}

std::optional<std::string> SkeletalAvatar::GetBundleName() const {
    switch (assetBundle) {
        case AssetBundle::Ally:
            return AssetBundleDefinitions::allies.GetBundleNameFromId(assetID);
        case AssetBundle::Monster:
            return AssetBundleDefinitions::monsters.GetBundleNameFromId(assetID);
    }
    // Reached when the stored value is neither kind, for example a 2 read from data. Preload and
    // LoadAndInstantiate then return an empty task and load nothing.
    return std::nullopt;
}

engine::Task<> SkeletalAvatar::Preload(bool toMemory, bool suppressLoading) const {
    const auto bundle = GetBundleName();
    if (!bundle) return engine::Task<>();
    return AvatarUtil::PreloadBundle(*bundle, assetID, toMemory, suppressLoading);
}

engine::Task<> SkeletalAvatar::LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const {
    const auto bundle = GetBundleName();
    if (!bundle) return engine::Task<>();
    return AvatarUtil::LoadAndInstantiateSkeletalFighter(*bundle, assetID, std::move(parent), asGraphic);
}

engine::Task<> SpriteAvatar::Preload(bool, bool) const {
    return engine::Task<>();
}

// The asGraphic argument is ignored, since the picture is a UI image in either case. An empty
// parent makes no node at all.
engine::Task<> SpriteAvatar::LoadAndInstantiate(engine::Ref<engine::Node> parent, bool) const {
    if (!parent) return engine::Task<>();
    const auto made = engine::Node::Create("Sprite");
    auto& rect = made->AddComponent<engine::RectTransform>();
    rect.SetPivot({0.65f, 0.2f});
    made->SetLocalScale({0.015f, 0.015f, 0});
    made->SetParent(parent.Get(), false);
    auto& image = made->AddComponent<engine::Image>();
    image.SetPreserveAspect(true);
    image.SetSprite(avatarSprite);
    // The corners span 50 units across and 100 up, reaching further above the origin (75) than
    // below it (25).
    made->AddComponent<TextUnsafeRegion>().SetCorners({-25, -25}, {25, 75});
    return engine::Task<>();
}

}  // namespace corvel
