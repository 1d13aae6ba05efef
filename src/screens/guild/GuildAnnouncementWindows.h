#pragma once

#include <memory>
#include <string>

#include "data/social/ChatRecords.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class InputField;
class Node;
class Text;
}  // namespace engine

class MessageBoxUIAsset;

/// The guild's announcement, for a member allowed to change it. Opening it marks the announcement read; a
/// change that another officer makes meanwhile is told, and a change of rights swaps it for the notice.
class GuildAnnouncementEditorUIWindowAsset final
    : public WindowUIAsset<GuildAnnouncementEditorUIWindowAsset> {
public:
    static constexpr const char* SCENE = "GuildAnnouncementEditorWindow";

    GuildAnnouncementEditorUIWindowAsset();
    static std::shared_ptr<GuildAnnouncementEditorUIWindowAsset> CreateAndShowInScene() { return Show(); }

    /// Sends the text being edited, unless it is the one published.
    void Save();
    /// Asks first when the text differs from the one published.
    void Close() override;
    void OnGuildChanged();

    bool UnsavedChangesExist() const { return PendingAnnouncement != LatestPublishedAnnouncement; }

    std::string LatestPublishedAnnouncement;
    std::string PendingAnnouncement;

protected:
    using AbstractWindowedUIAsset::OnPopped;
    using AbstractWindowedUIAsset::OnPushed;
    void OnPushed() override;
    void OnPopped() override;

private:
    std::weak_ptr<MessageBoxUIAsset> announcementChangedByOthersWarning;
};

/// The root of "GuildAnnouncementEditorWindow".
class GuildAnnouncementEditorWindow final : public UIAssetRoot<GuildAnnouncementEditorUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::InputField> messageInput{this, "MessageInput"};
};

/// The guild's announcement to read. Opening it marks it read; a change that arrives while it is open is
/// told and shown.
class GuildAnnouncementUIWindowAsset final : public WindowUIAsset<GuildAnnouncementUIWindowAsset> {
public:
    static constexpr const char* SCENE = "GuildAnnouncementWindow";

    GuildAnnouncementUIWindowAsset();
    static std::shared_ptr<GuildAnnouncementUIWindowAsset> CreateAndShowInScene() { return Show(); }

    /// The announcement that this window last told the player of.
    std::string AnnouncementMessage;

protected:
    using AbstractWindowedUIAsset::OnPopped;
    using AbstractWindowedUIAsset::OnPushed;
    void OnPushed() override;
    void OnPopped() override;

private:
    void OnGuildChanged();
};

/// The root of "GuildAnnouncementWindow": the cached guild's announcement, as its author wrote it.
class GuildAnnouncementWindow final : public UIAssetRoot<GuildAnnouncementUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void ShowCurrent();

    engine::Widget<engine::Text> messageText{this, "Message"};
};

/// Lights its mark while the guild's newest announcement is unread on this device.
class NewGuildAnnouncementIndicator final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();

    engine::Widget<engine::Node> icon{this, "Mark"};
};

/// Invites a player to the guild by name, or posts the guild's advert to the World or province room.
class GuildInviteByNameUIAsset final : public WindowUIAsset<GuildInviteByNameUIAsset> {
public:
    static constexpr const char* SCENE = "GuildInviteByName";
    static constexpr std::string_view ADVERT_FAILED = "Failed to send invite.";

    /// Opens the window for a member allowed to invite into a guild with room, with the guild brought up to
    /// date first; otherwise says why not.
    static void CreateAndShowInScene();
    void SendGuildInvite(const std::string& name);
    void SendGuildInviteToPublicRoom(ChatRooms room);

private:
    void AdvertAnswered(bool sent);

    /// What the window hears of the chat server while an advert waits for its reply.
    engine::Lifetime advertListening;
    bool advertPending = false;
};

/// The root of "GuildInviteByName".
class GuildInviteByNameUIController final : public UIAssetRoot<GuildInviteByNameUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

private:
    void Send();

    engine::Widget<engine::InputField> nameInputField{this, "Name"};
};

/// Registers the announcement windows, the mark and the invitation window under their keys.
void RegisterGuildAnnouncementTypes(engine::Application& app);

}  // namespace corvel
