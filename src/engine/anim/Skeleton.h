#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

/// A figure made of rigid pictures on a tree of bones, with named keyframed animations and events.
/// Attachments draw in the order listed, the first at the back; each region names a sprite of the atlas.
/// Files are XML:
///
///   <Skeleton atlas="Figures/Wolf">
///     <Bone name="root"/> <Bone name="head" parent="root" x="0.4" y="0.6" rotation="10"/>
///     <Attachment bone="head" region="head" x="0" y="0" width="0.5" height="0.4" color="#ffffff"/>
///     <Animation name="attack" duration="0.8">
///       <Rotate bone="head" time="0.2" angle="-25"/> <Translate bone="root" time="0.4" x="0.3" y="0"/>
///       <Scale bone="root" time="0.4" x="1.1" y="0.9"/> <Event name="effect" time="0.35"/>
///     </Animation>
///   </Skeleton>
class SkeletonData final : public Object {
public:
    struct Bone {
        std::string name;
        int parent = -1;
        glm::vec2 position{0};
        float rotation = 0;  // Degrees, counter-clockwise.
        glm::vec2 scale{1};
    };
    struct Attachment {
        int bone = 0;
        std::string region;
        glm::vec2 position{0};
        float rotation = 0;
        glm::vec2 size{1};
        Color color;
    };
    struct Key {
        float time = 0;
        glm::vec2 value{0};
    };
    struct Timeline {
        int bone = 0;
        enum class Kind { Rotate, Translate, Scale } kind = Kind::Rotate;
        std::vector<Key> keys;
    };
    struct EventKey {
        std::string name;
        float time = 0;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<Timeline> timelines;
        std::vector<EventKey> events;
    };

    static std::shared_ptr<SkeletonData> Load(const std::filesystem::path& file);
    /// Throws std::runtime_error naming the file and what is wrong.
    static std::shared_ptr<SkeletonData> Parse(std::string_view text, const std::string& fileName);

    const std::vector<Bone>& Bones() const { return bones; }
    const std::vector<Attachment>& Attachments() const { return attachments; }
    const std::string& Atlas() const { return atlas; }
    const Animation* FindAnimation(std::string_view name) const;
    int FindBone(std::string_view name) const;
    /// Whether any animation has an event of this name.
    bool HasEvent(std::string_view name) const;

private:
    std::vector<Bone> bones;
    std::vector<Attachment> attachments;
    std::map<std::string, Animation, std::less<>> animations;
    std::string atlas;
};

/// One animation playing or waiting on a track.
class TrackEntry {
public:
    const SkeletonData::Animation& Animation() const { return *animation; }
    bool Loop() const { return loop; }
    float TrackTime() const { return trackTime; }
    /// Writable, for a random start in an idle loop.
    void SetTrackTime(float value) { trackTime = value; }
    float AnimationEnd() const { return animation->duration; }
    float Delay() const { return delay; }

    /// An animation event passed; raised from the skeleton's update.
    Event<TrackEntry&, const std::string&> OnEvent;
    /// The entry stopped being played: replaced, cleared or ended with a successor.
    Event<TrackEntry&> OnEnd;

private:
    friend class AnimationState;
    const SkeletonData::Animation* animation = nullptr;
    bool loop = false;
    float trackTime = 0;
    float delay = 0;
    bool ended = false;
};

/// Tracks of animations with their queues. Only whole animations are played; nothing is mixed.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Plays at once on the track, ending what was there and dropping its queue. None for an unknown name.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    /// Queues behind the track's last entry; it starts when a non-looping one before it ends (after the
    /// delay), or at once on an empty track.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(tracks.size()); }

    void Update(float deltaSeconds);
    /// The pose of every bone in skeleton space after the current animations.
    std::vector<glm::mat3> Pose() const;
    const SkeletonData& Data() const { return *data; }

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };
    std::shared_ptr<TrackEntry> Make(std::string_view name, bool loop);
    Track& TrackAt(int index);
    void End(const std::shared_ptr<TrackEntry>& entry);
    void Advance(Track& track, float delta);

    std::shared_ptr<const SkeletonData> data;
    std::vector<Track> tracks;
};

}  // namespace corvel::engine
