#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/SortOrder.h"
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

/// A number spinner for quantities: a minus button, the number and a plus button, kept within a
/// minimum and a maximum.
class HorizontalIncrementalNumberInput final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// The stored value, clamped into the range.
    int Value() const;
    void SetValue(int value);
    int MinValue() const { return minValue; }
    /// Never above the maximum.
    void SetMinValue(int value);
    int MaxValue() const { return maxValue; }
    /// Never below the minimum.
    void SetMaxValue(int value);

    engine::Event<> OnValueChanged;

protected:
    void Awake() override;

private:
    void UpdateButtons();
    void Increment() { SetValue(Value() + 1); }
    void Decrement() { SetValue(Value() - 1); }

    int value = 0;
    int minValue = 0;
    int maxValue = 10;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Button> decrementButton;
    engine::Ref<engine::Button> incrementButton;
};

/// The pair of arrows of a sortable column: the arrow of the current order in full colour, the other
/// (or both, unsorted) in grey.
class SortingIndicator final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    std::optional<SortOrder> Order() const { return order; }
    void SetOrder(std::optional<SortOrder> value);

protected:
    void Awake() override { SetOrder(std::nullopt); }

private:
    engine::Ref<engine::Image> ascSortImage;
    engine::Ref<engine::Image> descSortImage;
    engine::Ref<engine::Material> greyScaleMaterial;
    std::optional<SortOrder> order;
};

/// A sortable list's column header: its button and its arrows, wired by the screen that owns the list.
class ColumnHeader final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    engine::Button* Button() const { return button.Get(); }
    SortingIndicator* Indicator() const { return sortingIndicator.Get(); }

private:
    engine::Ref<engine::Button> button;
    engine::Ref<SortingIndicator> sortingIndicator;
};

/// Turns a pointer click on its object into an event that carries the pointer's data.
class ClickListener final : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& event) override { OnClick.Raise(event); }
    engine::Event<engine::PointerEventData&> OnClick;
};

}  // namespace corvel
