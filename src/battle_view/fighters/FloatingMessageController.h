#pragma once

#include <deque>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

namespace engine {
class Text;
}

class AbstractFighter;
class EnemyFighter;
struct DamageValues;

/// The numbers of an enemy's health changes, rising from its name plate and fading: "-25", "-40
/// CRITICAL", "-12 GLANCE". They start one at a time, a short delay apart, and each lives a fixed time.
class FloatingMessageController final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Setup(const std::shared_ptr<EnemyFighter>& enemy);
    void OnFighterHealthChanged(AbstractFighter* changed, const std::shared_ptr<DamageValues>& damageValues);
    void QueueMessage(std::string message);
    /// One message's life: it rises from start to end while the curves set its size and transparency,
    /// and is removed at the end.
    engine::Routine MessageAnimator(glm::vec3 startPosition, glm::vec3 endPosition, float messageDuration,
                                    engine::Ref<engine::Text> message);

    /// The text of a health change: the signed amount and the kind of hit.
    static std::string MessageFor(const DamageValues& damageValues);

    engine::Event<> OnCleanup;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartNextMessage();

    engine::Ref<engine::Text> textTemplate;
    float delay = 0.2f;
    float duration = 2;
    engine::AnimationCurve alphaCurve, movementCurve, sizeCurve;
    std::deque<std::string> queuedMessages;
    double lastMesssageTime = 0;
    std::weak_ptr<EnemyFighter> fighter;
};

}  // namespace corvel
