/*
 * Makes the windows for dealing with other players known to the application. Some are also
 * registered under a window key, by which other code opens them without knowing their type, as the
 * chat window does with the player options.
 */
#include "screens/chat/ChatPlayerScreenTypes.h"

#include "assets/avatars/PlayerProfileDisplay.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/chat/ChatOptionsWindow.h"
#include "screens/chat/ChatPlayerLists.h"
#include "screens/chat/ExternalPlayerProfile.h"
#include "social/chat/ChatViews.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void RegisterChatPlayerScreenTypes(engine::Application& app) {
    RegisterWindow<ChatOptionsWindow>(app, ChatWindows::PLAYER_OPTIONS);
    RegisterWindow<ChatFriendInviteListWindow>(app);
    // A row inside the friend request window and not a window itself, so it goes straight to the
    // type registry.
    app.Types().Register<ChatFriendInviteLineItem>();
    RegisterWindow<ChatIgnoreWindow>(app, ChatWindows::IGNORE_LIST);
    RegisterWindow<ChatMuteListWindow>(app);
    RegisterWindow<ExternalPlayerProfile>(app);
    // This key comes with its own opener, whose parameters are the arguments a caller has to pass.
    RegisterWindow<Leaderboard>(app, ScreenWindows::RAID_LEADERBOARD,
                                [](std::string raidContentID, DateTime startTime) {
                                    LeaderboardAsset::LoadRaidLeaderboard(raidContentID, startTime);
                                });
}

}  // namespace corvel
