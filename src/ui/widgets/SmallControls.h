#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "ui/templates/Spawners.h"

namespace corvel {

/// The template of the close button: the push button that is pressed.
class CloseButtonTemplate final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }
    engine::Button* Button() const { return button.Get(); }

private:
    engine::Ref<engine::Button> button;
};

/// The close button in the corner of windows and screens: pressed, it plays the click sound and closes
/// the window or screen that holds it, unless the screen gave it another action.
class CloseButton final : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE_PATH = "Prefab/UI/CloseButton";

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    const std::function<void()>& CloseBehaviourOverride() const { return closeBehaviourOverride; }
    void SetCloseBehaviourOverride(std::function<void()> value) { closeBehaviourOverride = std::move(value); }
    bool CloseBehaviourOverriden() const { return static_cast<bool>(closeBehaviourOverride); }

    /// Plays the click sound and raises OnClicked.
    void CallOnClicked();
    /// The override when one is set; else closes the enclosing window, or takes the enclosing screen
    /// off its stack.
    void Close();
    CloseButtonTemplate* Instance() const { return buttonStyleInstance.Get(); }

    engine::Event<> OnClicked;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    engine::Ref<CloseButtonTemplate> buttonStyle;
    engine::Ref<CloseButtonTemplate> buttonStyleInstance;
    std::function<void()> closeBehaviourOverride;
};

/// The template of the label banner: its frame images and two decorations that screens switch.
class LabelBannerTemplate final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    engine::RectTransform* ButtonParent() const { return buttonParent.Get(); }
    void SetButtonParent(engine::RectTransform* value) {
        buttonParent = engine::Ref<engine::RectTransform>(value);
    }
    void SetFrameMaterial(engine::Material* material);
    bool HornsVisible() const;
    void SetHornsVisible(bool value);
    bool BottomFlourishVisible() const;
    void SetBottomFlourishVisible(bool value);

private:
    engine::Ref<engine::RectTransform> buttonParent;
    engine::Ref<engine::Node> horns;
    engine::Ref<engine::Node> bottomFlourish;
    std::vector<engine::Ref<engine::Image>> frameImages;
};

/// Where a screen wants a label banner, with its frame material and decorations.
class LabelBannerSpawner final : public SpawnerBehaviour<LabelBannerTemplate> {
public:
    void Describe(engine::Fields& fields) override;

    engine::Material* FrameMaterial() const { return frameMaterial.Get(); }
    void SetFrameMaterial(engine::Material* value);

    std::function<void()> OnSetMaterial = [] {};

protected:
    void InstanceSetup(LabelBannerTemplate& instance) override;

private:
    engine::Ref<engine::Material> frameMaterial;
    bool hornsVisible = true;
    bool bottomFlourishVisible = true;
};

}  // namespace corvel
