#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace corvel {

/// The parts of starting and entering the game that other folders own: their timers, the store, the
/// guided tutorial, the guild scene, the home town, chat and the daily rewards. The app's wiring fills
/// each as its folder provides it; an empty one is left out.
struct StartupServices {
    /// Brought up with the server clock, after the time sync and before the content update.
    std::function<void()> initializeShopTimer;
    /// After the delayed-action timer.
    std::function<void()> initializeMailTimer;
    std::function<void()> initializeDailyLoginTimer;

    std::function<void(const std::vector<std::string>& productIDs)> setupStore;
    std::function<std::vector<std::string>()> storeProductIDs;
    /// Whether the guided tutorial is done; without one it counts as done.
    std::function<bool()> guidedTutorialComplete;
    std::function<engine::Task<>()> preloadGuidedTutorial;
    /// Starts the guided tutorial; the callback runs when it ends.
    std::function<void(std::function<void()> onComplete)> startGuidedTutorial;
    /// Opens the guild scene for a guild member, else runs the fallback.
    std::function<void(std::function<void()> fallback)> loadGuildIfInGuild;
    /// The town of the highest unlocked territory.
    std::function<void()> goHome;
    std::function<void()> connectChat;
    std::function<void()> openDailyLoginWindow;
    std::function<void()> openDailyLoginWindowAfterTutorial;

    static StartupServices& Current();
};

}  // namespace corvel
