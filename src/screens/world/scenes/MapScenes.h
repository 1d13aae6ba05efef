#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/assets/GameScene.h"

namespace corvel::engine {
class Node;
}

namespace corvel {

class TownButton;
class TutorialAsset;
struct TownContentData;

/// A step that the town's owner adds once the town's background is in place: the guided tutorial greys
/// all buttons but one through it.
class ITownCreateStrategy {
public:
    virtual ~ITownCreateStrategy() = default;
    virtual void TownCreate(engine::Node& sceneRoot, const std::vector<TownButton*>& townButtons) = 0;
};

class NormalTownCreateStrategy final : public ITownCreateStrategy {
public:
    void TownCreate(engine::Node&, const std::vector<TownButton*>&) override {}
};

/// The world map's screen, the top of the Back chain.
class WorldScene final : public GameScene {
public:
    /// Hides the currency bar's Back button: there is nothing above the world.
    WorldScene();
    static void LoadWorld();
    /// Refused.
    void Back() override;
    /// Gives the currency bar all its buttons back, then leaves as any scene does.
    engine::Routine Dispose() override;
};

class ProvinceScene final : public GameScene {
public:
    explicit ProvinceScene(std::string provinceID)
        : GameScene("Province"), ProvinceID(std::move(provinceID)) {}
    static void Load(const std::string& provinceID);
    /// Back to the world.
    void Back() override;

    const std::string ProvinceID;
};

class TerritoryScene final : public GameScene {
public:
    explicit TerritoryScene(std::string territoryID)
        : GameScene("Territory"), TerritoryID(std::move(territoryID)) {}
    static void Load(const std::string& territoryID);
    /// Back to the territory's province.
    void Back() override;

    const std::string TerritoryID;
};

class TownScene final : public GameScene {
public:
    TownScene(std::string townID, std::shared_ptr<ITownCreateStrategy> createStrategy)
        : GameScene("Town"), TownID(std::move(townID)), CreateStrategy(std::move(createStrategy)) {}
    /// Loads the town whose record is in the current-town cache.
    static void Load(const std::string& townID);
    /// The guided tutorial's town: its record goes into the current-town cache, and the town is shown with
    /// the tutorial's strategy.
    static void LoadTutorial(const TownContentData& town, std::shared_ptr<const TutorialAsset> tutorialAsset);
    /// Back to the town's territory.
    void Back() override;

    const std::string TownID;
    const std::shared_ptr<ITownCreateStrategy> CreateStrategy;
};

/// Starts a change to the scene; ignored while another change runs.
void LoadGameScene(std::shared_ptr<GameScene> scene);

}  // namespace corvel
