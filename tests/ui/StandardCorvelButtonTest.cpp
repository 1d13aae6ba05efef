/*
 * Checks the spawner that clones the standard button and passes its settings on: text, colour,
 * frame and whether it can be pressed. The spawner is the lasting object and the clone may be
 * replaced, so the tests set values on the spawner and read them from Instance(). Other tests
 * cover the size the button takes in a host or a layout row, and the fade between colours.
 */
#include "PackageSupport.h"

#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

class StandardButtonTest : public PackageTest {
protected:
    // Builds one spawner in a host of 600 by 200 and waits until its clone stands still. The
    // attributes are pasted into the spawner's tag; the pair of braces there is the only one in
    // the markup, as fmt would read any other as a placeholder too.
    StandardCorvelButtonSpawnerBehaviour& Spawn(std::string_view attributes = "") {
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Row" size="600 200">
                <Node name="Spawner" size="600 200">
                  <StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Rest" {}/>
                </Node>
              </Node></Node></Scene>)",
                                      attributes));
        WaitUntilStill("the button");
        auto* spawner = root.FindInSubtree("Spawner")->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
        EXPECT_TRUE(spawner && spawner->Instance());
        return *spawner;
    }
};

TEST_F(StandardButtonTest, ClicksRaiseTheSpawnersEventAndTheTextReachesTheLabel) {
    auto& spawner = Spawn();
    int clicks = 0;
    // The handler is added to the spawner while the click lands on the clone's button, so the
    // count proves that the clone forwards its clicks.
    spawner.onClick.Add([&] { ++clicks; });
    auto* instance = spawner.Instance();
    EXPECT_EQ(instance->Label()->GetText(), "Rest");
    Click(instance->Button()->Owner());
    EXPECT_EQ(clicks, 1);

    spawner.SetText("Sleep");
    EXPECT_EQ(instance->Label()->GetText(), "Sleep");

    spawner.SetInteractable(false);
    // A disabled button shows its label at half opacity, and the click below must leave the count
    // at 1.
    EXPECT_FLOAT_EQ(instance->Label()->GetColor().a, 0.5f);
    Click(instance->Button()->Owner());
    EXPECT_EQ(clicks, 1);
}

TEST_F(StandardButtonTest, SettingsReachAFreshCloneAfterARebuild) {
    auto& spawner = Spawn();
    spawner.SetColor(StandardColor::Red);
    spawner.SetInteractable(false);
    spawner.SetUseFrame(false);  // Rebuilds the clone.
    WaitUntilStill("the rebuilt button");
    // The clone is asked for again after the rebuild; a pointer taken before SetUseFrame would
    // refer to the replaced one. Colour and the disabled state were set on the old clone and must
    // reappear on this one.
    auto* fresh = spawner.Instance();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->Framed());
    EXPECT_EQ(fresh->ButtonColor(), StandardColor::Red);
    EXPECT_FALSE(fresh->Interactable());
    spawner.SetText("Later");
    EXPECT_EQ(fresh->Label()->GetText(), "Later");
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(StandardButtonTest, StandardAxesTakeTheDefaultSizeAndOthersStretch) {
    auto& framed = Spawn();
    const auto size = framed.Instance()->Owner().Rect()->Size();
    // The framed clone measures 252 by 76, yet it reports a preferred width of 240: the frame's
    // room is not part of what it asks of a layout.
    EXPECT_EQ(size, glm::vec2(240 + 12, 64 + 12));  // The frame's room on each side.
    EXPECT_FLOAT_EQ(framed.Instance()->PreferredWidth(), 240);
    EXPECT_FLOAT_EQ(framed.Instance()->FlexibleWidth(), 0);
}

TEST_F(StandardButtonTest, AStretchedAxisFillsTheHost) {
    auto& wide = Spawn(R"(useStandardWidth="false" useFrame="false")");
    auto* instance = wide.Instance();
    // Width alone is stretched, so it takes the host's 600 while the height keeps the standard 64.
    // Nothing is added for a frame, because this button has none.
    EXPECT_EQ(instance->Owner().Rect()->Size(), glm::vec2(600, 64));
    EXPECT_FLOAT_EQ(instance->PreferredWidth(), -1);
    EXPECT_FLOAT_EQ(instance->FlexibleWidth(), 1);
}

TEST_F(StandardButtonTest, ARowLaysOutSpawnersAtTheSizeOfTheirButtons) {
    // Neither A nor B is given a size, so the 240 by 64 must come from the spawners. Two buttons
    // and the gap take 496 of the row's 800, and with forced expansion off the rest stays empty. B
    // therefore starts 240 + 16 = 256 after A.
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Row" size="800 100">
            <HorizontalLayoutGroup spacing="16" childForceExpandWidth="false" childForceExpandHeight="false"/>
            <Node name="A"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="A"/></Node>
            <Node name="B"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="B"/></Node>
          </Node></Node></Scene>)");
    WaitUntilStill("the row laid out");
    auto* a = root.FindInSubtree("A")->Rect();
    auto* b = root.FindInSubtree("B")->Rect();
    EXPECT_FLOAT_EQ(a->Size().x, 240);
    EXPECT_FLOAT_EQ(b->Size().y, 64);
    EXPECT_FLOAT_EQ(b->AnchoredPosition().x - a->AnchoredPosition().x, 240 + 16);
}

TEST_F(StandardButtonTest, ColourChangesFadeFromWhatIsShown) {
    auto& spawner = Spawn();
    auto* button = spawner.Instance()->Button();
    const auto orange = button->CurrentColorScheme();
    spawner.SetColor(StandardColor::Blue);
    // Three frames are a twentieth of a second, which must stay shorter than the fade for this
    // test to catch a colour in between.
    Frames(3);  // Part way through the fade.
    const auto between = button->CurrentColorScheme();
    EXPECT_NE(between, orange);
    spawner.SetColor(StandardColor::Gray);
    Frame();
    // The second fade starts from the colour shown, not from orange or blue.
    EXPECT_EQ(button->CurrentColorScheme(), between);
    WaitUntil([&] { return !button->Transitioning(); }, "the fade to end");
    // The fade has to end exactly on the grey scheme for a button in its normal state, not merely
    // close to it.
    EXPECT_EQ(button->CurrentColorScheme(), ColorBlock::OfStandardColor(StandardColor::Gray, false)
                                                .GetColorScheme(SelectionState::Normal, OnOffState::NoState));
    EXPECT_FALSE(button->Transitioning());
}

}  // namespace
}  // namespace corvel::testing
