/*
 * Checks both sources of the main camera: one made on demand when the scene has none, and the
 * tagged one of a loaded scene.
 */
#include "PackageSupport.h"

#include "engine/render/CameraComponent.h"
#include "ui/CameraManager.h"

namespace corvel::testing {
namespace {

TEST_F(PackageTest, TheCameraManagerFindsTheScenesMainCameraOrMakesOneFromItsTemplate) {
    EXPECT_EQ(CameraManager::GetMainCameraInCurrentScene(), nullptr);
    auto* made = CameraManager::Main();
    ASSERT_TRUE(made);
    EXPECT_EQ(CameraManager::Main(), made) << "made once and kept";

    // The untagged camera comes first and the tagged one is inactive, so neither order nor
    // activity may decide the search, only the tag.
    auto& root = Load(R"(<Scene><Node name="Map"><Node name="Other"><Camera/></Node>
          <Node name="Eye" tag="MainCamera" active="false"><Camera/></Node></Node></Scene>)");
    EXPECT_EQ(CameraManager::GetMainCameraInCurrentScene(),
              root.FindInSubtree("Eye")->GetComponent<engine::CameraComponent>());
}

}  // namespace
}  // namespace corvel::testing
