#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/world/RaidRecords.h"

namespace corvel {

class AllyContentData;
class FormationContentData;
class IInstanceController;
class IItemDisplay;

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
    /// The player profile on its equipment tab.
    std::function<void()> openPlayerEquipment;
    /// The formation editor; onClosed runs each time it leaves its stack.
    std::function<void(std::function<void()> onClosed)> openFormationEditor;
    /// The info windows that the item dispatch opens for a loot pool, a shard's ally and a formation. Until
    /// one is filled, those items open the general item window.
    std::function<void(std::vector<std::shared_ptr<const IItemDisplay>> items, std::string title)>
        openItemSetInfo;
    std::function<void(std::shared_ptr<const AllyContentData> ally)> openAllyItemInfo;
    std::function<void(std::shared_ptr<const FormationContentData> formation)> openFormationItemInfo;
    /// The run's ally consumables, used on its fallen party; the first ally is selected.
    std::function<void(std::shared_ptr<IInstanceController> instance)> openInstanceAllyConsumables;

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
