/*
 * Builds a raid's battle scene from the two player records, loads its art and wires the battle
 * together. The constructor resolves the raid and its active calendar entry, or throws before any
 * scene change starts. The transition chain then runs LoadAssets ahead of the scene's own loading,
 * so RaidSceneController finds the art ready when it sets up. The scene object carries the data
 * across that change, and the controller takes over the art collection and cleans it up when
 * destroyed.
 */
#include "screens/raid/RaidBattleScene.h"

#include <stdexcept>
#include <typeinfo>

#include "battle/raid/RaidAbility.h"
#include "battle/raid/RaidBattleController.h"
#include "battle_view/assets/RaidAssetCollection.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "foundation/util/Format.h"
#include "screens/raid/RaidUI.h"
#include "ui/UIManager.h"
#include "ui/assets/SceneTransitionHandler.h"
#include "ui/audio/AudioPlayers.h"

namespace corvel {

namespace {

// The order of nesting matters: the loading screen is outermost and so covers the art load, which
// in turn runs before the scene handler inside it.
std::shared_ptr<IUIAssetStateTransitionHandler> MakeRaidHandlerChain() {
    return std::make_shared<LoadingScreenTransitionHandlerWrapper>(
        std::make_shared<RaidBattleTransitionHandlerWrapper>(
            std::make_shared<SceneTransitionHandler>(std::string(RaidBattleScene::SCENE_NAME))));
}

// The exception text is the parameter's name. The returned reference lives only as long as the
// caller's pointer.
template <class T>
const T& Require(const std::shared_ptr<const T>& record, const char* name) {
    if (!record) throw std::invalid_argument(name);
    return *record;
}

std::shared_ptr<RaidContentData> RequireRaid(const std::string& raidContentID) {
    auto raid = Codex::RaidBook().Lookup(raidContentID);
    if (!raid)
        throw std::runtime_error(
            FormatComposite("raidContentData not found for raidContentID \"{0}\"", raidContentID));
    return raid;
}

std::shared_ptr<const RaidCalendarEntry> RequireActiveEntry(const std::string& raidContentID) {
    auto entry = RaidCalendarPage::GetActiveRaidByRaidID(raidContentID);
    if (!entry)
        throw std::runtime_error(
            FormatComposite("no active raid found for raidContentID \"{0}\"", raidContentID));
    return std::make_shared<const RaidCalendarEntry>(std::move(*entry));
}

}  // namespace

RaidBattleScene::RaidBattleScene(std::shared_ptr<const RaidPlayerData> raidPlayerData,
                                 std::shared_ptr<const FirstTimeRaidPlayerData> firstTimeRaidPlayerData)
    : GameScene(std::string(SCENE_NAME), MakeRaidHandlerChain()) {
    const auto& player = Require(raidPlayerData, "raidPlayerData");
    const auto& firstTime = Require(firstTimeRaidPlayerData, "firstTimeRaidPlayerData");
    raidContentData = RequireRaid(player.raidContentID);
    // The book is asked before the calendar, so an unknown raid is reported as not found rather
    // than as inactive.
    raidCalendarEntry = RequireActiveEntry(player.raidContentID);
    raidPlayer = std::make_shared<corvel::RaidPlayer>(player, firstTime);
}

RaidBattleScene::~RaidBattleScene() = default;

void RaidBattleScene::Load(std::shared_ptr<const RaidPlayerData> raidPlayerData,
                           std::shared_ptr<const FirstTimeRaidPlayerData> firstTimeRaidPlayerData) {
    // Built before the manager is asked for, so the constructor's checks run and may throw even
    // when there is no manager.
    auto scene =
        std::make_shared<RaidBattleScene>(std::move(raidPlayerData), std::move(firstTimeRaidPlayerData));
    if (auto* manager = UIManager::Instance()) manager->LoadGameScene(std::move(scene));
}

engine::Routine RaidBattleScene::LoadAssets() {
    // Stored before the wait, so AssetCollection() can return a collection that is still loading.
    assetCollection = std::make_shared<RaidAssetCollection>();
    co_yield assetCollection->LoadAssets(raidContentData->abilityIconAssetID, raidContentData->assetID);
}

void RaidBattleScene::PlayMusic() {
    MusicAudioPlayer::BattleMusic().LoadAndPlay();
}

engine::Routine RaidBattleTransitionHandlerWrapper::Load(std::shared_ptr<AbstractUIAsset> asset,
                                                         IUIStack* stack) {
    // A plain reference into the asset: the coroutine's own parameter keeps the scene alive during
    // the art load, which is why it is moved away only in the last step.
    auto& scene = dynamic_cast<RaidBattleScene&>(*asset);
    // Must end before the inner load, because the root in the loaded scene reads the collection in
    // its setup.
    co_yield scene.LoadAssets();
    co_yield innerTransitioner->Load(std::move(asset), stack);
}

engine::Routine RaidBattleTransitionHandlerWrapper::TurnOn(std::shared_ptr<AbstractUIAsset> asset,
                                                           IUIStack* stack) {
    // The raid adds no step here, so the inner routine is handed back as it is, as in the two
    // methods below.
    return innerTransitioner->TurnOn(std::move(asset), stack);
}

engine::Routine RaidBattleTransitionHandlerWrapper::TurnOff(std::shared_ptr<AbstractUIAsset> asset,
                                                            IUIStack* stack) {
    return innerTransitioner->TurnOff(std::move(asset), stack);
}

engine::Routine RaidBattleTransitionHandlerWrapper::Unload(std::shared_ptr<AbstractUIAsset> asset,
                                                           IUIStack* stack) {
    return innerTransitioner->Unload(std::move(asset), stack);
}

void RaidSceneController::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    // OnSetup uses these four references without testing them, so the scene has to supply each one
    // under its name.
    fields("controller", controller);
    fields("raidAssetCollectionController", raidAssetCollectionController);
    fields("raidUICanvas", raidUICanvas);
    fields("abilityButtons", abilityButtons);
}

void RaidSceneController::OnSetup() {
    const auto scene = TypedAsset();
    if (!scene || !scene->RaidContentData() || !scene->RaidPlayer() || !scene->RaidCalendarEntry())
        throw std::logic_error(
            "Raid Content, Raid Player or Raid Calendar Entry are missing. The rest of setup is broken.");
    const auto& raid = scene->RaidContentData();
    raidUICanvas->Setup(*raid);
    // Taken before LoadLevel, which reads the backdrop from this member.
    assetCollection = scene->AssetCollection();
    raidAssetCollectionController->Setup(assetCollection);
    LoadLevel();

    // The abilities hold a bare pointer to this source, so it is made before them and kept as a
    // member to outlive this method.
    abilitySource = std::make_unique<RaidAbilitySource>();
    std::vector<std::shared_ptr<RaidAbility>> abilities;
    for (const auto& ability : raid->abilities) {
        abilities.push_back(
            std::make_shared<RaidAbility>(abilitySource.get(), std::make_shared<RaidAbilityData>(ability)));
    }
    controller->Setup(raid, scene->RaidCalendarEntry()->startTime, scene->RaidPlayer(), std::move(abilities));
    // The hand is read only after the controller has been given the abilities.
    abilityButtons->Setup(controller->Hand());
}

void RaidSceneController::LoadLevel() {
    // Without a collection or a backdrop the raid goes on with no background.
    const auto background = assetCollection ? assetCollection->Background() : nullptr;
    if (background) engine::Instantiate(*background, &Owner(), false);
}

void RaidSceneController::OnDestroy() {
    // The member is emptied before the cleanup, so a repeated call finds null and does not clean
    // up twice.
    if (const auto collection = std::exchange(assetCollection, nullptr)) collection->Cleanup();
}

}  // namespace corvel
