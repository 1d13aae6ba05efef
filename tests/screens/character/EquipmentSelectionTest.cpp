#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

class EquipmentSelection : public PackageTest {
protected:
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
    auto* equip = window->FindInSubtree("Equip");
    EXPECT_TRUE(equip->ActiveInHierarchy());
    EXPECT_FALSE(equip->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Interactable());
    EXPECT_FALSE(window->FindInSubtree("Remove")->ActiveInHierarchy());
    Snapshot("equipment-selection-empty");
}

}  // namespace
}  // namespace corvel::testing
