#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Canvas;
}

namespace corvel {

class BuffIconsPanel;
class CoolDownCountersPanel;
class FighterController;
class FighterHealthBar;
class FloatingMessageController;
struct FighterTemplateData;

/// The plate above an enemy's figure: its health bar, cooldown counters, buff icons and rising damage
/// numbers. It binds itself to the fighter view it hangs under and hides once the enemy's health is gone.
/// Where a narrow screen pulls the battle camera back, the plate grows by as much as the distance shrinks
/// it, so that its numbers are drawn as large as on the screen the board is drawn for.
class NamePlate final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void OnFighterControllerSetup();
    /// A full bar, the template's cooldowns and three sample buffs, for previews outside battle.
    void PreviewSetup(const FighterTemplateData* data);
    void SortingOrder(int order);

    FighterHealthBar* HealthBar() const { return healthBar.Get(); }
    bool Shown() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Canvas* PlateCanvas();
    void KeepSizeWhereTheCameraPullsBack();

    engine::Ref<FighterController> fighterController;
    engine::Ref<FighterHealthBar> healthBar;
    engine::Ref<CoolDownCountersPanel> coolDownCountersPanel;
    engine::Ref<BuffIconsPanel> buffIconsPanel;
    engine::Ref<FloatingMessageController> floatingMessageController;
    engine::Ref<engine::Canvas> fighterStatCanvas;
    /// The plate's own scale, from its template.
    glm::vec3 drawnScale{1};
};

}  // namespace corvel
