#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace corvel::engine {

class AudioMixer;

/// A branch of the mixer that sources play into. Its gain is its own volume parameter's (when it has
/// one) times its parent's.
class AudioMixerGroup final : public Object {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent,
                    std::string volumeParameter);

    AudioMixer* Mixer() const { return mixer; }
    AudioMixerGroup* Parent() const { return parent; }
    const std::string& VolumeParameter() const { return volumeParameter; }
    /// The linear gain of the path from this group to the master.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer;
    AudioMixerGroup* parent;
    std::string volumeParameter;
};

/// The tree of groups and their exposed parameters, in decibels.
class AudioMixer final : public Object {
public:
    explicit AudioMixer(std::string name);

    /// Adds a group under another (or under the master, with none). A volume parameter of that name is
    /// exposed at 0 dB when the group has one.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr,
                              std::string volumeParameter = {});
    AudioMixerGroup& Master() { return *groups.front(); }
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups; }

    /// False when no parameter of that name is exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    std::optional<float> GetFloat(std::string_view parameter) const;

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
    std::map<std::string, float, std::less<>> parameters;
};

}  // namespace corvel::engine
