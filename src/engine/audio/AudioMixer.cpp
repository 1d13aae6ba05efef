/*
 * Turns decibel levels set by name into the linear gain of a group. The levels live in the mixer's
 * map and a group keeps only the name of its own, so a SetFloat is heard at the next Gain, which
 * looks up each level again on its way to the root. Groups point to their mixer and parent without
 * owning them, so the mixer must outlive their use.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace corvel::engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent,
                                 std::string volumeParameter)
    : mixer(&mixer), parent(parent), volumeParameter(std::move(volumeParameter)) {
    SetName(std::move(name));
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* group = this; group; group = group->parent) {
        if (group->volumeParameter.empty()) continue;
        // A name that is not exposed leaves the gain as it is. With -20 dB here and -20 dB on the
        // parent, 0.1 * 0.1 gives 0.01.
        if (auto decibels = mixer->GetFloat(group->volumeParameter))
            gain *= std::pow(10.0f, *decibels / 20.0f);
    }
    return gain;
}

AudioMixer::AudioMixer(std::string name) {
    SetName(name);
    groups.push_back(std::make_shared<AudioMixerGroup>(*this, "Master", nullptr, ""));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent,
                                      std::string volumeParameter) {
    // A name already exposed keeps its present level, and the groups that share it move together.
    if (!volumeParameter.empty()) parameters.try_emplace(volumeParameter, 0.0f);
    groups.push_back(std::make_shared<AudioMixerGroup>(*this, std::move(name), parent ? parent : &Master(),
                                                       std::move(volumeParameter)));
    return *groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups)
        if (group->Name() == name) return group.get();
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = parameters.find(parameter);
    if (it == parameters.end()) return false;
    it->second = decibels;
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto it = parameters.find(parameter);
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

}  // namespace corvel::engine
