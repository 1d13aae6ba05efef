/*
 * Moves the player between the world, province, territory and town screens. The static loaders
 * build a scene and hand it to LoadGameScene, which passes it to the UI manager. Back climbs one
 * level: a town or territory looks up its own record by ID to find its parent, a province opens
 * the world, and the world refuses.
 */
#include "screens/world/scenes/MapScenes.h"

#include "data/caches/ContentCaches.h"
#include "data/codex/Codex.h"
#include "data/world/MapRecords.h"
#include "engine/core/Log.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/tutorial/TutorialTownCreateStrategy.h"
#include "ui/UIManager.h"
#include "world/maps/MapUtil.h"

namespace corvel {

// Without a UI manager the scene is dropped and nothing changes.
void LoadGameScene(std::shared_ptr<GameScene> scene) {
    if (auto* manager = UIManager::Instance()) manager->LoadGameScene(std::move(scene));
}

// Takes effect when the scene is built, before LoadWorld hands it over; Dispose undoes it.
WorldScene::WorldScene() : GameScene("World") {
    if (CurrencyBar::InstanceExists()) CurrencyBar::Instance()->EnableBack(false);
}

engine::Routine WorldScene::Dispose() {
    if (CurrencyBar::InstanceExists()) CurrencyBar::Instance()->EnableButtons(true);
    return GameScene::Dispose();
}

void WorldScene::LoadWorld() {
    LoadGameScene(std::make_shared<WorldScene>());
}

void WorldScene::Back() {
    engine::Log::Error("Back is not implemented on the world map");
}

void ProvinceScene::Load(const std::string& provinceID) {
    LoadGameScene(std::make_shared<ProvinceScene>(provinceID));
}

void ProvinceScene::Back() {
    WorldUtil::OpenWorld();
}

void TerritoryScene::Load(const std::string& territoryID) {
    LoadGameScene(std::make_shared<TerritoryScene>(territoryID));
}

// An ID that the book does not know leaves the player where they are.
void TerritoryScene::Back() {
    if (const auto territory = Codex::TerritoryBook().Lookup(TerritoryID))
        ProvinceUtil::OpenProvince(territory->provinceID);
}

void TownScene::Load(const std::string& townID) {
    LoadGameScene(std::make_shared<TownScene>(townID, std::make_shared<NormalTownCreateStrategy>()));
}

void TownScene::LoadTutorial(const TownContentData& town,
                             std::shared_ptr<const TutorialAsset> tutorialAsset) {
    // Stored before the load, because the town screen shows the record held in this cache.
    ContentCaches::Instance().TownCache.StoreData(std::make_shared<TownContentData>(town));
    LoadGameScene(std::make_shared<TownScene>(
        town.townID, std::make_shared<TutorialTownCreateStrategy>(std::move(tutorialAsset))));
}

void TownScene::Back() {
    if (const auto town = Codex::TownBook().Lookup(TownID)) TerritoryUtil::OpenTerritory(town->territoryID);
}

}  // namespace corvel
