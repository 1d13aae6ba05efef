#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

/// The console's VOLUME: reads or sets the music and sound-effect volumes, and answers with a line.
struct VolumeCommand {
    using SetVolumeCallback = std::function<void(float)>;

    static constexpr std::string_view name = "VOLUME";
    static constexpr std::string_view description = "Set the volume of the specified field.";
    static constexpr std::string_view usage =
        "\nVOLUME <Number from 0 to 1> <-- sets both values\nVOLUME MUSIC <Number from 0 to 1>\n"
        "VOLUME SFX <Number from 0 to 1>\n";

    static constexpr std::string_view MISSING_ARGUMENTS = "Error, missing arguments. Please see usage.";
    static constexpr std::string_view ILLEGAL_NUMBER = "Illegal number value. Use a number between 0 and 1";
    static constexpr std::string_view VALUE_CHANGED = "Value Changed.";

    /// The reply to the words after the command word.
    static std::string Execute(const std::vector<std::string>& args);
    /// Reads the number with a decimal point whatever the system's locale, clamps it to 0..1 and hands it
    /// on; a text that is no number, or not a number at all (NaN), changes nothing.
    static std::string ParseAndTrySetVolume(std::string_view volumeStr, const SetVolumeCallback& setVolume);
};

}  // namespace corvel
