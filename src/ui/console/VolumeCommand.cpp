/*
 * Answers a volume command from its argument words. Execute chooses the target by the first word,
 * then either reports the current volume or passes the number and a setter to
 * ParseAndTrySetVolume, which parses, clamps and calls the setter.
 */
#include "ui/console/VolumeCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "ui/audio/AudioManager.h"

namespace corvel {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

/// The whole text as a float, a leading plus allowed; none for anything else.
std::optional<float> ReadNumber(std::string_view text) {
    // from_chars takes a leading minus but refuses a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The second test refuses trailing text: "0,5" stops at the comma. A value too large for a
    // float, such as 1e99, is an error and so is refused, not clamped.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::string VolumeCommand::ParseAndTrySetVolume(std::string_view volumeStr,
                                                const SetVolumeCallback& setVolume) {
    const auto value = ReadNumber(volumeStr);
    // NaN reads as a number but passes every clamp unchanged, and would be stored as the volume.
    if (!value || std::isnan(*value)) return std::string(ILLEGAL_NUMBER);
    // Numbers outside the range are accepted and limited: 1.5 sets 1 and -2 sets 0.
    if (setVolume) setVolume(std::clamp(*value, 0.0f, 1.0f));
    return std::string(VALUE_CHANGED);
}

std::string VolumeCommand::Execute(const std::vector<std::string>& args) {
    if (args.empty()) return std::string(MISSING_ARGUMENTS);
    // May be null: the reports then show 0 and the setters do nothing.
    auto* audio = AudioManager::Instance();
    const auto field = Lower(args[0]);
    if (field == "music") {
        if (args.size() < 2)
            return fmt::format("The music volume is set to {}", audio ? audio->MusicVolume() : 0.0f);
        return ParseAndTrySetVolume(args[1], [audio](float volume) {
            if (audio) audio->SetMusicVolume(volume);
        });
    }
    if (field == "sfx") {
        if (args.size() < 2)
            return fmt::format("The sfx volume is set to {}", audio ? audio->SFXVolume() : 0.0f);
        return ParseAndTrySetVolume(args[1], [audio](float volume) {
            if (audio) audio->SetSFXVolume(volume);
        });
    }
    // A first word that names no field must be the number for both volumes, so an unknown field
    // name gets the illegal number reply.
    return ParseAndTrySetVolume(args[0], [audio](float volume) {
        if (!audio) return;
        audio->SetMusicVolume(volume);
        audio->SetSFXVolume(volume);
    });
}

}  // namespace corvel
