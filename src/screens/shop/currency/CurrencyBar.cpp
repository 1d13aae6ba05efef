/*
 * Keeps a bar with the player's portrait, experience, currencies and resources in step with
 * PlayerState, and routes its buttons. HandleWake subscribes the live instance to the second timer
 * and to the character and inventory events, which lead to RefreshValues, RefreshResources and
 * DrawPortrait. A window may take over Back by storing an action together with an owner mark;
 * without one, Back goes to the current scene.
 */
#include "screens/shop/currency/CurrencyBar.h"

#include <algorithm>
#include <string>

#include "assets/avatars/PlayerIconUtil.h"
#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/formulas/Level.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/time/SecondTimer.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/shop/currency/CurrencyBarTile.h"
#include "screens/world/settings/SettingsWindow.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/audio/AudioManager.h"
#include "ui/loading/ResourceCache.h"

namespace corvel {

void CurrencyBarLoader::Load() {
    // Additive loading puts the bar's scene beside those already loaded instead of replacing them.
    engine::Application::Current().LoadScene(SCENE, engine::Application::LoadMode::Additive);
}

void CurrencyBar::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("chatBar", chatBar);
}

void CurrencyBar::HandleWake() {
    AbstractHUD::HandleWake();
    // A bar that is not the current instance stops here and stays without subscriptions or wired
    // buttons.
    if (!InstanceExists() || Instance() != this) return;

    backButton->OnClick.Add(this, &CurrencyBar::OnBackPressed);
    // Resource amounts are read again each second, so the bar follows a change that comes without
    // an inventory event.
    SecondTimer::Instance()->OnEachSecond.Add(this, &CurrencyBar::RefreshResources);
    RefreshResources();
    auto& player = PlayerState::Current();
    player.character.OnChanged.Add(this, &CurrencyBar::OnCharacterChanged);
    player.inventory.OnItemUpdated.Add(this, &CurrencyBar::OnItemUpdated);
    RefreshValues();
    DrawPortrait();

    WireButton(*playerProfileButton, [] { Windows::Open(ScreenWindows::PLAYER_PROFILE); });
    WireButton(*mailButton, [] { Windows::Open(ScreenWindows::MAILBOX); });
    WireButton(*settingButton, [] { SettingsWindowUIAsset::CreateAndShowInScene(); });

    // Inactive tiles are collected too, so that EnableButtons also reaches a tile that is hidden
    // at this moment.
    for (auto* tile : Owner().GetComponentsInChildren<CurrencyBarTile>(engine::Search::IncludeInactive))
        currencyBarTiles.emplace_back(tile);
}

void CurrencyBar::WireButton(engine::Button& button, std::function<void()> open) {
    button.OnClick.Add(shared_from_this(), [this, open = std::move(open)] {
        // Tested at the press and not when wiring, so one call of EnableButtons governs the
        // buttons wired here. A disabled button stays visible but gives neither sound nor window.
        if (!buttonsEnabled) return;
        AudioUtil::PlayButtonClick();
        open();
    });
}

void CurrencyBar::HandleDestroyed() {
    PlayerIconUtil::TryCleanup(playerPortrait.Get());
    AbstractHUD::HandleDestroyed();
}

void CurrencyBar::EnableButtons(bool enabled) {
    if (auto* chat = chatBar.Get()) chat->SetActive(enabled);
    EnableBack(enabled);
    // Tiles are held by references that can come back null, so each is tested before use.
    for (const auto& tile : currencyBarTiles)
        if (auto* live = tile.Get()) live->Enabled = enabled;
    buttonsEnabled = enabled;
}

void CurrencyBar::EnableBack(bool enabled) {
    backButton->Owner().SetActive(enabled);
}

void CurrencyBar::SetBackButtonOverride(std::function<void()> value, const void* owner) {
    backButtonOverride = std::move(value);
    // The owner is only compared and never dereferenced, so it may outlive the object it points
    // to.
    backButtonOverrideOwner = owner;
}

void CurrencyBar::ClearBackButtonOverride() {
    backButtonOverride = nullptr;
    backButtonOverrideOwner = nullptr;
}

void CurrencyBar::ClearBackButtonOverride(const void* owner) {
    // If one window sets the override and a second then replaces it, the first one's late call
    // changes nothing.
    if (owner == backButtonOverrideOwner) ClearBackButtonOverride();
}

void CurrencyBar::Back() {
    if (backButtonOverride) {
        // With the shop's action, Close clears backButtonOverride while the action is still
        // running; the copy keeps the running function alive.
        auto action = backButtonOverride;  // The action may replace itself.
        action();
        return;
    }
    if (!UIManager::InstanceExists()) return;
    if (auto scene = UIManager::Instance()->CurrentScene()) scene->Back();
}

void CurrencyBar::OnBackPressed() {
    // Back is not wired through WireButton, so buttonsEnabled does not stop it; EnableBack hides
    // the button instead.
    Back();
    AudioUtil::PlayButtonClick();
}

void CurrencyBar::OnItemUpdated(const std::shared_ptr<Item>&) {
    RefreshValues();
}

void CurrencyBar::OnCharacterChanged() {
    RefreshValues();
    DrawPortrait();
}

void CurrencyBar::DrawPortrait() {
    const auto& character = PlayerState::Current().character;
    auto appearance = character.GetAppearance();
    auto equipment = character.GetEquippableSlots();
    // The character changes with most answers of the server; a picture of the same look is kept.
    auto* portrait = playerPortrait.Get();
    // The tag tells whether a headshot is on display. A gain in experience alone leaves look and
    // equipment equal, so the picture is kept; without the tag it is requested again even for an
    // equal look.
    const bool shown = portrait && portrait->Owner().Tag() == PlayerIconUtil::HEADSHOT_TAG;
    if (!appearance ||
        (shown && drawnLook && drawnLook->first == *appearance && drawnLook->second == equipment))
        return;
    // Copies the look before the next line moves both values away.
    drawnLook.emplace(*appearance, equipment);
    PlayerIconUtil::TryRequestAndDrawPortrait(std::move(appearance), std::move(equipment), portrait);
}

void CurrencyBar::RefreshValues() {
    auto& player = PlayerState::Current();
    const std::int64_t experience = player.character.Experience;
    const std::int64_t required = Level::CalcPlayerExperienceRequiredForNextLevel(player.character.Level());
    experienceAmountLabel->SetText(std::to_string(experience) + " / " + std::to_string(required));
    // With 50 of 200 points the bar is a quarter full. A requirement below 1 shows a full bar and
    // avoids dividing by zero.
    xpProgress->SetFillAmount(required >= 1 ? static_cast<float>(experience) / static_cast<float>(required)
                                            : 1.0f);
    goldAmountLabel->SetText(std::to_string(player.inventory.GetCurrency("gold")));
    premiumAmountLabel->SetText(std::to_string(player.inventory.GetCurrency("premium")));
    RefreshResources();
}

void CurrencyBar::RefreshResources() {
    auto& player = PlayerState::Current();
    const float maximum = static_cast<float>(ResourceUtil::GetMaxResourceAmount(player.character.Level()));
    // While the resource book is empty, labels and bars keep what they showed.
    if (Codex::ResourceBook().Count() == 0) return;
    auto show = [&](std::string_view resourceID, engine::Text& label, engine::Image& fill) {
        const auto resource = player.inventory.GetResource(resourceID);
        const std::int64_t quantity = resource ? resource->CurrentQuantity() : 0;
        label.SetText(std::to_string(quantity));
        // A level from the server below -25 leaves no maximum to fill against.
        fill.SetFillAmount(maximum > 0 ? std::clamp(static_cast<float>(quantity) / maximum, 0.0f, 1.0f)
                                       : 0.0f);
    };
    show("stamina", *staminaAmountLabel, *staminaProgress);
    show("honor", *honorAmountLabel, *honorProgress);
}

void CurrencyBarSpawner::OnSetup() {
    GenericUIAssetRoot::OnSetup();
    // Uses the instance directly, so the bar must already exist when a screen with this spawner is
    // set up.
    if (auto screen = Asset()) CurrencyBar::Instance()->Show(screen);
}

}  // namespace corvel
