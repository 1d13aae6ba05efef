#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

/// Named states that move the parts of a figure made of sprites. Files are XML:
///
///   <Animations>
///     <State name="idle" duration="1.6" loop="true">
///       <Curve path="Body" property="y"><Key time="0" value="0"/><Key time="0.8" value="0.05"/></Curve>
///     </State>
///     <State name="attack" duration="0.5" next="idle">...</State>
///   </Animations>
///
/// A curve's path names a node below the player's ("" for its own); the properties are x, y,
/// rotation (degrees about z), scaleX and scaleY.
class AnimationStates final : public Object {
public:
    enum class Property { X, Y, Rotation, ScaleX, ScaleY };
    struct Curve {
        std::string path;
        Property property = Property::X;
        AnimationCurve curve;
    };
    struct State {
        std::string name;
        float duration = 1;
        bool loop = false;
        std::string next;
        std::vector<Curve> curves;
    };

    static std::shared_ptr<AnimationStates> Load(const std::filesystem::path& file);
    static std::shared_ptr<AnimationStates> Parse(std::string_view text, const std::string& fileName);
    const State* Find(std::string_view name) const;

private:
    std::map<std::string, State, std::less<>> states;
};

/// Plays the states of an AnimationStates asset on a node's children. Disabled, it holds its pose.
class AnimationPlayer final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetStates(std::shared_ptr<AnimationStates> value);
    /// Plays a state from its start; an unknown name is ignored.
    void Play(std::string_view state);
    /// Plays a state from a point given as a fraction of its length (the layer is always the only one).
    void Play(std::string_view state, int layer, float normalizedTime);
    const std::string& CurrentState() const { return current; }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    /// Poses the figure after moving the clock on by a time in seconds (times the speed).
    void Advance(float deltaSeconds);

    /// Raised with its name when a state that does not loop reaches its end, once each time it is played,
    /// after the figure has taken its last pose (or the first of the state that follows).
    Event<const std::string&> OnStateEnded;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();

    Ref<AnimationStates> asset;
    std::shared_ptr<AnimationStates> states;
    std::string startState;
    std::string current;
    float time = 0;
    float speed = 1;
};

}  // namespace corvel::engine
