#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/social/GuildRecords.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/widgets/Rows.h"

namespace corvel {

namespace engine {
class Application;
class InputField;
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// The guild's pending applications, the switch between open entry and entry by application, and the way
/// to the recruitment message. No window here checks the player's rights: the server refuses, and says so.
class ApplicationListUIWindowAsset final : public WindowUIAsset<ApplicationListUIWindowAsset> {
public:
    static constexpr const char* SCENE = "ApplicationList";
    /// Shows the list once it is at most a minute old, fetching it first when it is older.
    static std::shared_ptr<ApplicationListUIWindowAsset> CreateAndShowInScene();
    /// Shows the window only while the player is in a guild.
    void ShowIfInGuild();
};

/// The root of "ApplicationList".
class ApplicationListWindow final : public UIAssetRoot<ApplicationListUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    void RebuildList();
    /// Asks before changing the guild's entry; the entry it already has asks nothing.
    void SetEntryProcess(GuildEntryProcess process);
    void SetEntryProcessButtons(GuildEntryProcess process);

protected:
    void OnSetup() override;

private:
    Rows<GuildApplicationData> applications{this, "Rows"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> openEntryButton{this, "OpenEntry"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> inviteOnlyEntryButton{this, "InviteOnly"};
};

/// One application: its message, and Accept or Reject.
class ApplicationReviewUIWindowAsset final : public WindowUIAsset<ApplicationReviewUIWindowAsset> {
public:
    static constexpr const char* SCENE = "ApplicationReview";

    explicit ApplicationReviewUIWindowAsset(GuildApplicationData application)
        : GuildApplication(std::move(application)) {}
    static std::shared_ptr<ApplicationReviewUIWindowAsset> CreateAndShowInScene(
        GuildApplicationData application) {
        return Show(std::move(application));
    }
    void Accept() { DecideGuildApplication(true); }
    void Reject() { DecideGuildApplication(false); }
    void DecideGuildApplication(bool approved);

    const GuildApplicationData GuildApplication;
};

/// The root of "ApplicationReview".
class ApplicationReviewWindow final : public UIAssetRoot<ApplicationReviewUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::Text> heading{this, "Applicant"};
    engine::Widget<engine::Text> message{this, "Message"};
};

/// The application to a guild that takes members by application: a message, and Submit.
class ApplicationSubmissionUIWindowAsset final : public WindowUIAsset<ApplicationSubmissionUIWindowAsset> {
public:
    static constexpr const char* SCENE = "ApplicationSubmission";

    explicit ApplicationSubmissionUIWindowAsset(GuildDisplayData guild) : Guild(std::move(guild)) {}
    static std::shared_ptr<ApplicationSubmissionUIWindowAsset> CreateAndShowInScene(GuildDisplayData guild) {
        return Show(std::move(guild));
    }

    const GuildDisplayData Guild;
};

/// The root of "ApplicationSubmission".
class ApplicationSubmissionWindow final : public UIAssetRoot<ApplicationSubmissionUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    /// Sends the message as typed, also empty; a banned word stops it first.
    void OnClickSubmit();

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::Text> guildName{this, "GuildName"};
    engine::Widget<engine::InputField> messageInput{this, "MessageInput"};
};

/// The guild's recruitment message, which the guild list shows under Info.
class GuildRecruitmentUIWindowAsset final : public WindowUIAsset<GuildRecruitmentUIWindowAsset> {
public:
    static constexpr const char* SCENE = "GuildRecruitment";
    static std::shared_ptr<GuildRecruitmentUIWindowAsset> CreateAndShowInScene() { return Show(); }
};

/// The root of "GuildRecruitment": warns when another officer changed the message meanwhile.
class GuildRecruitmentWindow final : public UIAssetRoot<GuildRecruitmentUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    void OnClickSave();
    void OnUpdate();

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::InputField> messageInput{this, "MessageInput"};
    std::string lastMessage;
};

/// Registers the application and recruitment windows.
void RegisterApplicationTypes(engine::Application& app);

}  // namespace corvel
