/*
 * Enters the chat's list items, public pane, send button and status icon into the application's
 * type registry, then has the chat window's own types registered as well.
 */
#include "screens/chat/ChatScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/chat/ChatInviteTiles.h"
#include "screens/chat/ChatListItems.h"
#include "screens/chat/ChatMessageList.h"
#include "screens/chat/ChatWindow.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void RegisterChatScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<ChatMessageListItem>();
    types.Register<GuildInviteListItem>();
    types.Register<GroupInstanceInviteListItem>();
    types.Register<ChatPublicMessages>();
    types.Register<ChatMessageSendButton>();
    types.Register<ChatStatusIcon>();
    // Adds the private pane, its rows, the chat bar and the missed-message indicator along with
    // the window.
    RegisterChatWindowTypes(app);
}

}  // namespace corvel
