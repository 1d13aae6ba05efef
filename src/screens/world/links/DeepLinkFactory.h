#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "world/maps/DeepLinkHandlers.h"

namespace corvel {

/// Opens a window by the page id of a link, through the same screen links as the nav bar; an id that is
/// not one of the seven pages, in any other letter case too, does nothing.
class GoToPageDeepLinkHandler final : public AbstractDeepLinkHandler {
public:
    static constexpr std::string_view INSTANCES_PAGE = "instances";
    static constexpr std::string_view GUILD_LIST = "guild_list";
    static constexpr std::string_view PLAYER_PROFILE = "player_profile";
    static constexpr std::string_view RAID_LIST_PAGE = "raid_list";
    static constexpr std::string_view ALLY_SELECT_PAGE = "ally_select";
    static constexpr std::string_view FORMATION_PAGE = "formation";
    static constexpr std::string_view QUEST_TRACKER_PAGE = "quest_tracker";

    void Execute(const DeepLinkInstructionData& record) override;
};

/// Opens the window of the link's NPC when the codex knows the NPC; raises no arrival.
class NPCDeepLinkHandler final : public AbstractDeepLinkHandler {
public:
    void Execute(const DeepLinkInstructionData& record) override;
};

/// Opens the shop on the link's tab, Offers when it names none, and at its package when it names one; the
/// arrival is told once the shop has opened.
class ShopDeepLinkHandler final : public AbstractDeepLinkHandler {
public:
    void Execute(const DeepLinkInstructionData& record) override;
};

/// Runs a content record's link with the handler of its exact type.
class DeepLinkFactory {
public:
    /// The handler of the record's exact type, or null.
    static AbstractDeepLinkHandler* GetDeepLinkHandler(
        const DeepLinkInstructionData* deepLinkInstructionData);
    /// Runs the link; the arrival callback, when given, hears only of arrival during this run.
    static void ExecuteDeepLinkHandler(const DeepLinkInstructionData* deepLinkInstructionData,
                                       std::function<void()> onArrive);
};

}  // namespace corvel
