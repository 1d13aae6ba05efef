/*
 * Reads a bone figure with its keyframed animations from XML and plays them on numbered tracks.
 * Parse builds the asset, checking names and sorting keys; an AnimationState then shares that
 * asset and keeps its own clock for each track. Update moves those clocks, raises events and hands
 * over to queued entries, while Pose changes nothing and turns the clocks into one matrix per
 * bone. Pose relies on parents being stored before their children, and Sample on keys in time
 * order. Handlers run inside calls that change tracks, so a track gets its new entry before the
 * old one is reported as ended.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/text/RichText.h"

namespace corvel::engine {

namespace {

// Scales first, then rotates, then moves. With 90 degrees and a scale of (2, 1) the x axis becomes
// (0, 2): the stretch follows the bone's own axis, not its parent's.
glm::mat3 Affine(const glm::vec2& position, float degrees, const glm::vec2& scale) {
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians), s = std::sin(radians);
    // Column-major: x axis, y axis, translation.
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0), glm::vec3(-s * scale.y, c * scale.y, 0),
                     glm::vec3(position, 1));
}

glm::vec2 Sample(const std::vector<SkeletonData::Key>& keys, float time, glm::vec2 fallback) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave a time strictly between the first and last key, so the search finds
    // a key that has one before it. Of several keys at one inner time, the last starts the next
    // span, which lets a value jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const SkeletonData::Key& key) { return t < key.time; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    const float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
    return a.value + (b.value - a.value) * t;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// Fills a new object and throws on the first error, so a caller gets a complete asset or none.
// Elements are read by kind, bones first, so attachments and animations may stand above the bones
// they name.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& fileName) {
    pugi::xml_document document;
    if (auto parsed = document.load_buffer(text.data(), text.size()); !parsed)
        throw std::runtime_error(fmt::format("{}: {}", fileName, parsed.description()));
    auto root = document.child("Skeleton");
    if (!root) throw std::runtime_error(fileName + ": a skeleton file starts with <Skeleton>");
    auto data = std::make_shared<SkeletonData>();
    data->SetName(std::filesystem::path(fileName).stem().string());
    data->atlas = root.attribute("atlas").value();
    auto fail = [&](const std::string& why) { throw std::runtime_error(fileName + ": " + why); };
    // Throws for an unknown name, so no negative index gets into an attachment or timeline, where
    // it is later used unchecked.
    auto boneIndex = [&](const pugi::xml_node& node, const char* attribute) {
        const int index = data->FindBone(node.attribute(attribute).value());
        if (index < 0) fail(fmt::format("no bone \"{}\"", node.attribute(attribute).value()));
        return index;
    };
    for (auto node : root.children("Bone")) {
        Bone bone;
        bone.name = node.attribute("name").value();
        if (bone.name.empty() || data->FindBone(bone.name) >= 0) fail("each bone needs a name of its own");
        // The lookup sees just the bones read so far, so a parent has to be listed before its
        // children and a cycle cannot be written. Leaving the attribute out makes a root; an empty
        // one is looked up as a name and fails.
        bone.parent = node.attribute("parent") ? boneIndex(node, "parent") : -1;
        bone.position = {node.attribute("x").as_float(), node.attribute("y").as_float()};
        bone.rotation = node.attribute("rotation").as_float();
        bone.scale = {node.attribute("scaleX").as_float(1), node.attribute("scaleY").as_float(1)};
        data->bones.push_back(std::move(bone));
    }
    if (data->bones.empty()) fail("a skeleton needs a bone");
    for (auto node : root.children("Attachment")) {
        Attachment attachment;
        attachment.bone = boneIndex(node, "bone");
        attachment.region = node.attribute("region").value();
        attachment.position = {node.attribute("x").as_float(), node.attribute("y").as_float()};
        attachment.rotation = node.attribute("rotation").as_float();
        attachment.size = {node.attribute("width").as_float(1), node.attribute("height").as_float(1)};
        if (auto color = node.attribute("color")) {
            const auto parsed = RichText::ParseColor(color.value());
            if (!parsed) fail(fmt::format("\"{}\" is no colour", color.value()));
            attachment.color = *parsed;
        }
        data->attachments.push_back(std::move(attachment));
    }
    for (auto node : root.children("Animation")) {
        Animation animation;
        animation.name = node.attribute("name").value();
        animation.duration = node.attribute("duration").as_float();
        if (animation.name.empty() || animation.duration < 0)
            fail("an animation needs a name and a duration");
        for (auto key : node.children()) {
            const std::string_view kind = key.name();
            // Events belong to the whole animation, so they are done before the bone lookup, which
            // would throw for them.
            if (kind == "Event") {
                animation.events.push_back({key.attribute("name").value(), key.attribute("time").as_float()});
                continue;
            }
            Timeline::Kind timelineKind;
            glm::vec2 value;
            if (kind == "Rotate") {
                timelineKind = Timeline::Kind::Rotate;
                // The angle goes in x so that the three kinds share one key type; Pose reads x
                // alone for a rotation.
                value = {key.attribute("angle").as_float(), 0};
            } else if (kind == "Translate") {
                timelineKind = Timeline::Kind::Translate;
                value = {key.attribute("x").as_float(), key.attribute("y").as_float()};
            } else if (kind == "Scale") {
                timelineKind = Timeline::Kind::Scale;
                value = {key.attribute("x").as_float(1), key.attribute("y").as_float(1)};
            } else {
                fail(fmt::format("unknown key <{}>", kind));
            }
            const int bone = boneIndex(key, "bone");
            // Keys of one bone and kind collect in one timeline even when the file mixes them with
            // others. Two timelines for the same pair would not add up, as Pose lets the later one
            // overwrite.
            auto timeline =
                std::find_if(animation.timelines.begin(), animation.timelines.end(),
                             [&](const Timeline& t) { return t.bone == bone && t.kind == timelineKind; });
            if (timeline == animation.timelines.end())
                timeline =
                    animation.timelines.insert(animation.timelines.end(), Timeline{bone, timelineKind, {}});
            timeline->keys.push_back({key.attribute("time").as_float(), value});
        }
        // Sample needs ascending times for its end checks and its binary search. The stable sort
        // keeps keys of equal time in file order.
        for (auto& timeline : animation.timelines)
            std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                             [](const Key& a, const Key& b) { return a.time < b.time; });
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
        data->animations.insert_or_assign(animation.name, std::move(animation));
    }
    return data;
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SkeletonData::HasEvent(std::string_view name) const {
    for (const auto& [animationName, animation] : animations)
        for (const auto& event : animation.events)
            if (event.name == name) return true;
    return false;
}

// ---- AnimationState ----

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data(std::move(data)) {}

// Grows the list on demand: asking an empty state for track 3 creates tracks 0 to 3, the first
// three idle. ClearTrack and GetCurrent do not create tracks and treat a missing one as empty.
AnimationState::Track& AnimationState::TrackAt(int index) {
    if (index < 0 || index > 15) throw std::out_of_range("tracks run from 0 to 15");
    if (static_cast<std::size_t>(index) >= tracks.size()) tracks.resize(static_cast<std::size_t>(index) + 1);
    return tracks[static_cast<std::size_t>(index)];
}

// The entry is not on a track yet. It points into the asset's map, which the shared data pointer
// keeps alive as long as this state exists.
std::shared_ptr<TrackEntry> AnimationState::Make(std::string_view name, bool loop) {
    const auto* animation = data->FindAnimation(name);
    if (!animation) return nullptr;
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    return entry;
}

// The flag is set before the event is raised, so a handler that clears or replaces tracks cannot
// make the same entry report its end twice. Null stands for a track that was idle.
void AnimationState::End(const std::shared_ptr<TrackEntry>& entry) {
    if (!entry || entry->ended) return;
    entry->ended = true;
    entry->OnEnd.Raise(*entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    auto entry = Make(name, loop);
    if (!entry) return nullptr;
    Track& target = TrackAt(track);
    // The new entry is in place before OnEnd is raised, so a handler sees it as current and may
    // itself set another. The entry returned need not be the current one by then.
    auto cut = std::move(target.current);
    target.queue.clear();
    target.current = entry;
    End(cut);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
    auto entry = Make(name, loop);
    if (!entry) return nullptr;
    entry->delay = std::max(0.0f, delay);
    Track& target = TrackAt(track);
    // On an idle track the delay goes unused, since Advance reads the delay of queued entries
    // alone.
    if (!target.current)
        target.current = entry;
    else
        target.queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks.size()) return;
    Track& target = tracks[static_cast<std::size_t>(track)];
    auto cut = std::move(target.current);
    target.queue.clear();
    End(cut);
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks.size()) return nullptr;
    return tracks[static_cast<std::size_t>(track)].current;
}

void AnimationState::Update(float deltaSeconds) {
    for (std::size_t i = 0; i < tracks.size(); ++i) Advance(tracks[i], deltaSeconds);
}

void AnimationState::Advance(Track& track, float delta) {
    auto entry = track.current;  // Handlers may change the track; keep the entry alive.
    if (!entry) return;
    const float duration = entry->animation->duration;
    const float before = entry->trackTime;
    const float after = before + delta;
    entry->trackTime = after;
    // Events from the time before up to the time after, once per pass of a looping animation, in order.
    std::vector<std::pair<float, const std::string*>> passed;
    for (const auto& event : entry->animation->events) {
        // A single pass compares event times directly with the clock. A zero length has to go this
        // way too, as the loop below divides by the duration.
        if (!entry->loop || duration <= 0) {
            const bool atEnd = event.time >= duration && after >= duration && before < duration;
            if ((event.time >= before && event.time < after) || atEnd)
                passed.emplace_back(event.time, &event.name);
            continue;
        }
        // k is the first pass in which the event is not before the old time. With duration 0.8, an
        // event at 0.35 and a step from 1.0 to 1.2, k = ceil(0.81) = 1 gives 1.15, which is
        // raised. A time equal to the new clock is left for the next step. The limit of 64 passes
        // per event bounds a long step over a tiny duration.
        for (float k = std::ceil((before - event.time) / duration), n = 0; n < 64; ++k, ++n) {
            const float at = event.time + k * duration;
            if (at >= after) break;
            if (at >= before) passed.emplace_back(at, &event.name);
        }
    }
    // Times were gathered event by event, so a step over two passes lists both times of one event
    // before the next event's. Sorting restores playing order.
    std::stable_sort(passed.begin(), passed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, name] : passed) entry->OnEvent.Raise(*entry, *name);
    // A looping entry does not give way to the queue. If a handler has replaced the entry, its
    // successor is already chosen and the queue is left alone.
    if (entry->loop || track.current != entry || track.queue.empty()) return;
    const auto& next = track.queue.front();
    if (after >= duration + next->delay) {
        // Copied, because the erase changes the slot that next refers to.
        auto following = next;
        track.queue.erase(track.queue.begin());
        // Time past the end is carried over: with duration 0.8, delay 0.2 and the clock at 1.05,
        // the successor starts at 0.05.
        following->trackTime = after - duration - following->delay;
        track.current = following;
        End(entry);
    }
}

// Tracks write offsets from the resting pose, not from each other. Where two move the same
// property of a bone the higher track wins; properties it has no keys for keep the lower track's
// value.
std::vector<glm::mat3> AnimationState::Pose() const {
    const auto& bones = data->Bones();
    std::vector<glm::vec2> position(bones.size()), scale(bones.size());
    std::vector<float> rotation(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        position[i] = bones[i].position;
        rotation[i] = bones[i].rotation;
        scale[i] = bones[i].scale;
    }
    for (const auto& track : tracks) {
        if (!track.current) continue;
        const auto& entry = *track.current;
        const float duration = entry.animation->duration;
        float time = entry.trackTime;
        // A loop wraps, so 1.0 in a length of 0.8 becomes 0.2. Any other entry is held at its last
        // pose while its clock runs on, which the queue's delay needs.
        if (entry.loop && duration > 0) time = std::fmod(time, duration);
        time = std::min(time, duration);
        for (const auto& timeline : entry.animation->timelines) {
            const auto bone = static_cast<std::size_t>(timeline.bone);
            switch (timeline.kind) {
                case SkeletonData::Timeline::Kind::Rotate:
                    rotation[bone] = bones[bone].rotation + Sample(timeline.keys, time, {0, 0}).x;
                    break;
                case SkeletonData::Timeline::Kind::Translate:
                    position[bone] = bones[bone].position + Sample(timeline.keys, time, {0, 0});
                    break;
                case SkeletonData::Timeline::Kind::Scale:
                    scale[bone] = bones[bone].scale * Sample(timeline.keys, time, {1, 1});
                    break;
            }
        }
    }
    std::vector<glm::mat3> world(bones.size());
    // One pass is enough because a parent has a lower index than its children, so its matrix is
    // ready.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const glm::mat3 local = Affine(position[i], rotation[i], scale[i]);
        world[i] = bones[i].parent >= 0 ? world[static_cast<std::size_t>(bones[i].parent)] * local : local;
    }
    return world;
}

}  // namespace corvel::engine
