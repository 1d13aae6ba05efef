/*
 * Runs the settings window and the graphics window opened from it. Volume sliders act at once
 * through the audio manager, while the graphics slider only reveals the Apply button, and the
 * quality changes when that is pressed. The other actions open web pages or further windows.
 */
#include "screens/world/settings/SettingsWindow.h"

#include "client/platform/PlayerPlatform.h"
#include "client/root/AppInfo.h"
#include "client/root/Corvel2.h"
#include "client/root/VersionCheck.h"
#include "data/PlayerState.h"
#include "engine/core/Application.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/world/settings/SupportWindow.h"
#include "ui/audio/AudioManager.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {
engine::GraphicsQuality& Quality() {
    return engine::Application::Current().Service<engine::GraphicsQuality>();
}
}  // namespace

void SettingsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Graphics", [] { GraphicsSettingsUIAsset::CreateAndShowInScene(); });
    fields.Action("Forums", [] { WebUtil::OpenURL(Corvel2::Instance().appInfo().forumURL); });
    fields.Action("Terms", [] { WebUtil::OpenURL(Corvel2::Instance().appInfo().TOS_URL()); });
    fields.Action("Support", [] { SupportWindowUIAsset::CreateAndShowInScene(); });
    fields.Action("Community", [] { WebUtil::OpenURL(Corvel2::Instance().appInfo().discordURL); });
    fields.Action("Restore", [] { Windows::Open(ScreenWindows::PURCHASE_RESTORE); });
}

void SettingsWindow::OnSetup() {
    // Purchase restoring is offered on neither web nor desktop.
    restoreButton->Owner().SetActive(!PlayerPlatform::IsWeb() && !PlayerPlatform::IsDesktop());

    // Listening first: setting the sliders stores the present volumes once more.
    Listen(musicSlider->OnValueChanged, [](float value) { AudioManager::Instance()->SetMusicVolume(value); });
    Listen(sfxSlider->OnValueChanged, [](float value) { AudioManager::Instance()->SetSFXVolume(value); });
    musicSlider->SetValue(AudioManager::Instance()->MusicVolume());
    sfxSlider->SetValue(AudioManager::Instance()->SFXVolume());

    // Markup is turned off first, so that characters in the ID are shown as they are and not read
    // as tags.
    playerIDText->SetRichTextEnabled(false);
    playerIDText->SetText("Player ID: " + PlayerState::Current().character.PlayerID.value_or(""));
}

void GraphicsSettingsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Optional("resolutionGroup", resolutionGroup);
    fields.Optional("resolutionDropdown", resolutionDropdown);
    fields.Action("Apply", [this] { Apply(); });
}

// The slider's range and value are set before the listener is added, so filling the window does
// not count as a move and Apply stays hidden until the player touches the slider.
void GraphicsSettingsWindow::OnSetup() {
    if (auto* group = resolutionGroup.Get()) group->SetActive(false);
    auto& quality = Quality();
    qualitySlider->SetWholeNumbers(true);
    // Levels count from 0: four levels give a range of 0 to 3. The lower bound keeps the maximum
    // at 0 when there are no levels.
    qualitySlider->SetMaxValue(static_cast<float>(std::max(0, quality.Count() - 1)));
    qualitySlider->SetValueWithoutNotify(static_cast<float>(quality.Current()));
    Listen(qualitySlider->OnValueChanged, &GraphicsSettingsWindow::OnQualityMoved);
    applyButton->Owner().SetActive(false);
}

// The new value is ignored: any move reveals Apply, even one that ends on the current level.
void GraphicsSettingsWindow::OnQualityMoved(float) {
    applyButton->Owner().SetActive(true);
}

void GraphicsSettingsWindow::Apply() {
    // The slider holds whole numbers, so the cast drops no fraction.
    Quality().Set(static_cast<int>(qualitySlider->Value()));
}

}  // namespace corvel
