/*
 * Fetches avatar assets ahead of time and builds figures from them, as coroutines that the avatar
 * kinds call into. Preload turns a look into one PreloadBundle call for the doll template and one
 * for each drawn piece of equipment that the book knows. The two LoadAndInstantiate methods first
 * place a holder node under the parent and fill it once the assets have come. Nodes can be
 * destroyed during such a wait, so the skeletal path holds them by Ref and tests them again
 * afterwards.
 */
#include "assets/avatars/AvatarUtil.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/avatars/AvatarDisplay.h"
#include "assets/avatars/AvatarEquipment.h"
#include "assets/avatars/SkeletalAnimationGraphic.h"
#include "assets/avatars/SpriteCanvasRender.h"
#include "data/character/CharacterData.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"

namespace corvel {

// The strings are taken by value because the coroutine can outlive its caller's variables; its
// frame keeps its own copies across each wait.
engine::Task<> AvatarUtil::PreloadBundle(std::string bundleName, std::string assetID, bool toMemory,
                                         bool suppressLoading) {
    auto* manager = AssetManager::Instance();
    if (toMemory) {
        // Asking for the base class lets one path serve doll templates, equipment and fighters
        // alike. The loaded object itself is not used here.
        const auto request = manager->Load<engine::Object>(bundleName, assetID, suppressLoading);
        co_await request->GetAwaiter();
        co_return;
    }
    if (const auto loader = manager->LoadBundle(bundleName, suppressLoading)) co_await loader->GetAwaiter();
}

engine::Task<> AvatarUtil::Preload(std::shared_ptr<const ICharacterVisualData> character, bool toMemory,
                                   bool suppressLoading) {
    const auto appearance = character ? character->GetAppearance() : std::nullopt;
    // The template depends on the gender, so a null character, a missing look and Gender::None all
    // end here, before anything is fetched.
    if (!appearance || appearance->gender == Gender::None) co_return;
    const Gender gender = appearance->gender;
    const std::string templateID(GenderExtensions::GetAvatarTemplateID(gender));
    std::vector<engine::Task<>> started;
    started.push_back(PreloadBundle(AssetBundleDefinitions::avatars.GetBundleNameFromId(templateID),
                                    templateID, toMemory, suppressLoading));
    const auto slots = character->GetEquippableSlots();
    for (const auto& [slot, equipmentID] : slots.EquipmentSlots()) {
        if (!AvatarEquipment::WillLoadEquipmentSlotAsset(slot)) continue;
        const auto record = Codex::EquipmentBook().Lookup(equipmentID);
        if (!record) continue;
        // Collected rather than awaited here: a wait inside the loop would fetch the archives one
        // after another. With two known, drawn pieces the vector ends up holding three tasks, the
        // template's included.
        started.push_back(
            PreloadBundle(AssetBundleDefinitions::equipment.GetBundleNameFromData(
                              record->assetID, GenderExtensions::GetEquipmentGroupBundleName(gender)),
                          record->assetID, toMemory, suppressLoading));
    }
    for (auto& task : started) co_await std::move(task);
}

engine::Task<> AvatarUtil::LoadAndInstantiatePaperDoll(std::shared_ptr<const ICharacterVisualData> character,
                                                       engine::Ref<engine::Node> parent, bool asGraphic) {
    if (!parent) co_return;
    const auto holder = engine::Node::Create("Avatar");
    holder->SetLocalScale(glm::vec3(0.6f));
    if (asGraphic) holder->AddComponent<SpriteCanvasRender>();
    holder->SetParent(parent.Get(), false);
    // The display pins itself for as long as it dresses the figure.
    auto& display = holder->AddComponent<AvatarDisplay>();
    co_await display.ShowAvatar(std::move(character), true);
}

engine::Task<> AvatarUtil::LoadAndInstantiateSkeletalFighter(std::string bundleName, std::string assetID,
                                                             engine::Ref<engine::Node> parent,
                                                             bool asGraphic) {
    if (!parent) co_return;
    const auto made = engine::Node::Create("Avatar");
    if (asGraphic) {
        auto& rect = made->AddComponent<engine::RectTransform>();
        rect.SetAnchors({0.5f, 0}, {0.5f, 0});
        rect.SetPivot({0.5f, 0});
    }
    made->SetParent(parent.Get(), false);
    // The figure may take many frames to load, and the holder can be destroyed meanwhile; the Ref
    // then tests as empty.
    const engine::Ref<engine::Node> holder(made);

    const auto request = AssetManager::Instance()->Load<engine::Node>(bundleName, assetID, false);
    const auto figure = co_await request->GetAwaiter();
    if (!holder || !figure) co_return;
    // The loaded template is shared, so the scene gets a copy and the template itself stays
    // unchanged.
    const auto copy = engine::Instantiate(*figure, holder.Get(), false);
    copy->SetLocalPosition({0, 0, 0});
    // A fighter figure's idle animation is the battle view's to start.
    if (!asGraphic || !parent) co_return;
    // Inactive nodes are searched too, so a skeleton on a switched-off part of the figure is still
    // found. Without one the copy stays in the holder and no graphic is made.
    auto* skeleton = copy->GetComponentInChildren<engine::SkeletonAnimation>(engine::Search::IncludeInactive);
    if (!skeleton) co_return;
    // A later sibling of the holder, so that it draws over it.
    const auto graphicNode = engine::Node::Create("SkeletalGraphic");
    graphicNode->AddComponent<engine::RectTransform>();
    graphicNode->SetParent(parent.Get(), false);
    auto& graphic = graphicNode->AddComponent<SkeletalAnimationGraphic>();
    graphic.SetRaycastTarget(false);
    graphic.Setup(skeleton);
}

}  // namespace corvel
