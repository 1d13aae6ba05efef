#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AbstractFighter;
class Ability;
class Buff;
class BuffGroup;
class FighterController;
struct FighterTemplateData;

/// One number beside an enemy's figure: the turns left before one of its abilities is ready again.
class CoolDownCounter final : public engine::Component {
public:
    engine::Event<> OnCleanup;

    CoolDownCounter() {
        OnCleanup.Add([] {});
    }
    void Describe(engine::Fields& fields) override;

    void Setup(corvel::Ability* ability);
    void UpdateCounter();
    engine::Text* Number() const { return number.Get(); }

private:
    void OnCooldownChanged(corvel::Ability* changed);

    /// What the counter follows now; OnCleanup renews it.
    engine::Lifetime following;
    std::weak_ptr<corvel::Ability> ability;
    engine::Ref<engine::Text> number;
    /// Fades a ready ability's counter (0 turns) to readyAlpha, so that those still waiting stand out.
    engine::Ref<engine::CanvasGroup> readyGroup;
    float readyAlpha = 1;
};

/// The cooldown counters of an enemy, one per ability in the order of its abilities.
class CoolDownCountersPanel final : public engine::Component {
public:
    engine::Event<> OnCleanup;

    CoolDownCountersPanel() {
        OnCleanup.Add([] {});
    }
    void Describe(engine::Fields& fields) override;

    void Setup(corvel::FighterController& fighterController);
    /// Placeholder counters for a fighter template outside battle.
    void PreviewSetup(const FighterTemplateData* data);
    void UpdateAllCounters();
    void OnAbilityCooldownChanged(corvel::Ability* ability);

    std::vector<CoolDownCounter*> Counters() const;

private:
    void OnFighterControllerSetupComplete();

    /// What the panel follows now; OnCleanup renews it.
    engine::Lifetime following;
    std::unordered_map<const corvel::Ability*, engine::Ref<CoolDownCounter>> coolDownCounters;
    std::vector<engine::Ref<CoolDownCounter>> ordered;
    engine::Ref<CoolDownCounter> coolDownCounterTemplate;
    engine::Ref<corvel::FighterController> fighterController;
};

/// One buff icon: the icon of the buff it stands for.
class BuffIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    const std::shared_ptr<corvel::Buff>& Buff() const { return buff; }
    void SetBuff(std::shared_ptr<corvel::Buff> value);

private:
    void OnIconSheetsLoaded();
    void ShowIcon();

    engine::Ref<engine::Image> image;
    std::shared_ptr<corvel::Buff> buff;
    bool waitingForSheets = false;
};

/// One icon per kind of buff that a fighter carries; each stands for the newest active buff of its kind.
class BuffIconsPanel final : public engine::Component {
public:
    engine::Event<> OnCleanup;

    BuffIconsPanel() {
        OnCleanup.Add([] {});
    }
    void Describe(engine::Fields& fields) override;

    void Setup(AbstractFighter& fighter, bool includeFormationBuffs);
    /// Placeholder icons for previews.
    void PreviewSetup(int buffCount);
    void OnBuffAdded(const std::shared_ptr<corvel::Buff>& buff);
    void OnBuffRemoved(const std::shared_ptr<corvel::Buff>& buff);

    std::vector<BuffIcon*> Icons() const;

private:
    BuffIcon& Spawn(const std::shared_ptr<corvel::Buff>& buff);
    /// The newest buff of the type still active in the followed groups, other than the one going.
    std::shared_ptr<corvel::Buff> Successor(const corvel::Buff& leaving) const;

    /// What the panel follows now; OnCleanup renews it.
    engine::Lifetime following;
    std::vector<engine::Ref<BuffIcon>> buffIcons;
    engine::Ref<BuffIcon> buffIconTemplate;
    std::weak_ptr<AbstractFighter> fighter;
    bool formationIncluded = false;
};

}  // namespace corvel
