/*
 * Audio comes up at once in Awake, while a routine checks the server clock once per frame and then
 * sets up the timers in a fixed order.
 */
#include "app/startup/SingletonInitalizer.h"

#include "app/startup/StartupServices.h"
#include "client/time/TimeSyncTimer.h"
#include "data/codex/ContentUpdateTimer.h"
#include "data/time/DelayedActionTimer.h"
#include "data/time/ServerTime.h"
#include "engine/async/Scheduler.h"
#include "ui/audio/AudioManager.h"

namespace corvel {

void SingletonInitalizer::Awake() {
    AudioListenerManager::Initialize();
    engine::Scheduler::Current().Start(*this, InitializeServerTimeReady());
}

engine::Routine SingletonInitalizer::InitializeServerTimeReady() {
    while (!ServerTime::IsKnown()) co_yield engine::NextFrame{};
    // The hooks are read after the wait, so one filled in while the clock was still unknown
    // counts; calling an empty std::function would throw, hence the tests.
    const auto& services = StartupServices::Current();
    TimeSyncTimer::Initialize();
    if (services.initializeShopTimer) services.initializeShopTimer();
    ContentUpdateTimer::Initialize();
    DelayedActionTimer::Initialize();
    if (services.initializeMailTimer) services.initializeMailTimer();
    if (services.initializeDailyLoginTimer) services.initializeDailyLoginTimer();
}

}  // namespace corvel
