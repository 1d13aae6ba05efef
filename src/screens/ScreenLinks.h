#pragma once

#include <functional>
#include <string>

#include "data/world/RaidRecords.h"

namespace corvel {

/// The windows that the heads-up bars open and other folders build. The app fills each link with its
/// window; a link left empty is written to the log as not available yet.
struct ScreenLinks {
    std::function<void()> openPlayerProfile;
    std::function<void()> openMailbox;
    std::function<void()> openPurchaseRestore;
    std::function<void()> openQuestLog;
    std::function<void()> openAllySelect;
    std::function<void()> openFormations;
    std::function<void()> openGuildList;
    std::function<void(RaidType)> openRaidList;
    /// The small shop of the currency bar, on its gold (0) or gems (1) tab.
    std::function<void(int section)> openCurrencyShop;

    static ScreenLinks& Current();
    /// Runs the link, or logs that the window of that name is not available yet.
    template <class... Args>
    static void Open(const std::function<void(Args...)>& link, std::string_view window, Args... args) {
        if (link)
            link(args...);
        else
            LogUnavailable(window);
    }
    /// Logs that the window of that name is not available yet; the one place that says so.
    static void LogUnavailable(std::string_view window);
};

}  // namespace corvel
