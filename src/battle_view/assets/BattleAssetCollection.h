#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/archives/AssetCollection.h"
#include "engine/async/Task.h"
#include "foundation/scene/Controller.h"

namespace corvel::engine {
class Node;
}

namespace corvel {

class AllyAsset;

/// Finds an ally's portrait art by its asset id.
class IAllyAssetCollection {
public:
    virtual ~IAllyAssetCollection() = default;
    virtual std::shared_ptr<AllyAsset> GetAlly(const std::string& assetID) const = 0;
};

/// Finds the figure template of an enemy by its visual id.
class IMonsterAssetCollection {
public:
    virtual ~IMonsterAssetCollection() = default;
    virtual std::shared_ptr<engine::Node> GetMonster(const std::string& name) const = 0;
};

/// Finds an ability's effect template by its asset id.
class IParticleEffectAssetCollection {
public:
    virtual ~IParticleEffectAssetCollection() = default;
    virtual std::shared_ptr<engine::Node> GetParticleEffect(const std::string& assetID) const = 0;
};

/// The art that one battle needs, loaded behind the loading screen before the battle is shown and released
/// with the battle scene: the allies' portraits, a figure per kind of enemy, the ability effects and the
/// backdrop. An enemy whose archive lacks its figure stands in as the shared dummy monster.
class BattleAssetCollection final : public AssetCollection,
                                    public IAllyAssetCollection,
                                    public IMonsterAssetCollection,
                                    public IParticleEffectAssetCollection {
public:
    static constexpr std::string_view DUMMY_MONSTER_ID = "dummy";

    /// Loads everything at once and finishes when every load has finished, each with its asset or without.
    engine::Task<> LoadAssets(std::vector<std::string> allyAssetIDs,
                              std::vector<std::string> monstersVisualIDs,
                              std::vector<std::string> particleEffectAssetIDs, std::string dungeonAssetID);

    void Cleanup() override;
    std::shared_ptr<AllyAsset> GetAlly(const std::string& name) const override;
    std::shared_ptr<engine::Node> GetMonster(const std::string& name) const override;
    std::shared_ptr<engine::Node> GetParticleEffect(const std::string& name) const override;
    /// The battle's backdrop template, or none: the scene then keeps its own.
    const std::shared_ptr<engine::Node>& Background() const { return background; }

    engine::Task<> LoadAllyHeadshotAssets(std::string allyAssetID);
    engine::Task<bool> LoadMonsterAsset(std::string monsterVisualID);
    engine::Task<std::shared_ptr<engine::Node>> LoadMonsterFromMonsterBundle(std::string monsterAssetID);
    engine::Task<std::shared_ptr<engine::Node>> LoadDummyMonsterFromMonsterBundle();
    engine::Task<> LoadParticleEffectAsset(std::string particleEffectAssetID);
    engine::Task<> LoadDungeonAsset(std::string dungeonAssetID);

private:
    void Clear();

    std::shared_ptr<engine::Node> background;
    std::map<std::string, std::shared_ptr<AllyAsset>, std::less<>> allies;
    std::map<std::string, std::shared_ptr<engine::Node>, std::less<>> monsters;
    /// The paper dolls dressed for avatar presets: hidden scene nodes that this collection owns.
    std::vector<std::shared_ptr<engine::Node>> monsterAvatarTemplates;
    std::shared_ptr<engine::Node> dummyMonster;
    std::map<std::string, std::shared_ptr<engine::Node>, std::less<>> particleEffects;
};

/// Hands the battle's enemy figures to the fighter views.
class MonsterAssetCollectionController final : public Controller<IMonsterAssetCollection> {
public:
    std::shared_ptr<engine::Node> GetMonster(const std::string& name) const {
        return Model() ? Model()->GetMonster(name) : nullptr;
    }
};

/// Hands the allies' portrait art to the battle HUD.
class AllyAssetCollectionController final : public Controller<IAllyAssetCollection> {
public:
    std::shared_ptr<AllyAsset> GetAlly(const std::string& assetID) const {
        return Model() ? Model()->GetAlly(assetID) : nullptr;
    }
};

}  // namespace corvel
