/*
 * Runs the window shown after a won battle and the moving light behind its banner. The battle
 * scene opens it through the callback set in RegisterBattleScreenTypes, and OnSetup then fills it
 * from the asset's rewards and loot. The continue button, the close buttons and the asset's
 * OnLeave event all end in OnGoToInstance, which closes the window, reopens the instance and calls
 * Cleanup. The left flag lets that happen once.
 */
#include "screens/battle/BattleVictoryWindow.h"

#include "battle/core/Battle.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "screens/items/RewardTile.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void BattleVictoryWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Continue", [this] { OnGoToInstance(); });
}

void BattleVictoryWindow::Awake() {
    // Every way out of the window leads back to the instance, the corner's close button too.
    for (auto* close : Owner().GetComponentsInChildren<CloseButton>()) {
        // Holds a Ref and not a bare this: a press after the window is gone finds null and does
        // nothing.
        close->SetCloseBehaviourOverride([self = engine::Ref<BattleVictoryWindow>(this)] {
            if (auto* window = self.Get()) window->OnGoToInstance();
        });
        closeButtons.emplace_back(close);
    }
    // Hidden until OnSetup knows whether there are rewards to show.
    rewardGroup->SetActive(false);
}

void BattleVictoryWindow::OnSetup() {
    // The spoils stand over the battle that won them, dimmed, rather than over the black of its end.
    auto& app = engine::Application::Current();
    if (auto* hud = app.FindObjectOfType<BattleUICanvas>())
        engine::Scheduler::Of(app).Start(*this, hud->DimUnderWindow());
    const auto window = TypedAsset();
    if (window) Listen(window->OnLeave, &BattleVictoryWindow::OnGoToInstance);
    // Each tile gets its own copy of the item, so it does not lean on the asset's list.
    const auto fill = [](RewardTile& tile, const ItemQtyRef& item) {
        tile.SetUpFromItemDisplay(std::make_shared<ItemQtyRef>(item));
    };
    rewardGroup->SetActive(!window->Rewards().empty());
    if (!window->Rewards().empty()) rewardTiles->Show<RewardTile>(window->Rewards(), fill);
    lootGroup->SetActive(!window->Loot().empty());
    if (!window->Loot().empty()) lootTiles->Show<RewardTile>(window->Loot(), fill);
}

void BattleVictoryWindow::OnGoToInstance() {
    const auto window = TypedAsset();
    // After a first exit left is true, so a further press returns here and the instance is not
    // reopened twice.
    if (!window || left) return;
    window->Close();
    if (const auto& battle = window->Battle()) BattleScene::ReopenInstance(*battle);
    Cleanup();
}

void BattleVictoryWindow::Cleanup() {
    // Drops the overrides set in Awake; a button that no longer exists gives null and is skipped.
    for (const auto& close : closeButtons)
        if (auto* button = close.Get()) button->SetCloseBehaviourOverride(nullptr);
    closeButtons.clear();
    // The continue button's action goes with it: a second press leads nowhere.
    left = true;
}

void VictoryLightingEffect::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void VictoryLightingEffect::Update() {
    // The app's running time, so that the light stands where it would whenever the window opened.
    const auto offset = static_cast<float>(engine::Application::Current().Time().realTime / 15.0);
    // The offset grows by 1 every 15 seconds: at 30 seconds layerA stands at 2 and layerB at -2.
    // Only y is replaced, so the rest of each layer's rectangle stays as it was.
    for (const auto& [layer, sign] : {std::pair{layerA.Get(), 1.f}, std::pair{layerB.Get(), -1.f}}) {
        if (!layer) continue;
        glm::vec4 rect = layer->UvRect();
        rect.y = sign * offset;
        layer->SetUvRect(rect);
    }
}

void RegisterBattleScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<BattleVictoryWindow>(app);
    types.Register<VictoryLightingEffect>();
    BattleScene::SetVictoryWindow([](const std::shared_ptr<Battle>& battle,
                                     const std::vector<ItemQtyRef>& loot,
                                     const std::vector<ItemQtyRef>& rewards) {
        BattleVictoryWindowAsset::CreateAndShowInScene(battle, loot, rewards);
    });
}

}  // namespace corvel
