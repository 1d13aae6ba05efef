#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/items/AllyProgression.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class GridLayoutGroup;
class RectTransform;
class RowList;
}  // namespace corvel::engine

namespace corvel {

class AllyItem;
class ProfileStat;

/// A grid of two columns and three rows that previews what a rank-up adds to an ally's stats.
class APEStatsTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// One row per stat effect, in order, each showing the increase as a bonus.
    void Setup(const std::vector<std::shared_ptr<AllyProgressionEffects::Stat>>& statIncreases,
               const AllyItem& allyItem);
    /// The fraction of the current-level value, multiplied in single precision and rounded half to even.
    static std::int32_t StatIncrease(float fraction, std::int32_t currentLevelValue);

protected:
    void Awake() override;

private:
    void SizeCells();

    engine::Ref<ProfileStat> statPrefab;
    engine::Ref<engine::RectTransform> listParent;
    engine::Ref<engine::GridLayoutGroup> gridLayout;
    /// The rows under listParent, copies of statPrefab.
    engine::Ref<engine::RowList> rows;
};

}  // namespace corvel
