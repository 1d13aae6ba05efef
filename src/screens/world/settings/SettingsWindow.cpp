#include "screens/world/settings/SettingsWindow.h"

#include "assets/audio/AudioManager.h"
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
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {
engine::GraphicsQuality& Quality() {
    return engine::Application::Current().Service<engine::GraphicsQuality>();
}
}  // namespace

SettingsWindowUIAsset::SettingsWindowUIAsset() : AbstractWindowedUIAsset(SCENE) {}

std::shared_ptr<SettingsWindowUIAsset> SettingsWindowUIAsset::CreateAndShowInScene() {
    return CreateAndShow<SettingsWindowUIAsset>();
}

void SettingsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("graphicsButton", graphicsButton);
    fields("forumsButton", forumsButton);
    fields("tosButton", tosButton);
    fields("supportButton", supportButton);
    fields("discordButton", discordButton);
    fields("restoreButton", restoreButton);
    fields("musicSlider", musicSlider);
    fields("sfxSlider", sfxSlider);
    fields("playerIDText", playerIDText);
}

void SettingsWindow::OnSetup() {
    auto wire = [this](StandardCorvelButtonSpawnerBehaviour& button, std::function<void()> action) {
        button.onClick.RemoveOwner(this);
        button.onClick.Add(shared_from_this(), std::move(action));
    };
    wire(*graphicsButton, [] { GraphicsSettingsUIAsset::CreateAndShowInScene(); });
    wire(*forumsButton, [] { WebUtil::OpenURL(Corvel2::Instance().appInfo().forumURL); });
    wire(*tosButton, [] { WebUtil::OpenURL(Corvel2::Instance().appInfo().TOS_URL()); });
    wire(*supportButton, [] { SupportWindowUIAsset::CreateAndShowInScene(); });
    wire(*discordButton, [] { WebUtil::OpenURL(Corvel2::Instance().appInfo().discordURL); });
    wire(*restoreButton, [] { Windows::Open(ScreenWindows::PURCHASE_RESTORE); });
    restoreButton->Owner().SetActive(!PlayerPlatform::IsWeb() && !PlayerPlatform::IsDesktop());

    // Listening first: setting the sliders stores the present volumes once more.
    musicSlider->OnValueChanged.RemoveOwner(this);
    sfxSlider->OnValueChanged.RemoveOwner(this);
    musicSlider->OnValueChanged.Add(shared_from_this(),
                                    [](float value) { AudioManager::Instance()->SetMusicVolume(value); });
    sfxSlider->OnValueChanged.Add(shared_from_this(),
                                  [](float value) { AudioManager::Instance()->SetSFXVolume(value); });
    musicSlider->SetValue(AudioManager::Instance()->MusicVolume());
    sfxSlider->SetValue(AudioManager::Instance()->SFXVolume());

    playerIDText->SetRichTextEnabled(false);
    playerIDText->SetText("Player ID: " + PlayerState::Instance().character.PlayerID.value_or(""));
}

void SettingsWindow::OnDestroy() {
    const auto* owner = shared_from_this().get();
    for (auto* button : {graphicsButton.Get(), forumsButton.Get(), tosButton.Get(), supportButton.Get(),
                         discordButton.Get(), restoreButton.Get()})
        if (button) button->onClick.RemoveOwner(owner);
    for (auto* slider : {musicSlider.Get(), sfxSlider.Get()})
        if (slider) slider->OnValueChanged.RemoveOwner(owner);
    UIAssetRoot::OnDestroy();
}

GraphicsSettingsUIAsset::GraphicsSettingsUIAsset() : AbstractWindowedUIAsset(SCENE) {}

std::shared_ptr<GraphicsSettingsUIAsset> GraphicsSettingsUIAsset::CreateAndShowInScene() {
    return CreateAndShow<GraphicsSettingsUIAsset>();
}

void GraphicsSettingsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Optional("resolutionGroup", resolutionGroup);
    fields.Optional("resolutionDropdown", resolutionDropdown);
    fields("qualitySlider", qualitySlider);
    fields("applyButton", applyButton);
}

void GraphicsSettingsWindow::OnSetup() {
    applyButton->onClick.Remove(this, &GraphicsSettingsWindow::Apply);
    applyButton->onClick.Add(this, &GraphicsSettingsWindow::Apply);
    if (auto* group = resolutionGroup.Get()) group->SetActive(false);
    auto& quality = Quality();
    qualitySlider->SetWholeNumbers(true);
    qualitySlider->SetMaxValue(static_cast<float>(std::max(0, quality.Count() - 1)));
    qualitySlider->SetValueWithoutNotify(static_cast<float>(quality.Current()));
    qualitySlider->OnValueChanged.Remove(this, &GraphicsSettingsWindow::OnQualityMoved);
    qualitySlider->OnValueChanged.Add(this, &GraphicsSettingsWindow::OnQualityMoved);
    applyButton->Owner().SetActive(false);
}

void GraphicsSettingsWindow::OnQualityMoved(float) {
    applyButton->Owner().SetActive(true);
}

void GraphicsSettingsWindow::Apply() {
    Quality().Set(static_cast<int>(qualitySlider->Value()));
}

void GraphicsSettingsWindow::OnDestroy() {
    if (auto* button = applyButton.Get()) button->onClick.Remove(this, &GraphicsSettingsWindow::Apply);
    if (auto* slider = qualitySlider.Get())
        slider->OnValueChanged.Remove(this, &GraphicsSettingsWindow::OnQualityMoved);
    UIAssetRoot::OnDestroy();
}

}  // namespace corvel
