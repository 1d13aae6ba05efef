/*
 * Finds the quest hooks, checking that the root object exists before asking it.
 */
#include "world/WorldQuestHooks.h"

#include "client/root/Corvel2.h"

namespace corvel {

WorldQuestHooks* WorldQuestHooks::Current() {
    if (!Corvel2::InstanceExists()) return nullptr;
    return Corvel2::Instance().Part<WorldQuestHooks>().get();
}

}  // namespace corvel
