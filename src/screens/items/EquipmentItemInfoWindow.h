#pragma once

#include <array>
#include <memory>
#include <string>

#include "assets/content/SpriteAsset.h"
#include "data/battle/Stats.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class EquipmentItem;

/// A piece of equipment's name, power level and base stats; also the selection window's details panel.
class EquipmentDetails final : public engine::Component {
public:
    static constexpr std::array<StatType, 14> STATS_IN_ORDER = {
        StatType::Health,         StatType::PhysicalAttack,  StatType::PhysicalDefense,
        StatType::MagicAttack,    StatType::MagicDefense,    StatType::Luck,
        StatType::PhysicalPierce, StatType::MagicPierce,     StatType::CritChance,
        StatType::CritDamage,     StatType::CritMitigation,  StatType::GlanceChance,
        StatType::GlanceDamage,   StatType::GlanceMitigation};

    void Describe(engine::Fields& fields) override;

    /// Fills the panel, or hides it without an item.
    void Setup(std::shared_ptr<const corvel::EquipmentItem> equipmentItem);
    /// One line per stat, "NAME: " and the value right-aligned in four.
    std::string FormatStats(const BaseStatData& stats) const;
    /// The stat's shown name, or its enumerator's name when the stat table lacks it.
    std::string StatName(StatType stat) const;

protected:
    void Awake() override;

private:
    void ShowStats(const std::string& lines);

    engine::Ref<StatInfoAsset> statInfo;
    engine::Widget<engine::Image> icon{this, "Icon"};
    engine::Widget<engine::Text> nameText{this, "Name"};
    engine::Widget<engine::Text> powerLvlText{this, "PowerLevel"};
    engine::Widget<engine::Text> statsText{this, "Stats"};
    engine::Widget<engine::Text> setBonusText{this, "SetBonus"};
    /// Where a wide panel lays the stats in two columns: the second half of the lines.
    engine::Widget<engine::Text> moreStatsText{this, "MoreStats", engine::OPTIONAL};
};

class EquipmentItemInfoWindowAsset final : public WindowUIAsset<EquipmentItemInfoWindowAsset> {
public:
    static constexpr const char* SCENE = "EquipmentItemInfo";

    explicit EquipmentItemInfoWindowAsset(std::shared_ptr<const corvel::EquipmentItem> item)
        : EquipmentItem(std::move(item)) {}
    static std::shared_ptr<EquipmentItemInfoWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const corvel::EquipmentItem> item) {
        return Show(std::move(item));
    }

    std::shared_ptr<const corvel::EquipmentItem> EquipmentItem;
};

class EquipmentItemInfoWindow final : public UIAssetRoot<EquipmentItemInfoWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<EquipmentDetails> equipmentDetails{this, "Details"};
};

}  // namespace corvel
