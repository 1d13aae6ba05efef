#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemDisplay.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class RewardTile;
class StandardCorvelButtonSpawnerBehaviour;

/// Congratulates the player on the levels the hero has just gained and shows what each brought.
class LevelUpWindow final : public WindowUIAsset<LevelUpWindow> {
public:
    static constexpr const char* SCENE = "LevelUp";

    explicit LevelUpWindow(std::int32_t levelsGained) : LevelsGained(levelsGained) {}
    static std::shared_ptr<LevelUpWindow> CreateAndShowInScene(std::int32_t levelsGained) {
        return Show(levelsGained);
    }

    const std::int32_t LevelsGained;
};

/// The level-up window's content: the new level and power level, and one tile for each thing the levels
/// give (stamina and honor refilled by their growth, stat points, premium currency). It only shows them;
/// the server grants them.
class LevelUpWindowRoot final : public UIAssetRoot<LevelUpWindow> {
public:
    static constexpr std::int64_t SP_PER_LEVEL = 4;
    static constexpr std::int64_t PC_PER_LEVEL = 2;
    /// The most levels of one gain that are reported to analytics, one event each: the highest of them.
    static constexpr std::int32_t MAX_LEVELS_REPORTED = 100;

    /// An item display whose members are set by hand.
    class ManualItemDisplay final : public IItemDisplay {
    public:
        ManualItemDisplay() = default;
        ManualItemDisplay(std::int64_t quantity, std::string name, std::string bundleID, std::string assetID)
            : quantity(quantity),
              name(std::move(name)),
              bundleID(std::move(bundleID)),
              assetID(std::move(assetID)) {}
        explicit ManualItemDisplay(const IItemDisplay& other)
            : ManualItemDisplay(other.Quantity(), other.Name(), other.BundleID(), other.AssetID()) {}

        std::int64_t Quantity() const override { return quantity; }
        std::string Name() const override { return name; }
        std::string BundleID() const override { return bundleID; }
        std::string AssetID() const override { return assetID; }
        void SetQuantity(std::int64_t value) { quantity = value; }
        void SetName(std::string value) { name = std::move(value); }
        void SetBundleID(std::string value) { bundleID = std::move(value); }
        void SetAssetID(std::string value) { assetID = std::move(value); }

    private:
        std::int64_t quantity = 0;
        std::string name, bundleID, assetID;
    };

    /// Stamina and honor refilled by their growth per level (a resource the codex lacks is left out),
    /// then stat points and premium currency, in that order.
    static std::vector<std::shared_ptr<const IItemDisplay>> GetRewards(std::int32_t levelsGained);

    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    static std::string Formatted(engine::Text& text, std::optional<std::string>& format, std::int64_t value);
    static void TrackLevelsGained(std::int32_t levelsGained, std::int32_t level);

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> continueButton{this, "Continue"};
    engine::Widget<engine::Text> playerLvlText{this, "Level"};
    engine::Widget<engine::Text> powerLvlText{this, "PowerLevel"};
    engine::Widget<RewardTile> rewardTemplate{this, "Rewards/RewardTemplate"};
    engine::Widget<engine::RowList> rewardGroup{this, "Rewards"};
    /// The texts as placed, each with its {0}; kept so that a second set-up formats them again.
    std::optional<std::string> playerLvlFormat, powerLvlFormat;
};

}  // namespace corvel
