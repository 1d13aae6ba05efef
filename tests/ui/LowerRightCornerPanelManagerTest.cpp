/*
 * Drives the two corner panels through the start and end of a card drag, checking that input
 * switches at once while the alphas cross over time, and that a fade can be reversed halfway.
 */
#include "PackageSupport.h"

#include "engine/ui/canvas/Canvas.h"
#include "ui/hud/LowerRightCornerPanelManager.h"

namespace corvel::testing {
namespace {

TEST_F(PackageTest, TheCornerPanelsCrossFadeWhileACardIsDraggedAndOnlyTheShownOneTakesInput) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Corner" size="300 200"><LowerRightCornerPanelManager allies="#Allies" discard="#Discard"/>
            <Node name="Allies" anchor="stretch"><CanvasGroup/></Node>
            <Node name="Discard" anchor="stretch"><CanvasGroup/></Node>
          </Node></Node></Scene>)");
    Frame();
    auto* corner = root.FindInSubtree("Corner")->GetComponent<LowerRightCornerPanelManager>();
    auto* allies = root.FindInSubtree("Allies")->GetComponent<engine::CanvasGroup>();
    auto* discard = root.FindInSubtree("Discard")->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(allies->Alpha(), 1);
    EXPECT_FLOAT_EQ(discard->Alpha(), 0);

    corner->OnStartCardDrag();
    EXPECT_FALSE(allies->Interactable());
    // The discard panel already takes input here, before any frame has raised its alpha from 0.
    EXPECT_TRUE(discard->BlocksRaycasts());
    Frames(6);  // A tenth of a second of a quarter-second fade.
    // 0.1 s of 0.25 s is 0.4 of the way.
    EXPECT_NEAR(discard->Alpha(), 0.4f, 0.01f);
    corner->OnEndCardDrag();  // Turns back mid-fade, from where it is.
    WaitUntil([&] { return !corner->Transitioning(); }, "the fade back");
    // The fade must land exactly on its end values, not merely near them.
    EXPECT_FLOAT_EQ(allies->Alpha(), 1);
    EXPECT_FLOAT_EQ(discard->Alpha(), 0);
    EXPECT_FALSE(corner->Transitioning());
}

}  // namespace
}  // namespace corvel::testing
