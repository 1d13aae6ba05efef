/*
 * Shows an enemy's health changes as floating texts. Each change that arrives from the enemy's
 * event is formatted and queued; Update takes at most one text per frame from the queue, and
 * StartNextMessage clones the template and hands the clone to a MessageAnimator routine. From then
 * on the clone is independent of the queue, so several texts can be in the air at once.
 */
#include "battle_view/fighters/FloatingMessageController.h"

#include <algorithm>

#include "battle/fighters/EnemyFighter.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

void FloatingMessageController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("textTemplate", textTemplate);
    fields.Optional("delay", delay);
    fields.Optional("duration", duration);
    fields("alphaCurve", alphaCurve);
    fields("movementCurve", movementCurve);
    fields("sizeCurve", sizeCurve);
}

void FloatingMessageController::Awake() {
    OnCleanup.Add([] {});
    // The template itself stays hidden; its copies are switched on one by one in StartNextMessage.
    if (auto* original = textTemplate.Get()) original->Owner().SetActive(false);
}

void FloatingMessageController::Setup(const std::shared_ptr<EnemyFighter>& enemy) {
    if (!enemy) return;
    // Only a weak reference is kept, so the controller doesn't prolong the enemy's life.
    fighter = enemy;
    enemy->OnFighterHealthChanged.Add(this, &FloatingMessageController::OnFighterHealthChanged);
}

std::string FloatingMessageController::MessageFor(const DamageValues& damageValues) {
    // A loss brings its own minus sign, but a gain gets no plus: healing 15 reads "15".
    std::string text = std::to_string(damageValues.amountChanged);
    if (damageValues.damageType == DamageType::Crit) text += " CRITICAL";
    if (damageValues.damageType == DamageType::Glance) text += " GLANCE";
    return text;
}

void FloatingMessageController::OnFighterHealthChanged(AbstractFighter* changed,
                                                       const std::shared_ptr<DamageValues>& damageValues) {
    // Changes that arrive after the enemy is gone are dropped.
    if (!changed || !damageValues || fighter.expired()) return;
    QueueMessage(MessageFor(*damageValues));
}

void FloatingMessageController::QueueMessage(std::string message) {
    queuedMessages.push_back(std::move(message));
}

void FloatingMessageController::Update() {
    const double now = engine::Application::Current().Time().scaledTime;
    // The comparison is strict: with a delay of 0.2 and the last start at 10.0, the next text
    // waits for a frame later than 10.2. An empty queue leaves the time untouched, so after a
    // quiet spell a new text starts at the next Update.
    if (queuedMessages.empty() || now <= lastMesssageTime + delay) return;
    lastMesssageTime = now;
    StartNextMessage();
}

void FloatingMessageController::StartNextMessage() {
    // The text is moved out before pop_front destroys its element. It leaves the queue even when
    // there is no template to show it.
    std::string text = std::move(queuedMessages.front());
    queuedMessages.pop_front();
    const auto* original = textTemplate.Get();
    if (!original) return;
    auto& message = engine::Instantiate(*original, &Owner(), false);
    message.Owner().SetActive(true);
    message.SetText(std::move(text));
    glm::vec4 rect{0};
    if (const auto* area = Owner().Rect()) rect = area->LocalRect();
    // The path runs over the height of the controller's rectangle: with y = -20 and w = 40 it goes
    // from -20 to 20 in local units. Without a rectangle both ends fall on the node's origin. The
    // points are turned into world positions once, so a text under way keeps its path if the node
    // moves.
    const glm::vec3 start = Owner().TransformPoint({0, rect.y, 0});
    const glm::vec3 end = Owner().TransformPoint({0, rect.y + rect.w, 0});
    // The routine belongs to the text, so that it ends with it.
    engine::Scheduler::Of(engine::Application::Current())
        .Start(message, MessageAnimator(start, end, duration, engine::Ref<engine::Text>(&message)));
}

engine::Routine FloatingMessageController::MessageAnimator(glm::vec3 startPosition, glm::vec3 endPosition,
                                                           float messageDuration,
                                                           engine::Ref<engine::Text> message) {
    if (!message) co_return;
    // The starting colour is kept so that each frame's alpha replaces the original alpha and
    // doesn't build on the previous frame's.
    const engine::Color base = message->GetColor();
    float t = 0;
    // The reference is fetched again each frame because the text may be destroyed between frames;
    // the routine then simply ends.
    while (auto* shown = message.Get()) {
        // Only the movement is held between 0 and 1; size and alpha take whatever their curves
        // return.
        const float along = std::clamp(movementCurve.Evaluate(t), 0.f, 1.f);
        shown->Owner().SetWorldPosition(startPosition + (endPosition - startPosition) * along);
        const float size = sizeCurve.Evaluate(t);
        shown->Owner().SetLocalScale({size, size, size});
        engine::Color color = base;
        color.a = alphaCurve.Evaluate(t);
        shown->SetColor(color);
        // The test follows the drawing, so the state at t = 1 is applied before the text is
        // disposed of.
        if (t >= 1) {
            SceneObjectExtensions::Dispose(shown->Owner());
            co_return;
        }
        // With a duration of 2 and a frame of 0.02 seconds, t grows by 0.01. A duration of zero or
        // less steps straight to 1, which also avoids the division.
        const float step =
            messageDuration > 0 ? engine::Application::Current().Time().deltaTime / messageDuration : 1;
        t = std::min(1.f, t + step);
        co_yield engine::NextFrame{};
    }
}

void FloatingMessageController::OnDestroy() {
    // For whoever hears the end of the floating messages; the controller's own subscription ended with it.
    OnCleanup.Raise();
}

}  // namespace corvel
