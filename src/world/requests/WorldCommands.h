/*
 * Holds the command texts that requests hand to their base class to say what the server should do.
 * The texts are part of the protocol: the constant names can change freely, the strings only
 * together with the server. As static constexpr members they need no definition in a source file.
 */
#pragma once

#include <string_view>

namespace corvel {

/// The game commands of the world: instances, raids and the unlocked map.
struct WorldCommands {
    static constexpr std::string_view INSTANCE_CONSUME = "inst_consume";
    static constexpr std::string_view SOLO_INSTANCE_START = "soloin_st";
    // GROUP_INSTANCE_TRAVEL holds this same text, so a change here must be made there too, and a
    // lookup keyed by the text sees both as one entry.
    static constexpr std::string_view SOLO_INSTANCE_TRAVEL = "soloin_node";
    static constexpr std::string_view SOLO_INSTANCE_COMPLETE = "soloin_fin";
    static constexpr std::string_view SOLO_INSTANCE_QUIT = "soloin_qt";
    static constexpr std::string_view SOLO_INSTANCE_GET = "soloin_get";
    static constexpr std::string_view GROUP_INSTANCE_RUN = "grpin_run";
    // Group travel shares the solo command; the reference's type tells them apart.
    static constexpr std::string_view GROUP_INSTANCE_TRAVEL = "soloin_node";
    static constexpr std::string_view GROUP_INSTANCE_POLL = "grpin_poll";
    static constexpr std::string_view GROUP_INSTANCE_COMPLETE = "grpin_fin";
    static constexpr std::string_view GROUP_INSTANCE_QUIT = "grpin_quit";
    static constexpr std::string_view GROUP_INSTANCE_FROM_NODE = "grpin_node";
    static constexpr std::string_view GROUP_INSTANCE_GET = "grpin_get";
    static constexpr std::string_view GROUP_INSTANCE_JOIN = "grpin_join";
    static constexpr std::string_view GROUP_INSTANCE_START = "grpin_strt";
    static constexpr std::string_view GROUP_INSTANCE_SUMMON = "grpin_sum";
    static constexpr std::string_view GROUP_INSTANCE_DISBAND = "grpin_disband";
    static constexpr std::string_view GROUP_INSTANCE_DISMISS = "grpin_dismiss_plyrs";
    static constexpr std::string_view ACTIVE_INSTANCES_GET = "insts_get_active";
    // The three raid requests send the same two parameters, raid id and start time, so the command
    // alone tells the server which answer is wanted.
    static constexpr std::string_view RAID_ENTER = "raid_ent";
    static constexpr std::string_view RAID_INFO = "raid_info";
    static constexpr std::string_view RAID_LEADERBOARD = "raid_leaderboard";
    static constexpr std::string_view TERRITORIES_UNLOCKED = "terr_open";
    static constexpr std::string_view TERRITORY_UNLOCK = "terr_unlk";
};

}  // namespace corvel
