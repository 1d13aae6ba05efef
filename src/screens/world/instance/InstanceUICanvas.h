#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Button;
class CanvasGroup;
class Image;
class Selectable;
}  // namespace corvel::engine

namespace corvel {

class IInstanceController;
class InstanceAlly;

/// One ally of the party: the portrait, greyed with a skull while the ally is down, and a health bar.
/// A tap reports the ally.
class InstanceAllyDisplay final : public engine::Component {
public:
    static constexpr engine::Color DOWN_TINT{0.5f, 0.5f, 0.5f, 1};
    /// How much of a panel that takes no taps shows.
    static constexpr float OFF_ALPHA = 0.45f;

    InstanceAllyDisplay();
    void Describe(engine::Fields& fields) override;

    void SetAlly(std::shared_ptr<const InstanceAlly> ally);
    const std::shared_ptr<const InstanceAlly>& Ally() const { return ally; }

    bool IsOn() const;
    void SetIsOn(bool value);
    bool Interactable() const;
    void SetInteractable(bool value);

    engine::Image* Headshot() const { return headshot.Get(); }
    engine::Image* HealthBar() const { return healthBar.Get(); }
    engine::Node* Skull() const { return skull.Get(); }

    engine::Event<const std::shared_ptr<const InstanceAlly>&> OnAllyClick;

protected:
    void Awake() override;

private:
    void Clicked();
    void Toggled(bool on);

    engine::Widget<engine::Image> headshot{this, "Headshot"};
    engine::Widget<engine::Image> healthBar{this, "Health/Fill"};
    engine::Widget<engine::Selectable> button{this, "."};
    std::shared_ptr<const InstanceAlly> ally;
    engine::Ref<engine::Node> onStateObject;
    engine::Widget<engine::Node> skull{this, "Skull", engine::OPTIONAL};
    engine::Widget<engine::CanvasGroup> fade{this, ".", engine::OPTIONAL};
};

/// The party's panels, one per ally of the run: made once, from a hidden template, and re-shown on each
/// change of the run.
class InstanceAlliesDisplay final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetInstanceController(std::shared_ptr<IInstanceController> controller);
    void EnableAllyPanels(bool enable);
    std::vector<InstanceAllyDisplay*> GetAllyPanels() const;

private:
    std::optional<std::vector<engine::Ref<InstanceAllyDisplay>>> allyPanels;
    engine::Widget<InstanceAllyDisplay> allyDisplayTemplate{this, "AllyTemplate"};
    std::weak_ptr<IInstanceController> instanceController;
};

/// The heads-up display of the instance map: the party's panels and the loot button. While it is shown
/// the currency bar's Back button opens the instance's Back pop-up.
class InstanceUICanvas final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Throws std::invalid_argument ("InstanceController") without a controller.
    void Setup(std::shared_ptr<IInstanceController> controller);
    void EnableUI(bool enable, bool includeLootButton);
    InstanceAlliesDisplay* AlliesDisplay() const { return alliesDisplay.Get(); }
    engine::Button* LootButton() const { return lootButton.Get(); }

protected:
    void OnDestroy() override;

private:
    void UpdateAllyDisplay();
    void OnBack();
    void OnLoot();
    void OnAllyClick(const std::shared_ptr<const InstanceAlly>& ally);

    engine::Widget<InstanceAlliesDisplay> alliesDisplay{this, "Allies", engine::OPTIONAL};
    /// Shared with the windows that it opens, which may outlive the map.
    std::shared_ptr<IInstanceController> instanceController;
    engine::Widget<engine::Button> lootButton{this, "LootButton"};
    bool overridingBack = false;
};

}  // namespace corvel
