/*
 * Checks the console's volume command, first by calling it with ready-made arguments against a
 * live audio manager, then through the console's own splitting and dispatch of a typed line. Both
 * the reply and the volumes left behind are compared, so a refused value must also leave the
 * manager untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioTypes.h"
#include "ui/console/Console.h"
#include "ui/console/VolumeCommand.h"

namespace corvel {
namespace {

class VolumeCommandTest : public ::testing::Test {
protected:
    VolumeCommandTest()
        : app(engine::Application::Options{
              {std::filesystem::temp_directory_path() / "corvel-no-package"}, 5, true}) {
        RegisterAudioTypes(app);
        // The manager is fetched after the types are registered, and one frame runs before a test
        // touches the volumes.
        manager = AudioManager::Instance();
        app.Step(1.0 / 60);
    }

    engine::Application app;
    AudioManager* manager = nullptr;
};

TEST_F(VolumeCommandTest, ReadsAndSetsTheVolumesAndRefusesWhatIsNoNumberBetweenZeroAndOne) {
    const struct {
        std::vector<std::string> args;
        std::string reply;
        // The volumes expected after the command. A lone number sets both, a name alone only
        // reads, and a name with a number sets that one: "music 0.25" leaves the effects at 1.
        // Numbers out of range are accepted and clamped, so "SFX 7" gives 1 and "-3" gives 0.0001.
        float music, sfx;
    } cases[] = {
        {{}, "Error, missing arguments. Please see usage.", 0.8f, 1},
        {{"MUSIC"}, "The music volume is set to 0.8", 0.8f, 1},
        {{"Music"}, "The music volume is set to 0.8", 0.8f, 1},
        {{"sfx"}, "The sfx volume is set to 1", 0.8f, 1},
        {{"0.5"}, "Value Changed.", 0.5f, 0.5f},
        {{"SFX", "7"}, "Value Changed.", 0.8f, 1},
        {{"music", "0.25"}, "Value Changed.", 0.25f, 1},
        {{"0"}, "Value Changed.", 0.0001f, 0.0001f},
        {{"-3"}, "Value Changed.", 0.0001f, 0.0001f},
        {{"SFX", "loud"}, "Illegal number value. Use a number between 0 and 1", 0.8f, 1},
        // NaN is a number to a parser, but no volume: it passes every clamp unchanged.
        {{"SFX", "NaN"}, "Illegal number value. Use a number between 0 and 1", 0.8f, 1},
        {{"nan"}, "Illegal number value. Use a number between 0 and 1", 0.8f, 1},
        {{"0,5"}, "Illegal number value. Use a number between 0 and 1", 0.8f, 1},
        {{"0.5x"}, "Illegal number value. Use a number between 0 and 1", 0.8f, 1},
    };
    for (const auto& [args, reply, music, sfx] : cases) {
        // Each case starts from 0.8 and 1 again. The two differ, so a reply that read the wrong
        // volume would show.
        manager->SetMusicVolume(0.8f);
        manager->SetSFXVolume(1);
        // Calling front() on an empty vector is undefined, so the case without arguments gets a
        // label of its own.
        const std::string joined = args.empty() ? std::string("(none)") : args.front();
        EXPECT_EQ(VolumeCommand::Execute(args), reply) << joined;
        EXPECT_FLOAT_EQ(manager->MusicVolume(), music) << joined;
        EXPECT_FLOAT_EQ(manager->SFXVolume(), sfx) << joined;
    }
}

TEST(ConsoleCommands, SplitAtBlanksAndMatchTheCommandWordInAnyCase) {
    // Leading, trailing and repeated blanks yield no empty words, and the words keep their case;
    // only the lookup of the command ignores it.
    EXPECT_EQ(ConsoleController::SplitWords("  VOLUME   SFX 0.5 "),
              (std::vector<std::string>{"VOLUME", "SFX", "0.5"}));
    EXPECT_TRUE(ConsoleController::SplitWords("   ").empty());
    EXPECT_EQ(ConsoleController::Run("volume"), "Error, missing arguments. Please see usage.");
    // The reply repeats just the command word, as it was typed, without its arguments.
    EXPECT_EQ(ConsoleController::Run("HELP me"), "Unknown command: HELP");
    EXPECT_EQ(ConsoleController::Run(""), "");
}

}  // namespace
}  // namespace corvel
