// Routines hosted by components. Kept apart from Scheduler.cpp so that the scheduler stands without
// the scene.
#include "engine/async/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace corvel::engine {

RoutineHost RoutineHost::Of(const Component& component) {
    std::weak_ptr<const Object> life = component.weak_from_this();
    return RoutineHost{life, [life, host = &component] {
                           const auto alive = life.lock();
                           if (!alive || host->IsDestroyed()) return std::string("(a destroyed component)");
                           const Node* node = host->OwnerOrNull();
                           const auto type = host->TypeName();
                           return node ? node->Path() + " (" + type + ")" : type;
                       }};
}

RoutineHandle Scheduler::Start(const Component& host, Routine routine) {
    return Start(RoutineHost::Of(host), std::move(routine));
}

}  // namespace corvel::engine
