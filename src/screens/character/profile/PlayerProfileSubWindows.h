#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class ProfileStat;

/// Every stat of the hero with its gear's bonus, as they stand when the window opens.
class PlayerProfileAllStatsUIAsset final : public WindowUIAsset<PlayerProfileAllStatsUIAsset> {
public:
    static constexpr const char* SCENE = "PlayerProfileAllStats";
    static std::shared_ptr<PlayerProfileAllStatsUIAsset> CreateAndShowInScene() { return Show(); }
};

class PlayerProfileAllStats final : public UIAssetRoot<PlayerProfileAllStatsUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    std::vector<engine::Ref<ProfileStat>> stats;
};

/// The hero's achievements: what the scene shows.
class PlayerProfileAchievmentsUIAsset final : public WindowUIAsset<PlayerProfileAchievmentsUIAsset> {
public:
    static constexpr const char* SCENE = "Achievements";
    static std::shared_ptr<PlayerProfileAchievmentsUIAsset> CreateAndShowInScene() { return Show(); }
};

class PlayerProfileAchievements final : public UIAssetRoot<PlayerProfileAchievmentsUIAsset> {
protected:
    void OnSetup() override {}
};

/// The bonuses that the hero can earn: what the scene shows.
class PlayerProfileBonusesUIAsset final : public WindowUIAsset<PlayerProfileBonusesUIAsset> {
public:
    static constexpr const char* SCENE = "PlayerProfileBonuses";
    static std::shared_ptr<PlayerProfileBonusesUIAsset> CreateAndShowInScene() { return Show(); }
};

class PlayerProfileBonuses final : public UIAssetRoot<PlayerProfileBonusesUIAsset> {
protected:
    void OnSetup() override {}
};

}  // namespace corvel
