/*
 * Checks the equipment selection window and the slot button, above all that they subscribe to a
 * wearer's change events once and let go in time. The window tests run over the UI root and login
 * scene that the fixture sets up, while the button test loads a small scene of its own.
 * Subscriptions are counted on targets made inside each test, so the counts include no other
 * listeners.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/character/equipment/EquipmentSlotButton.h"
#include "screens/character/equipment/EquippableTarget.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/assets/IUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

class EquipmentSelection : public PackageTest {
protected:
    // Windows are opened through UIManager, so the root is loaded and the manager initialised
    // before any test body runs.
    EquipmentSelection() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
    }
};

TEST_F(EquipmentSelection, ASlotThatNothingHeldFitsSaysSoAndOffersNothingToPress) {
    EquipmentSelectionWindowAsset::CreateAndShowInSceneForPlayer(EquipmentSlotType::Back);
    auto* window = OpenedWindow<EquipmentSelectionWindow>();
    ASSERT_NE(window, nullptr);
    auto* root = window->GetComponent<EquipmentSelectionWindow>();
    EXPECT_TRUE(root->Tiles().empty());
    EXPECT_EQ(root->SelectedTile(), nullptr);
    EXPECT_TRUE(window->FindInSubtree("NoEquipment")->ActiveInHierarchy());
    EXPECT_FALSE(window->FindInSubtree("Details")->ActiveInHierarchy());
    // With nothing to choose, Equip stays visible but cannot be pressed, whereas Remove is hidden
    // altogether. The two need different checks.
    auto* equip = window->FindInSubtree("Equip");
    EXPECT_TRUE(equip->ActiveInHierarchy());
    EXPECT_FALSE(equip->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Interactable());
    EXPECT_FALSE(window->FindInSubtree("Remove")->ActiveInHierarchy());
    Snapshot("equipment-selection-empty");
}

TEST_F(EquipmentSelection, AWindowClosedByHandStopsHearingItsWearer) {
    // The test shares ownership of the target, so its events can still be counted after the window
    // has gone.
    const auto target = std::make_shared<PlayerEquippableTarget>();
    const auto asset =
        EquipmentSelectionWindowAsset::CreateAndShowInScene(EquipmentSlotType::OffHand, target);
    ASSERT_NE(OpenedWindow<EquipmentSelectionWindow>(), nullptr);
    EXPECT_EQ(target->OnServerEquipmentChangeSuccess.Count(), 2u) << "close, and read the slot again";
    EXPECT_EQ(target->OnServerEquipmentChangeFailure.Count(), 1u);
    asset->Close();
    // Close does not dispose of the window at once, so the counts are read only after the asset
    // reports Disposed. A handler left behind would be called on a window that no longer exists.
    WaitUntil([&] { return asset->CurrentState() == UIAssetState::Disposed; }, "the window to go");
    EXPECT_EQ(target->OnServerEquipmentChangeSuccess.Count(), 0u);
    EXPECT_EQ(target->OnServerEquipmentChangeFailure.Count(), 0u);
}

TEST_F(EquipmentSelection, ASlotButtonHearsOnlyItsPresentWearerAndNoneOnceGone) {
    auto& host = Load(R"(<Scene><Node name="Host" anchor="stretch"><Canvas/>
        <Node name="Slot" use="Prefab/UI/EquipmentSlotButton"><EquipmentSlotButton slot="OffHand"/></Node></Node></Scene>)");
    Frame();
    auto* button = host.FindInSubtree("Slot")->GetComponent<EquipmentSlotButton>();
    const auto first = std::make_shared<PlayerEquippableTarget>();
    const auto second = std::make_shared<PlayerEquippableTarget>();
    button->SetTarget(first);
    // Setting the same target again must not add a second handler, or one equipment change would
    // be handled twice.
    button->SetTarget(first);
    EXPECT_EQ(first->OnServerEquipmentChangeSuccess.Count(), 1u) << "once, however often it is set";
    button->SetTarget(second);
    EXPECT_EQ(first->OnServerEquipmentChangeSuccess.Count(), 0u);
    EXPECT_EQ(second->OnServerEquipmentChangeSuccess.Count(), 1u);
    EXPECT_TRUE(host.FindInSubtree("Unequipped")->ActiveInHierarchy());
    // The frame that follows lets the destruction take effect and the button unsubscribe. The
    // button pointer must not be used from here on.
    app.Destroy(button->Owner());
    Frame();
    EXPECT_EQ(second->OnServerEquipmentChangeSuccess.Count(), 0u);
}

}  // namespace
}  // namespace corvel::testing
