#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/rules/RaidCalendar.h"
#include "data/world/RaidRecords.h"
#include "engine/core/Ref.h"
#include "ui/assets/GameScene.h"
#include "ui/assets/IUIAssetStateTransitionHandler.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class AbilityButtonGroup;
class RaidAbility;
class RaidAbilitySource;
class RaidAssetCollection;
class RaidAssetCollectionController;
class RaidBattleController;
class RaidPlayer;
class RaidUI;

/// The screen of a raid: the player strikes the raid's boss with the raid's attacks, which the server
/// resolves. It is entered with the two records of the server's entry answer, behind the loading screen,
/// with the raid's art loaded first.
class RaidBattleScene final : public GameScene {
public:
    static constexpr std::string_view SCENE_NAME = "RaidBattle";

    /// Throws std::invalid_argument for a missing record, for records of another player or raid, and
    /// std::runtime_error for a raid that the book lacks or whose occurrence does not run now.
    RaidBattleScene(std::shared_ptr<const RaidPlayerData> raidPlayerData,
                    std::shared_ptr<const FirstTimeRaidPlayerData> firstTimeRaidPlayerData);
    ~RaidBattleScene() override;

    /// Makes the scene and changes to it; while another scene change runs, nothing happens. The errors of
    /// the constructor reach the caller, and the present scene stays.
    static void Load(std::shared_ptr<const RaidPlayerData> raidPlayerData,
                     std::shared_ptr<const FirstTimeRaidPlayerData> firstTimeRaidPlayerData);

    /// Makes the scene's art collection and loads the raid's art; ends when both loads have ended.
    engine::Routine LoadAssets();
    /// The raid is left only by its Exit.
    void Back() override {}
    void PlayMusic() override;

    /// None until the loading step has made it.
    const std::shared_ptr<RaidAssetCollection>& AssetCollection() const { return assetCollection; }
    const std::shared_ptr<corvel::RaidContentData>& RaidContentData() const { return raidContentData; }
    const std::shared_ptr<const corvel::RaidCalendarEntry>& RaidCalendarEntry() const {
        return raidCalendarEntry;
    }
    const std::shared_ptr<corvel::RaidPlayer>& RaidPlayer() const { return raidPlayer; }

private:
    std::shared_ptr<RaidAssetCollection> assetCollection;
    std::shared_ptr<corvel::RaidContentData> raidContentData;
    std::shared_ptr<const corvel::RaidCalendarEntry> raidCalendarEntry;
    std::shared_ptr<corvel::RaidPlayer> raidPlayer;
};

/// Puts the raid's art in front of the scene's own loading.
class RaidBattleTransitionHandlerWrapper final
    : public IUIAssetStateTransitionHandler,
      public std::enable_shared_from_this<RaidBattleTransitionHandlerWrapper> {
public:
    explicit RaidBattleTransitionHandlerWrapper(
        std::shared_ptr<IUIAssetStateTransitionHandler> innerTransitioner)
        : innerTransitioner(std::move(innerTransitioner)) {}

    std::string Name() const override {
        return innerTransitioner->Name() + " loaded with extra raid battle loading logic";
    }
    /// Throws std::bad_cast for an asset that is not a raid scene.
    engine::Routine Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOn(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOff(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;

private:
    std::shared_ptr<IUIAssetStateTransitionHandler> innerTransitioner;
};

/// The root of "RaidBattle": it sets the heads-up display, the art, the backdrop and the raid's attacks up
/// from the scene, and releases the raid's art when the scene goes.
class RaidSceneController final : public UIAssetRoot<RaidBattleScene> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;
    void OnDestroy() override;

private:
    void LoadLevel();

    engine::Ref<RaidBattleController> controller;
    engine::Ref<RaidAssetCollectionController> raidAssetCollectionController;
    engine::Ref<RaidUI> raidUICanvas;
    engine::Ref<AbilityButtonGroup> abilityButtons;
    std::shared_ptr<RaidAssetCollection> assetCollection;
    std::unique_ptr<RaidAbilitySource> abilitySource;
};

}  // namespace corvel
