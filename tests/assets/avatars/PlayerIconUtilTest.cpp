/*
 * Follows a headshot from request to picture: a request for a new look puts up a temporary figure,
 * later frames render it, the image receives the sprite, and the picture enters a history that
 * answers the same look afterwards. The fixture offers a male doll as the archive avatar_male, and
 * the tests step the client until the temporary figures have gone before they look at the results.
 */
#include <gtest/gtest.h>

#include "../archives/ClientRun.h"
#include "DollFixture.h"
#include "assets/avatars/PlayerIconUtil.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::DollArt;
using testing::ZipBuilder;

/// A content server with the male doll, and images to draw portraits into.
class PlayerIconUtilTest : public ::testing::Test {
protected:
    // The members are built by now, so the art is already in the store. The archive has to be
    // published before the manifest is loaded, or the client would not learn of it.
    PlayerIconUtilTest() {
        ZipBuilder doll;
        doll.Add("male.xml", testing::DOLL_XML);
        server.Publish("avatar_male", doll);
        run.LoadManifest();
    }

    // The scene holds the node once it is a root, so the reference outlives the local pointer and
    // stays valid until a test destroys the node.
    engine::Image& NewImage() {
        const auto node = engine::Node::Create("Portrait");
        run.app.ActiveScene().AddRoot(node);
        return node->AddComponent<engine::Image>();
    }
    // Looks of one gender differ by skin alone here, which is enough to make them separate entries
    // in the history.
    static AppearanceData Look(int skin, Gender gender = Gender::Male) { return {gender, skin, 0, 0, 0}; }
    /// Steps until no temporary figure is left.
    bool Settle() {
        return run.StepUntil(
            [&] { return !run.app.FindObjectOfType<PlayerIconUtil::DelayedRendererAndDestroy>(); });
    }

    // The members depend on this order: run is built from the server and the folder, and art needs
    // run's application.
    ArchiveServer server;
    TemporaryFolder data;
    ClientRun run{server, data.Path()};
    DollArt art{run.app};
};

TEST_F(PlayerIconUtilTest, RendersAHeadshotOnceAndServesTheSameLookFromTheHistory) {
    auto& image = NewImage();
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(1), {}, &image);
    // Searched for before any step, since the request itself creates the figure and the render
    // takes it away again.
    auto* figure = run.app.FindObjectOfType<PlayerIconUtil::DelayedRendererAndDestroy>();
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->Owner().WorldPosition(), glm::vec3(0, 0, -100));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(image.GetSprite());
    EXPECT_EQ(image.GetSprite()->Area().Size(), glm::vec2(256, 256));
    EXPECT_EQ(image.Owner().Tag(), PlayerIconUtil::HEADSHOT_TAG);
    // The camera is switched off between renders, so the search finds it only by including
    // inactive nodes.
    const auto* camera = run.app.FindObjectOfType<engine::CameraComponent>(engine::Search::IncludeInactive);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->Owner().Name(), "HeadshotCamera");
    EXPECT_FALSE(camera->Owner().ActiveSelf());
    EXPECT_EQ(camera->Owner().WorldPosition(), glm::vec3(-0.1f, 1.88f, -102));
    ASSERT_EQ(PlayerIconUtil::History().size(), 1u);

    auto& again = NewImage();
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(1), {}, &again);
    // The first figure brought the counter to 1; it would read 2 had this request made another.
    EXPECT_EQ(PlayerIconUtil::PositionCounter(), 1) << "served from the history without a figure";
    ASSERT_TRUE(again.GetSprite());
    EXPECT_EQ(again.GetSprite(), image.GetSprite()) << "one picture, which neither image can change";
    EXPECT_TRUE(again.GetSprite()->SourceTexture()->CanRemake())
        << "packed, so that a device holds its pixels";

    PlayerIconUtil::TryCleanup(&again);
    EXPECT_FALSE(again.GetSprite());
    EXPECT_EQ(again.Owner().Tag(), "Untagged");
    auto& foreign = NewImage();
    foreign.SetSprite(testing::Named("Crest"));
    PlayerIconUtil::TryCleanup(&foreign);
    EXPECT_TRUE(foreign.GetSprite()) << "pictures from elsewhere are left alone";
}

TEST_F(PlayerIconUtilTest, TwoRequestsInOneFrameRenderTwiceAndTheSecondFigureStandsApart) {
    auto& image = NewImage();
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(2), {}, &image);
    // A picture enters the history only once it is rendered, so this request finds nothing there
    // although the look is the same. That is why the history ends with two entries for one look.
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(2), {}, &image);
    const auto figures = run.app.FindObjectsOfType<PlayerIconUtil::DelayedRendererAndDestroy>();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[1]->Owner().WorldPosition(), glm::vec3(1, 1, -100));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerIconUtil::History().size(), 2u);
}

TEST_F(PlayerIconUtilTest, ALookThatCannotBeDressedGivesUpAndLeavesNoHistory) {
    auto& image = NewImage();
    // Two ways to fail: a gender that has no doll, and one whose archive is absent. In both cases
    // the temporary figure still has to go away, or Settle would not return true.
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(0, Gender::None), {}, &image);
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(0, Gender::Female), {}, &image);  // no such archive
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(PlayerIconUtil::History().empty());
    EXPECT_FALSE(image.GetSprite());
    // A missing look is turned down at once: there is no figure even before the next step.
    PlayerIconUtil::TryRequestAndDrawPortrait(std::nullopt, {}, &image);
    EXPECT_FALSE(run.app.FindObjectOfType<PlayerIconUtil::DelayedRendererAndDestroy>());
}

TEST_F(PlayerIconUtilTest, AnImageGoneBeforeTheRenderIsSkippedAndOldHeadshotsFallOutButImagesKeepTheirs) {
    auto& doomed = NewImage();
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(0), {}, &doomed);
    // Destroyed at once, so that the image is gone by the time its figure is rendered. The picture
    // is kept all the same, as the single history entry shows.
    run.app.DestroyImmediate(doomed.Owner());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerIconUtil::History().size(), 1u);

    auto& oldest = NewImage();
    // Answered from the entry that the destroyed image's request left behind, so no Settle is
    // needed before the loop.
    PlayerIconUtil::TryRequestAndDrawPortrait(Look(0), {}, &oldest);
    // Together with skin 0 this makes HISTORY_SIZE + 1 pictures for HISTORY_SIZE places, so one
    // has to go, and it must be the oldest. Settling in each turn keeps the renders in order.
    for (int skin = 1; skin <= PlayerIconUtil::HISTORY_SIZE; ++skin) {
        PlayerIconUtil::TryRequestAndDrawPortrait(Look(skin), {}, &NewImage());
        ASSERT_TRUE(Settle());
    }
    ASSERT_EQ(PlayerIconUtil::History().size(), static_cast<std::size_t>(PlayerIconUtil::HISTORY_SIZE));
    for (const auto& entry : PlayerIconUtil::History()) EXPECT_NE(entry->appearance, Look(0));
    ASSERT_TRUE(oldest.GetSprite());
    EXPECT_TRUE(oldest.GetSprite()->SourceTexture());
}

}  // namespace
}  // namespace corvel
