/*
 * Checks small controls built from scene text: a close button, a label banner, a number spinner
 * and a sorting indicator. Each test loads its markup, lets frames run so that the controls are
 * set up, then drives them by clicks or setters and reads the result from the nodes. The close
 * button and the banner are reached through Instance(), the clone that the component in the markup
 * makes, so the tests wait for stillness before asking for it.
 */
#include "PackageSupport.h"
#include "UITestSupport.h"

#include "engine/render/Material.h"
#include "engine/scene/ResourceStore.h"
#include "ui/widgets/SmallControls.h"

namespace corvel::testing {
namespace {

class SmallControlsTest : public PackageTest {
protected:
    /// A window whose content holds a close button, set up with the window as its asset.
    CloseButton& WindowWithCloseButton(const std::shared_ptr<GenericWindowedUIAsset>& window) {
        auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Window" size="400 300"><GenericUIAssetRoot/>
                <Node name="Close" anchor="top-right" size="56 56"><CloseButton/></Node>
              </Node></Node></Scene>)");
        // The window asset is attached to the node above the button, and the wait comes after it,
        // so the button is returned with its window already in place.
        UIAssetRoot<>::Setup(*root.FindInSubtree("Window"), window, false);
        WaitUntilStill("the window");
        return *root.FindInSubtree("Close")->GetComponent<CloseButton>();
    }
};

TEST_F(SmallControlsTest, TheCloseButtonClosesItsWindowUnlessTheScreenOverridesIt) {
    auto window = MakeWindow();
    int closed = 0;
    window->OnClose.Add([&] { ++closed; });
    auto& close = WindowWithCloseButton(window);
    // Stops the test here if there is no clone, since the next line dereferences it.
    ASSERT_TRUE(close.Instance());
    // The press goes to the button inside the clone, not to the node that carries CloseButton.
    Click(close.Instance()->Button()->Owner());
    EXPECT_EQ(closed, 1);

    int overridden = 0;
    // The override replaces closing and does not add to it: the second click raises overridden to
    // 1 and leaves closed at 1. Nothing here removes the window's nodes when OnClose is raised, so
    // the same button can be clicked again.
    close.SetCloseBehaviourOverride([&] { ++overridden; });
    EXPECT_TRUE(close.CloseBehaviourOverriden());
    Click(close.Instance()->Button()->Owner());
    EXPECT_EQ(overridden, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(SmallControlsTest, TheLabelBannerSpawnerSwitchesTheDecorationsOfItsClone) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Banner" size="360 72">
            <LabelBannerSpawner source="Prefab/UI/LabelBanner" hornsVisible="false"/>
          </Node></Node></Scene>)");
    WaitUntilStill("the banner");
    auto* spawner = root.FindInSubtree("Banner")->GetComponent<LabelBannerSpawner>();
    ASSERT_TRUE(spawner->Instance());
    // The markup turns off the horns alone; the flourish is not mentioned and must keep its
    // default, visible.
    EXPECT_FALSE(spawner->Instance()->HornsVisible());
    EXPECT_TRUE(spawner->Instance()->BottomFlourishVisible());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(PackageTest, TheNumberSpinnerStepsWithinItsRangeAndDisablesTheButtonAtAnEnd) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Spinner" size="240 64">
            <HorizontalIncrementalNumberInput value="5" minValue="1" maxValue="5" numberText="#Number"
                                              decrementButton="#Minus" incrementButton="#Plus"/>
            <Node name="Minus" anchor="left" size="64 64"><Image/><Button targetGraphic="#Minus"/></Node>
            <Node name="Number" size="96 64"><Text style="body"/></Node>
            <Node name="Plus" anchor="right" size="64 64"><Image/><Button targetGraphic="#Plus"/></Node>
          </Node></Node></Scene>)");
    Frame();
    auto* spinner = root.FindInSubtree("Spinner")->GetComponent<HorizontalIncrementalNumberInput>();
    auto* plus = root.FindInSubtree("Plus")->GetComponent<engine::Button>();
    auto* number = root.FindInSubtree("Number")->GetComponent<engine::Text>();
    int changes = 0;
    spinner->OnValueChanged.Add([&] { ++changes; });
    // The value starts at its maximum of 5, so the plus button must be disabled before anything is
    // clicked.
    EXPECT_FALSE(plus->Interactable());
    Click(*root.FindInSubtree("Minus"));
    EXPECT_EQ(number->GetText(), "4");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(plus->Interactable());

    // The event counts changes of the value, not of the range. Raising the maximum to 10 leaves 4
    // alone, setting 7 makes the second change, and lowering the maximum to 3 pulls 7 down to 3
    // for the third.
    spinner->SetMaxValue(10);
    spinner->SetValue(7);
    spinner->SetMaxValue(3);  // Clamps the value, and says so.
    EXPECT_EQ(spinner->Value(), 3);
    EXPECT_EQ(changes, 3);
    spinner->SetMaxValue(10);
    // A wider range does not bring back the 7 that was clamped away.
    EXPECT_EQ(spinner->Value(), 3);
    // The minimum is cut from 20 to the maximum of 10, which lifts the value from 3 to 10 and
    // leaves no step upwards.
    spinner->SetMinValue(20);  // Never above the maximum: one fixed value.
    EXPECT_EQ(spinner->MinValue(), 10);
    EXPECT_EQ(number->GetText(), "10");
    EXPECT_FALSE(plus->Interactable());
}

TEST_F(PackageTest, TheSortingIndicatorLightsOnlyTheArrowOfTheOrder) {
    auto grey = engine::Material::Create();
    // The material must be in the store before the load, because the markup refers to it by this
    // name.
    app.Resources().AddObject("Test/Grey", grey);
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Sort" size="32 32">
            <SortingIndicator ascSortImage="#Up" descSortImage="#Down" greyScaleMaterial="Test/Grey"/>
            <Node name="Up" size="16 16"><Image/></Node><Node name="Down" size="16 16"><Image/></Node>
          </Node></Node></Scene>)");
    Frame();
    auto* indicator = root.FindInSubtree("Sort")->GetComponent<SortingIndicator>();
    auto* up = root.FindInSubtree("Up")->GetComponent<engine::Image>();
    auto* down = root.FindInSubtree("Down")->GetComponent<engine::Image>();
    // Until an order is set, neither arrow is lit.
    EXPECT_EQ(up->GetMaterial(), grey.get());
    EXPECT_EQ(down->GetMaterial(), grey.get());
    indicator->SetOrder(SortOrder::Descending);
    EXPECT_EQ(up->GetMaterial(), grey.get());
    // The lit arrow has no material set at all, rather than a second, coloured one. The change
    // shows without a frame in between.
    EXPECT_EQ(down->GetMaterial(), nullptr);
}

}  // namespace
}  // namespace corvel::testing
