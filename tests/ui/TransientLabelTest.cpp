/*
 * Follows the notes on a TransientLabel frame by frame, from their making to the removal of the
 * label itself. A note goes when its maker is destroyed or its test returns true, and the label
 * outlasts its last note by five frames. The step counts are exact, so one Step more or less
 * shifts the checks after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "ui/templates/TransientLabel.h"

namespace corvel {
namespace {

TEST(TransientLabel, DropsEachNoteWithItsMakerAndGoesOnTheSixthFrameWithoutNotes) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    engine::Node& tagged = app.CreateNode("Tagged");
    engine::Node& maker = app.CreateNode("Maker");
    bool unwanted = false;
    TransientLabel::AddTo(tagged, &maker, "made by the maker");
    // Tagged is its own maker here, so while it lives only the test can end this note.
    TransientLabel::AddTo(tagged, &tagged, "wanted for a while", [&] { return unwanted; });
    app.Step(1.0 / 60);
    auto* label = tagged.GetComponent<TransientLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Entries().size(), 2u);
    EXPECT_EQ(label->Entries().front().note, "made by the maker");

    unwanted = true;
    app.Destroy(maker);
    app.Step(1.0 / 60);  // The maker goes at the end of this frame.
    app.Step(1.0 / 60);
    EXPECT_TRUE(label->Entries().empty());
    // The step before was the first without notes, so these four bring the count to five, one
    // short of removal.
    for (int frame = 2; frame <= 5; ++frame) app.Step(1.0 / 60);
    // A new note within the five frames starts the count again.
    TransientLabel::AddTo(tagged, &tagged, "again");
    EXPECT_EQ(tagged.GetComponent<TransientLabel>(), label) << "one label per object";
    app.Step(1.0 / 60);
    app.Destroy(tagged);
    app.Step(1.0 / 60);

    engine::Node& other = app.CreateNode("Other");
    engine::Node& passing = app.CreateNode("Passing");
    TransientLabel::AddTo(other, &passing, "");
    app.Destroy(passing);
    // Passing goes at the end of this step, so counting starts with the next one.
    app.Step(1.0 / 60);
    for (int frame = 1; frame <= 5; ++frame) {
        app.Step(1.0 / 60);
        EXPECT_NE(other.GetComponent<TransientLabel>(), nullptr) << "frame " << frame;
    }
    app.Step(1.0 / 60);
    EXPECT_EQ(other.GetComponent<TransientLabel>(), nullptr) << "the sixth frame without notes";
}

}  // namespace
}  // namespace corvel
