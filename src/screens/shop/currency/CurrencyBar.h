#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/hud/AbstractHUD.h"

namespace corvel::engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace corvel::engine

namespace corvel {

class CurrencyBar;
class CurrencyBarTile;
class Item;

/// Brings the currency bar in from its own scene.
class CurrencyBarLoader final : public AbstractHUD<CurrencyBar, CurrencyBarLoader>::AbstractHUDLoader {
public:
    static constexpr const char* SCENE = "CurrencyBar";

protected:
    void Load() override;
};

/// The bar along the top of most screens: the portrait, honor, stamina and experience with their fills,
/// gold and gems, mail, settings, the chat bar and the Back button. Screens may switch its buttons off
/// (the tutorial) or take its Back button over (the shops).
class CurrencyBar final : public AbstractHUD<CurrencyBar, CurrencyBarLoader> {
public:
    void Describe(engine::Fields& fields) override;

    void EnableButtons(bool enabled);
    void EnableBack(bool enabled);
    /// The owner, when given, lets its own clear leave alone an override that a later screen set.
    void SetBackButtonOverride(std::function<void()> backButtonOverride, const void* owner = nullptr);
    void ClearBackButtonOverride();
    /// Clears the override only while it is still the owner's.
    void ClearBackButtonOverride(const void* owner);
    /// The override when one is set, else the current scene's way back.
    void Back();

    void RefreshValues();
    void RefreshResources();

    bool ButtonsEnabled() const { return buttonsEnabled; }

protected:
    void HandleWake() override;
    void HandleDestroyed() override;

private:
    void OnBackPressed();
    void OnItemUpdated(const std::shared_ptr<Item>& item);
    void OnCharacterChanged();
    /// Shows the headshot of the character's present look and equipment in the portrait.
    void DrawPortrait();
    void WireButton(engine::Button& button, std::function<void()> open);

    engine::Widget<engine::Button> playerProfileButton{this, "Portrait"};
    engine::Widget<engine::Image> playerPortrait{this, "PortraitArt"};
    engine::Widget<engine::Button> mailButton{this, "Mail"};
    engine::Widget<engine::Button> settingButton{this, "Settings"};
    engine::Widget<engine::Text> honorAmountLabel{this, "Honor/Amount"};
    engine::Widget<engine::Image> honorProgress{this, "Honor/Fill"};
    engine::Widget<engine::Text> staminaAmountLabel{this, "Stamina/Amount"};
    engine::Widget<engine::Image> staminaProgress{this, "Stamina/Fill"};
    engine::Widget<engine::Text> experienceAmountLabel{this, "Experience/Amount"};
    engine::Widget<engine::Image> xpProgress{this, "Experience/Fill"};
    engine::Widget<engine::Text> goldAmountLabel{this, "Gold/Amount"};
    engine::Widget<engine::Text> premiumAmountLabel{this, "Gems/Amount"};
    engine::Widget<engine::Button> backButton{this, "Back"};
    engine::Ref<engine::Node> chatBar;

    std::function<void()> backButtonOverride;
    const void* backButtonOverrideOwner = nullptr;
    bool buttonsEnabled = true;
    std::vector<engine::Ref<CurrencyBarTile>> currencyBarTiles;
    /// The look last asked for in the portrait, whether or not its picture has come.
    std::optional<std::pair<AppearanceData, EquippableSlots>> drawnLook;
};

/// Placed in a screen's content to show the currency bar while that screen is on its stack.
class CurrencyBarSpawner final : public GenericUIAssetRoot {
protected:
    void OnSetup() override;
};

}  // namespace corvel
