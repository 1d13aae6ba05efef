/*
 * Gives the code one compile-time constant for each command text that the game server knows. A
 * request class copies its constant into a std::string, and ClientRequest writes that text into
 * the body under "c". The text is therefore part of the protocol: changing it changes what the
 * server is asked, while renaming a constant touches only the code. No two constants share a text,
 * so a command points back to a single name.
 */
#pragma once

#include <string_view>

namespace corvel {

/// The names of the game-server commands that the client core sends or routes. Feature folders keep
/// the names of their own commands beside their requests.
struct RequestConstants {
    static constexpr std::string_view STARTUP = "start";
    static constexpr std::string_view GET_PROFILE = "profile";
    static constexpr std::string_view GET_CONTENT = "content";
    static constexpr std::string_view CHECK_CONTENT = "ch_content";
    static constexpr std::string_view SAVE_FORMATION = "for_sv";
    static constexpr std::string_view GET_PROVINCE = "pro_get";
    static constexpr std::string_view GET_TERRITORY = "ter_get";
    // Four commands begin with "equip", and only the ending tells hero from ally and putting on
    // from taking off, so they have to be compared whole and not by prefix.
    static constexpr std::string_view EQUIP_TO_CHARACTER = "equip";
    static constexpr std::string_view UNEQUIP_FROM_CHARACTER = "equip00";
    static constexpr std::string_view EQUIP_TO_ALLY = "equip01";
    static constexpr std::string_view UNEQUIP_FROM_ALLY = "equip02";
    static constexpr std::string_view UNLOCK_ALLY = "ally_unlk";
    // Differs from the training command below in a single letter, so a mix-up compiles and shows
    // only in the server's answer.
    static constexpr std::string_view PURCHASE_NEXT_SHARD_RANK = "pnsr";
    static constexpr std::string_view PURCHASE_NEXT_TRAINING_RANK = "pntr";
    static constexpr std::string_view GET_ITEMS = "inv_getlist";
    static constexpr std::string_view GET_SHOP_CALENDAR = "shp_cal";
    static constexpr std::string_view SPEND_STAT_POINTS = "char_spn_stats";
    static constexpr std::string_view CUSTOMIZE_CHARACTER = "char_custom";
    static constexpr std::string_view GET_CONVERSATION_STATE = "get_conv_state";
    static constexpr std::string_view TRACK_TALKING_TO_NPC = "track_talk_to_npc";
    static constexpr std::string_view GET_QUESTS = "get_quests";
    static constexpr std::string_view GET_SOLO_INSTANCE = "soloin_get";
    static constexpr std::string_view SUMMON_GROUP_INSTANCE = "grpin_sum";

    // This group, up to UPDATE_LOADOUT, is sent by the classes in ItemRequests.cpp, which also
    // send SAVE_FORMATION and PURCHASE_NEXT_TRAINING_RANK from the group above.
    static constexpr std::string_view ADD_ITEMS = "itemsadd";
    static constexpr std::string_view USE_ALLY_EXPERIENCE = "ally_use_exp";
    static constexpr std::string_view USE_PLAYER_CONSUMABLE = "char_use_con";
    static constexpr std::string_view APPLY_GAINED_EXPERIENCE = "char_use_exp";
    static constexpr std::string_view LEVEL_UP_ALLY = "ally_lvl_up";
    static constexpr std::string_view UNLOCK_FORMATION = "for_unlock";
    static constexpr std::string_view GET_LOADOUTS = "loadout_gt";
    // Begins with the whole text of UPDATE_LOADOUT below, but carries only an index where that one
    // carries a full loadout.
    static constexpr std::string_view UPDATE_ACTIVE_LOADOUT = "loadout_up_cur";
    static constexpr std::string_view UPDATE_LOADOUT = "loadout_up";

    static constexpr std::string_view TIME = "time";
    static constexpr std::string_view GET_TRACKING_INFO = "trk_get";
    static constexpr std::string_view UPDATE_TRACKING_INFO = "trk_up";
    static constexpr std::string_view SERVER_MAINTENANCE = "srvmaint";
    static constexpr std::string_view TOGGLE_DEV_PERMISSION = "dev_0";

    // Parts of the start bundle that feature folders read with requests of their own.
    static constexpr std::string_view CHECK_INCOMPLETE_BATTLE = "btl_inc";
    static constexpr std::string_view GET_UNLOCKED_TERRITORIES = "terr_open";
    static constexpr std::string_view GET_GUILD = "guild_gt";
    static constexpr std::string_view GET_TUTORIAL = "tut_get";
};

}  // namespace corvel
