/*
 * Builds the town screen from its content data: a background picture, loaded asynchronously, and a
 * row of cloned buttons. Both OnSetup and SetData lead to Reset, which clears the old children and
 * builds new ones. The town is hidden while its picture loads, then shown again and handed to the
 * scene's CreateStrategy. A load counter lets a newer load overrule an older one that is still
 * waiting. Quest phase changes refresh the buttons without rebuilding them.
 */
#include "screens/world/town/Town.h"

#include <stdexcept>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/MapAssets.h"
#include "data/caches/ContentCaches.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "foundation/scene/SceneExtensions.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/maps/ScrollMapController.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/navigation/PlayerNavBar.h"
#include "screens/world/town/TownButton.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel {

// Starts with empty content, so that OnSetup can read the display name even when the cache has
// nothing.
Town::Town() : data(std::make_shared<TownContentData>()) {}

void Town::Describe(engine::Fields& fields) {
    UIAssetRoot<TownScene>::Describe(fields);
    fields("buttonTemplate", buttonTemplate);
    fields("backgroundTemplate", backgroundTemplate);
}

void Town::OnSetup() {
    // Without cached content nothing is rebuilt here, and the data from the constructor or from
    // SetData stays.
    if (const auto content = ContentCaches::Instance().TownCache.GetCachedData()) {
        data = content;
        Reset();
    }
    if (const auto scene = Asset()) {
        PlayerNavBar::Instance()->Show(scene);
        CurrencyBar::Instance()->Show(scene);
    }
    if (auto* navigation = MainNavigation::Instance()) navigation->SetLocationText(data->displayName);
}

void Town::SetData(std::shared_ptr<TownContentData> newData) {
    data = std::move(newData);
    // Null data builds nothing: the present children and buttons remain on the screen.
    if (data) Reset();
}

void Town::Reset() {
    // The fit goes first, because it is attached to the picture, one of the children disposed of
    // next.
    pictureFit.Detach();
    BehaviourExtensions::DisposeChildren(*this);
    // Cleared together with the children, so the list holds only buttons of the current build.
    townButtons.clear();
    // The number goes up for each load begun here: if load 1 still waits when load 2 starts, load
    // 1 finds 2 in the counter and stops.
    if (data && !data->assetID.empty()) SetupBackground(++backgroundLoads);
    SetupButtons();
}

engine::Task<> Town::SetupBackground(std::uint64_t load) {
    // A copy, because data may be replaced while the load is awaited.
    const std::string assetID = data->assetID;
    if (!ScrollMapController::IsSafeAssetID(assetID)) {
        engine::Log::Warning("{}: refusing the town picture \"{}\", which could leave its folder",
                             Owner().Path(), assetID);
        co_return;
    }
    loadingBackground = true;
    // Hidden until the picture is dealt with, so the player doesn't see buttons without their
    // background.
    Owner().SetActive(false);
    auto request = AssetManager::Instance()->Load<TownAsset>(
        AssetBundleDefinitions::towns.GetBundleNameFromId(assetID), assetID);
    co_await request->GetAwaiter();
    // Destruction is tested before the counter, which is a member. An overtaken load leaves the
    // town hidden on purpose: showing it is up to the newer one.
    if (IsDestroyed() || load != backgroundLoads) co_return;
    try {
        // Thrown to the catch below, which logs it and goes on, so a missing template doesn't keep
        // the town hidden.
        if (!backgroundTemplate) throw std::runtime_error("the town has no background template");
        // Cloned below the town's own node, so the next Reset disposes of the picture with the
        // other children.
        auto& renderer = engine::Instantiate(*backgroundTemplate, &Owner());
        renderer.Owner().SetName(std::string(BACKGROUND_NAME));
        renderer.Owner().SetActive(true);
        // Placed ahead of the buttons, which share the same parent.
        renderer.Owner().SetAsFirstSibling();
        const auto asset = request->GetAsset();
        // Without a picture the renderer gets no sprite and no fit, but the town still appears.
        if (asset && asset->townBackground) {
            renderer.SetSprite(asset->townBackground);
            pictureFit.Attach(renderer, 1, Owner().GetComponent<BoundedCanvasViewer>());
        }
    } catch (const std::exception& error) {
        engine::Log::Error("{}: the town's picture could not be placed: {}", Owner().Path(), error.what());
    }
    loadingBackground = false;
    // Reached after an error too, since the catch doesn't return. The strategy runs after this, on
    // an active town.
    Owner().SetActive(true);
    RunCreateStrategy();
}

void Town::LateUpdate() {
    // The picture is fitted to the screen's shape: a window that changes shape fits it again.
    pictureFit.Refit(Owner().GetComponent<BoundedCanvasViewer>());
}

void Town::RunCreateStrategy() {
    const auto scene = TypedAsset();
    if (!scene || !scene->CreateStrategy) return;
    std::vector<TownButton*> buttons;
    // A reference may have lost its button since the build; such entries are left out, so the
    // strategy gets no null pointers.
    for (const auto& button : townButtons)
        if (button) buttons.push_back(button.Get());
    scene->CreateStrategy->TownCreate(Owner(), buttons);
}

void Town::SetupButtons() {
    if (!buttonTemplate) return;
    for (const auto& record : data->buttons) {
        auto& button = engine::Instantiate(*buttonTemplate, &Owner());
        // The clone is switched on explicitly, so the template itself may stay inactive in the
        // scene.
        button.Owner().SetActive(true);
        button.SetUp(record);
        townButtons.emplace_back(&button);
    }
    if (const auto controller = QuestController::Current())
        controller->questStorage().OnQuestPhaseChanged.Listen(this, &Town::UpdateTownButtons);
}

// The quest and the flag aren't used: a change in any quest resets every button that still exists.
void Town::UpdateTownButtons(const std::shared_ptr<Quest>&, bool) {
    for (const auto& button : townButtons)
        if (button) button->Reset();
}

}  // namespace corvel
