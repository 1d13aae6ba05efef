/*
 * Loads named animation states from XML and plays one at a time on a node and on nodes found from
 * it by path. Load reads the file and hands the text to Parse, which throws with the file name
 * when the content is malformed. Play selects a state and poses it at once; after that Update
 * feeds the frame time to Advance, which moves the clock, follows a state's next link, poses
 * through Apply and raises OnStateEnded last. The player keeps the current state by name and looks
 * it up at each step, so an unknown name or a missing set simply does nothing.
 */
#include "engine/anim/AnimationPlayer.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <pugixml.hpp>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

std::shared_ptr<AnimationStates> AnimationStates::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::shared_ptr<AnimationStates> AnimationStates::Parse(std::string_view text, const std::string& fileName) {
    pugi::xml_document document;
    if (auto parsed = document.load_buffer(text.data(), text.size()); !parsed)
        throw std::runtime_error(fmt::format("{}: {}", fileName, parsed.description()));
    auto root = document.child("Animations");
    if (!root) throw std::runtime_error(fileName + ": an animation file starts with <Animations>");
    auto result = std::make_shared<AnimationStates>();
    // The set is named after the file without folder or extension: "anims/hero.anim" gives "hero".
    result->SetName(std::filesystem::path(fileName).stem().string());
    for (auto node : root.children("State")) {
        State state;
        state.name = node.attribute("name").value();
        state.duration = node.attribute("duration").as_float(1);
        state.loop = node.attribute("loop").as_bool();
        state.next = node.attribute("next").value();
        // Written as a negation so that NaN is rejected too. Apply and Advance use the duration as
        // a divisor in fmod, so it must not be 0.
        if (state.name.empty() || !(state.duration > 0))
            throw std::runtime_error(fileName + ": a state needs a name and a positive duration");
        for (auto curveNode : node.children("Curve")) {
            static const std::map<std::string, Property, std::less<>> PROPERTIES = {
                {"x", Property::X},           {"y", Property::Y},           {"rotation", Property::Rotation},
                {"scaleX", Property::ScaleX}, {"scaleY", Property::ScaleY},
            };
            // The transparent comparator of the map lets the lookup take a string_view without
            // building a string.
            auto property = PROPERTIES.find(std::string_view(curveNode.attribute("property").value()));
            if (property == PROPERTIES.end())
                throw std::runtime_error(fmt::format("{}: unknown property \"{}\"", fileName,
                                                     curveNode.attribute("property").value()));
            std::vector<AnimationCurve::Key> keys;
            // Runs parallel to keys, because a missing tangent reads as 0 and could not be told
            // from a written 0 later.
            std::vector<bool> given;
            for (auto key : curveNode.children("Key")) {
                keys.push_back({key.attribute("time").as_float(), key.attribute("value").as_float(),
                                key.attribute("inTangent").as_float(),
                                key.attribute("outTangent").as_float()});
                // One written tangent is enough to count as given; the other then stays 0 if it is
                // missing.
                given.push_back(key.attribute("inTangent") || key.attribute("outTangent"));
            }
            // Keys without tangents move in straight lines between their neighbours.
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (given[i]) continue;
                auto slope = [&](std::size_t a, std::size_t b) {
                    const float span = keys[b].time - keys[a].time;
                    return span > 0 ? (keys[b].value - keys[a].value) / span : 0.0f;
                };
                // The first key borrows the slope after it, and a lone key gets 0. Values 0, 10,
                // 10 at times 0, 1, 2 give in and out slopes of 10 and 10, 10 and 0, then 0 and 0.
                // Neighbours are taken in file order, before the curve sorts its keys.
                keys[i].inTangent = i > 0 ? slope(i - 1, i) : (i + 1 < keys.size() ? slope(i, i + 1) : 0.0f);
                keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : keys[i].inTangent;
            }
            state.curves.push_back(
                {curveNode.attribute("path").value(), property->second, AnimationCurve(keys)});
        }
        // A later state with the same name replaces the earlier one.
        result->states.insert_or_assign(state.name, std::move(state));
    }
    return result;
}

const AnimationStates::State* AnimationStates::Find(std::string_view name) const {
    auto it = states.find(name);
    return it == states.end() ? nullptr : &it->second;
}

void AnimationPlayer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("states", asset);
    fields.Optional("state", startState);
    fields.Optional("speed", speed);
}

void AnimationPlayer::SetStates(std::shared_ptr<AnimationStates> value) {
    states = std::move(value);
    // Kept in step with states, so that Describe lists the set that is playing.
    asset = Ref<AnimationStates>(states);
}

void AnimationPlayer::Awake() {
    // A set given through SetStates wins over the described asset. This comes before Play, which
    // does nothing without a set.
    if (!states && asset) states = asset.Lock();
    if (!startState.empty()) Play(startState);
}

void AnimationPlayer::Play(std::string_view state) {
    Play(state, 0, 0);
}

// The unnamed int has no effect. An unknown state leaves the current one playing, and a
// normalizedTime of 0.5 starts a 2 second state at 1 second.
void AnimationPlayer::Play(std::string_view state, int, float normalizedTime) {
    const auto* found = states ? states->Find(state) : nullptr;
    if (!found) return;
    current = found->name;
    time = normalizedTime * found->duration;
    Apply();
}

void AnimationPlayer::Update() {
    Advance(Application::Current().Time().deltaTime);
}

void AnimationPlayer::Advance(float deltaSeconds) {
    const auto* state = states ? states->Find(current) : nullptr;
    if (!state) return;
    // Taken before the clock moves, so the end is reported only in the step that crosses it and
    // not on each later step while the last pose is held.
    const bool running = !state->loop && time < state->duration;
    time += deltaSeconds * speed;
    const bool ended = running && time >= state->duration;
    const std::string endedName = ended ? state->name : std::string();
    if (time >= state->duration && !state->loop && !state->next.empty()) {
        // Attacks and hurts return to their next state by themselves.
        const float over = time - state->duration;
        // If the next state does not exist, the finished one stays current and Apply holds its
        // last pose.
        if (const auto* next = states->Find(state->next)) {
            current = next->name;
            // The time past the end carries over: a 0.5 second state at 0.45 advanced by 0.1
            // starts its next state at about 0.05. A looping successor wraps the rest, any other
            // stops at its own end.
            time = next->loop ? std::fmod(over, next->duration) : std::min(over, next->duration);
        }
    }
    Apply();
    // Raised last, so a handler that calls Play is not overwritten by this step. The name is a
    // copy and stays valid even if a handler replaces the set.
    if (ended) OnStateEnded.Raise(endedName);
}

void AnimationPlayer::Apply() {
    const auto* state = states ? states->Find(current) : nullptr;
    // Without an owner Play still records state and time, but no node is posed.
    if (!state || !OwnerOrNull()) return;
    // A looping clock keeps growing in Advance and is wrapped only here: time 2.5 in a 1 second
    // state gives 0.5 when looping and 1 otherwise.
    const float local = state->loop ? std::fmod(time, state->duration) : std::min(time, state->duration);
    for (const auto& curve : state->curves) {
        Node* node = curve.path.empty() ? &Owner() : Owner().Find(curve.path);
        // A curve whose node is not found is skipped; the other curves still apply.
        if (!node) continue;
        const float value = curve.curve.Evaluate(local);
        // Starts from the node's present values, so a curve changes one component and separate x
        // and y curves on one node add up.
        glm::vec3 position = node->LocalPosition();
        glm::vec3 scale = node->LocalScale();
        switch (curve.property) {
            case AnimationStates::Property::X:
                position.x = value;
                break;
            case AnimationStates::Property::Y:
                position.y = value;
                break;
            case AnimationStates::Property::ScaleX:
                scale.x = value;
                break;
            case AnimationStates::Property::ScaleY:
                scale.y = value;
                break;
            case AnimationStates::Property::Rotation:
                // The value is in degrees about z and replaces the whole rotation, including any
                // turn about x or y.
                node->SetLocalRotation(glm::quat(glm::vec3(0, 0, glm::radians(value))));
                // Goes on to the next curve, since position and scale are unchanged here.
                continue;
        }
        node->SetLocalPosition(position);
        node->SetLocalScale(scale);
    }
}

}  // namespace corvel::engine
