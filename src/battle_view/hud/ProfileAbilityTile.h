#pragma once

#include <memory>
#include <string>

#include "battle/fighters/IFighter.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Button;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class Ability;
class ShapeIcon;
struct AbilityContentData;

/// One ability outside battle, as it would work for a given fighter: its name, its description with
/// that fighter's numbers, its board shape and one icon per effect. A press opens its description.
class ProfileAbilityTile final : public engine::Component {
public:
    /// The owner of a tile's ability: no fighter, but the stats of the one the tile describes.
    class MockAbilitySource final : public IAbilitySource, public IFighterStats {
    public:
        explicit MockAbilitySource(std::shared_ptr<IFighterStats> fighterStats)
            : fighterStats(std::move(fighterStats)) {}
        bool IsAlive() const override { return false; }
        std::string GetAbilitySourceID() const override { return {}; }
        std::int32_t GetTotalStat(StatType stat) const override;
        float GetAttackerDamageMod(EffectType effect) override;
        float GetDefenderDamageMod(EffectType effect) override;

    private:
        std::shared_ptr<IFighterStats> fighterStats;
    };

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void SetAbilityData(std::shared_ptr<IFighterStats> source, std::shared_ptr<AbilityContentData> data);
    corvel::Ability* Ability() const { return ability.get(); }

protected:
    void Awake() override;

private:
    void OnPressed();

    engine::Ref<engine::Button> button;
    engine::Ref<ShapeIcon> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::RowList> effectIconRows;
    std::shared_ptr<MockAbilitySource> source;
    std::shared_ptr<corvel::Ability> ability;
};

}  // namespace corvel
