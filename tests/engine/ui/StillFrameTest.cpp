/*
 * Checks that the renderer builds a new draw list when something visible changes and builds none
 * while the screen stands still. StandStill compares the renderer's count of built lists over idle
 * frames. The tests then compare copies of the picture from before and after a change. The last
 * test turns on the renderer's own check, which the constructor switches off, and feeds it a
 * source that changes without notice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {
namespace {

/// A screen of overlapping pieces that stands still until one thing about it changes.
class StillFrames : public UIFixture {
protected:
    StillFrames() {
        // Counting the lists built needs the frames in which nothing changed to build none.
        FrameRenderer::Of(app).SetCheckStillFrames(false);
        canvas = &MakeCanvas();
        // Parent of all the pieces, so that scaling or fading it alters the whole picture.
        group = &Child(*canvas, "Group", {600, 400});
        group->AddComponent<CanvasGroup>();
        back = &Child(*group, "Back", {200, 100}).AddComponent<Image>();
        back->SetColor({1, 0, 0, 1});
        // Spans x -30 to 70 and so lies over part of the back image, which spans -100 to 100.
        // Without that overlap a change of sibling order would not show.
        front = &Child(*group, "Front", {100, 100}, {20, 0}).AddComponent<Image>();
        front->SetColor({0, 0, 1, 1});
        label = &Child(*group, "Label", {400, 60}, {0, 120}).AddComponent<Text>();
        label->SetText("Ash waits");
        picture = &Child(*group, "Picture", {50, 50}, {-200, 0}).AddComponent<RawImage>();
        picture->SetTexture(Texture::Solid(2, 2, {1, 1, 1, 1}, "white"));
    }

    /// Frames until the picture settles, then a few more in which no list may be built.
    void StandStill() {
        // A failed assertion here returns from this helper only; the calling test carries on.
        for (int i = 0; i < 3; ++i) Frame();
        const auto built = FrameRenderer::Of(app).ListsBuilt();
        for (int i = 0; i < 5; ++i) Frame();
        ASSERT_EQ(FrameRenderer::Of(app).ListsBuilt(), built) << "a still screen builds no list";
    }

    Node* canvas = nullptr;
    Node* group = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
    Text* label = nullptr;
    RawImage* picture = nullptr;
};

TEST_F(StillFrames, EveryKindOfChangeAfterAStillStretchIsDrawn) {
    // The cases run in this order on one scene, and each leaves its change behind. The label is
    // destroyed after the text cases, so a case added later must not use it, and the front and
    // back images are switched off by then.
    const struct {
        const char* change;
        std::function<void()> make;
        int frames = 1;  // A destruction takes effect at the end of its frame.
    } cases[] = {
        {"colour", [&] { front->SetColor({0, 1, 0, 1}); }},
        {"place", [&] { front->Owner().SetLocalPosition({40, 10, 0}); }},
        {"size", [&] { front->Rect().SetSizeDelta({120, 80}); }},
        {"scale", [&] { group->SetLocalScale({0.5f, 0.5f, 1}); }},
        {"order", [&] { back->Owner().SetAsLastSibling(); }},
        {"text", [&] { label->SetText("Ash moves"); }},
        {"text colour", [&] { label->SetColor({1, 1, 0, 1}); }},
        {"fade group", [&] { group->GetComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"cross-fade", [&] { front->CrossFadeAlpha(0.2f, 0, true); }},
        {"texture", [&] { picture->SetTexture(Texture::Solid(2, 2, {0, 0, 0, 1}, "black")); }},
        {"pixels", [&] { picture->MainTexture()->SetPixels(std::vector<std::uint8_t>(16, 7)); }},
        {"new node", [&] { Child(*group, "Late", {30, 30}, {250, 0}).AddComponent<Image>(); }},
        {"hidden node", [&] { front->Owner().SetActive(false); }},
        {"switched-off graphic", [&] { back->SetEnabled(false); }},
        {"destroyed node", [&] { app.Destroy(label->Owner()); }, 2},
        {"canvas order",
         [&] {
             Node& other = MakeCanvas();
             Child(other, "Cover", {50, 50}).AddComponent<Image>();
         }},
    };
    for (const auto& [change, make, frames] : cases) {
        // Names the case in each failure message, including those raised inside StandStill.
        SCOPED_TRACE(change);
        StandStill();
        // Must be a copy, since Picture returns a reference to the renderer's own list and the
        // comparison needs the old state.
        const DrawList before = Picture();
        make();
        for (int i = 0; i < frames; ++i) Frame();
        EXPECT_FALSE(Picture() == before) << "the change is drawn as soon as it takes effect";
        // A change must settle as well. One that kept marking the screen as changed would pass the
        // comparison but fail here.
        StandStill();
    }
}

TEST_F(StillFrames, AFadeRunningOverFramesIsDrawnInEachOfThem) {
    StandStill();
    // Half a second is 30 frames of 1/60 s, so the ten frames below all fall within the fade.
    front->CrossFadeAlpha(0, 0.5f, true);
    for (int i = 0; i < 10; ++i) {
        const DrawList before = Picture();
        Frame();
        EXPECT_FALSE(Picture() == before) << "frame " << i << " of the fade";
    }
}

TEST_F(StillFrames, SettingWhatIsAlreadySoLeavesTheScreenStill) {
    StandStill();
    // Counted once before the loop, so a single list built in any of the five rounds shows at the
    // end.
    const auto built = FrameRenderer::Of(app).ListsBuilt();
    for (int i = 0; i < 5; ++i) {
        // The colour and the text repeat what the constructor set; place and sibling index are
        // written back as read. A setter that marks a change without comparing values would cause
        // a new list.
        front->SetColor({0, 0, 1, 1});
        front->Owner().SetLocalPosition(front->Owner().LocalPosition());
        front->Owner().SetSiblingIndex(front->Owner().SiblingIndex());
        label->SetText("Ash waits");
        Frame();
    }
    EXPECT_EQ(FrameRenderer::Of(app).ListsBuilt(), built);
}

TEST_F(StillFrames, ANewScreenSizeIsDrawnThoughNothingInTheSceneChanged) {
    StandStill();
    const DrawList before = Picture();
    // Only the width differs from the fixture's 1280 by 720, and no node is touched.
    Input().SetScreenSize({960, 720});
    Frame();
    Frame();  // The canvas fits the new screen in the frame's layout, after it was drawn at the old size.
    EXPECT_FALSE(Picture() == before);
}

TEST_F(StillFrames, TheCheckReportsAPictureThatChangedUnannounced) {
    // A source whose picture changes without saying so: what the check is there to catch.
    struct Drifting final : DrawSource {
        float x = 0;
        // One triangle from x to x + 10, so moving x alters the vertices while nothing else in the
        // scene is touched.
        void Collect(DrawList& list, glm::ivec2) override {
            list.Begin({});
            list.AddTriangle({{x, 0}, {0, 0}, {1, 1, 1, 1}}, {{x, 10}, {0, 0}, {1, 1, 1, 1}},
                             {{x + 10, 0}, {0, 0}, {1, 1, 1, 1}});
        }
    } drifting;
    auto& renderer = FrameRenderer::Of(app);
    renderer.AddSource(drifting);
    renderer.SetCheckStillFrames(true);
    StandStill();
    std::vector<std::string> errors;
    // Installed after the still stretch, so it collects only what the unannounced change causes.
    // The text is a view and is copied into a string to outlast the call.
    ScopedLogSink capture([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    drifting.x = 50;
    Frame();
    // The source is a local object and the renderer must not hold on to it past this test. It is
    // removed before the assertion below, which may leave the function early.
    renderer.RemoveSource(drifting);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nothing drawn was marked as changed"), std::string::npos) << errors[0];
    // With x at 50 the far corner lies at 60, a position found only in the new picture.
    const auto& drawn = renderer.Frame().SortedVertices();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const DrawVertex& v) {
        return v.position.x == 60;
    })) << "and draws the new picture";
}

}  // namespace
}  // namespace corvel::engine
