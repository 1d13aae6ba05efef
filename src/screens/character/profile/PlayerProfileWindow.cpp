#include "screens/character/profile/PlayerProfileWindow.h"

#include "assets/avatars/PlayerProfileDisplay.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/character/equipment/EquippableTarget.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "ui/widgets/Tabs.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

std::shared_ptr<const ICharacterVisualData> PlayerProfileWindow::ShownCharacter() {
    // The hero belongs to the player's state, which lasts as long as the application: nothing to own.
    const ICharacterVisualData& hero = Corvel2::Instance().character();
    return std::shared_ptr<const ICharacterVisualData>(std::shared_ptr<const void>(), &hero);
}

void PlayerProfileWindow::Describe(engine::Fields& fields) {
    TrackedPageUIAssetRoot::Describe(fields);
}

void PlayerProfileWindow::Awake() {
    windowFrame->SetTitle(std::string());
}

void PlayerProfileWindow::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    auto window = TypedAsset();
    if (!window) return;
    auto& character = Corvel2::Instance().character();
    // The title is a rich label; the hero's name is shown as written.
    windowFrame->SetTitle(engine::RichText::Escape(character.GetName()));
    Listen(character.OnChanged, &PlayerProfileWindow::RefreshWindow);
    playerProfileDisplay->Setup(ShownCharacter());
    Listen(tabbedContent->OnTabChanged, &PlayerProfileWindow::ShowFigureBesideThePage);
    tabbedContent->SelectTab(static_cast<int>(window->TabToOpen()));
    // The equipment page asks for the item sets as the window comes up with the hero it shows.
    profileEquipmentContent->RequestLoadouts();
    RefreshWindow();
    if (auto* tutorials = TutorialController::Instance())
        tutorials->TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::PlayerProfile);
}

void PlayerProfileWindow::ShowFigureBesideThePage() {
    playerProfileDisplay->SetShown(!wideTab || tabbedContent->CurrentContent() != wideTab.Get());
}

void PlayerProfileWindow::RefreshWindow() {
    playerProfileDisplay->UpdateDisplay();
    profileEquipmentContent->SetEquippableTarget(std::make_shared<PlayerEquippableTarget>());
}

}  // namespace corvel
