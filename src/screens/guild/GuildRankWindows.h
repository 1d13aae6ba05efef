#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "data/social/SocialContent.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "foundation/util/OrderedMap.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class Image;
class InputField;
class RowList;
class Text;
class Toggle;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// Asks before the action when the window holds changes that were never saved; runs it at once otherwise.
void PromptToSaveBefore(bool dirty, std::function<void()> action);

/// The permissions of one rank below the leader at a time, which a member allowed to edit ranks changes
/// and sends whole; others read them. Leaving with unsaved changes asks first.
class GuildEditPermissionsWindowUIAsset final : public WindowUIAsset<GuildEditPermissionsWindowUIAsset> {
public:
    static constexpr const char* SCENE = "GuildEditPermissions";

    GuildEditPermissionsWindowUIAsset();
    static std::shared_ptr<GuildEditPermissionsWindowUIAsset> CreateAndShowInScene() { return Show(); }

    bool GetPermissionSetting(GuildPermission permission) const;
    void SetPermissionSetting(GuildPermission permission, bool value);
    GuildRank GetCurrentRank() const { return currentRank; }
    /// Shows the saved permissions of the rank, unchanged.
    void SetCurrentRank(GuildRank rank);
    void PromptToSaveBefore(std::function<void()> action);
    void UploadToServer();
    /// Asks first when there are unsaved changes.
    void Close() override;
    /// The plain close, which asks nothing.
    void CloseWithoutAsking() { WindowUIAsset::Close(); }

    bool Dirty() const { return dirty; }
    const bool CanEdit;

    engine::Event<bool> OnDirtyFlagUpdate;
    engine::Event<GuildRank> OnCurrentRankChanged;

private:
    void LoadPermissions();
    void SetDirty(bool value);

    GuildRank currentRank = GuildRank::Officer;
    OrderedMap<GuildPermission, bool> currentPermissionSettings;
    bool dirty = false;
};

/// The four rank buttons of the permission editor, the shown one lit.
class GuildEditPermissionsRankToggleGroup final : public engine::Component {
public:
    static constexpr std::array<GuildRank, 4> RANKS = {GuildRank::Officer, GuildRank::Veteran,
                                                       GuildRank::Member, GuildRank::Recruit};

    void Describe(engine::Fields& fields) override;
    void SetUp(std::shared_ptr<GuildEditPermissionsWindowUIAsset> window, GuildRank rank);
    GuildRank Rank() const { return rank; }
    /// Lights the rank's button and no other; a rank without a button, or the lit one, changes nothing.
    void SetRank(GuildRank value);
    /// Each button reads the guild's name for its rank.
    void RefreshNames();

private:
    void Click(GuildRank clicked);
    StandardCorvelButtonSpawnerBehaviour* Button(GuildRank value) const;

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> officerButton{this, "Officer"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> veteranButton{this, "Veteran"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> memberButton{this, "Member"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> recruitButton{this, "Recruit"};
    std::weak_ptr<GuildEditPermissionsWindowUIAsset> parent;
    GuildRank rank = GuildRank::None;
};

/// One permission's name and its box.
class GuildEditPermissionsField final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(std::shared_ptr<GuildEditPermissionsWindowUIAsset> window, GuildPermission value,
               bool canEdit);
    /// Shows the window's value without counting it as a change.
    void RefreshCheckbox();

private:
    void Changed(bool value);

    engine::Widget<engine::Text> permissionNameLabel{this, "Name"};
    engine::Widget<engine::Toggle> permissionCheckbox{this, "Check"};
    std::weak_ptr<GuildEditPermissionsWindowUIAsset> parent;
    GuildPermission permission = GuildPermission::None;
};

/// The root of "GuildEditPermissions".
class GuildEditPermissionsWindow final : public UIAssetRoot<GuildEditPermissionsWindowUIAsset> {
public:
    static constexpr std::array<GuildPermission, 11> displayedPermissions = {
        GuildPermission::EditBanner,
        GuildPermission::EditRank,
        GuildPermission::ChangeAnnouncement,
        GuildPermission::KickMember,
        GuildPermission::ChangeRank,
        GuildPermission::ChangeRecruitmentStatus,
        GuildPermission::EditRecruitment,
        GuildPermission::AcceptApplications,
        GuildPermission::SummonGuildInstances,
        GuildPermission::StartCampaign,
        GuildPermission::Invite};

    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void Reload();
    void Apply();
    void EditRanks();

    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<GuildEditPermissionsRankToggleGroup> toggleGroup{this, "Ranks"};
    engine::Widget<engine::RowList> permissionsFields{this, "Permissions"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> editRanksButton{this, "EditRanks"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> applyButton{this, "Apply"};
};

/// The five rank names, which a member allowed to edit ranks renames and sends whole; others read them.
class GuildEditRankNamesWindowUIAsset final : public WindowUIAsset<GuildEditRankNamesWindowUIAsset> {
public:
    static constexpr const char* SCENE = "GuildEditRankNames";

    GuildEditRankNamesWindowUIAsset();
    static std::shared_ptr<GuildEditRankNamesWindowUIAsset> CreateAndShowInScene() { return Show(); }

    void SetGuildRankName(GuildRank rank, const std::string& name);
    void UploadToServer();
    void PromptToSaveBefore(std::function<void()> action);
    /// Asks first when there are unsaved changes.
    void Close() override;

    bool Dirty() const { return dirty; }
    const OrderedMap<GuildRank, std::string>& CurrentRankNames() const { return currentRankNames; }
    const bool CanEdit;

    engine::Event<bool> OnDirtyFlagUpdate;

private:
    void SetDirty(bool value);

    OrderedMap<GuildRank, std::string> currentRankNames;
    bool dirty = false;
};

/// One rank's number, its name to edit and, for an editor, the pencil.
class GuildEditRankNamesField final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(std::shared_ptr<GuildEditRankNamesWindowUIAsset> window, GuildRank value, int position);

private:
    engine::Widget<engine::InputField> rankNameInputField{this, "Name"};
    engine::Widget<engine::Text> rankNameLabel{this, "Label"};
    engine::Widget<engine::Image> rankEditPencil{this, "Pencil", engine::OPTIONAL};
    std::weak_ptr<GuildEditRankNamesWindowUIAsset> parent;
    GuildRank rank = GuildRank::None;
};

/// The root of "GuildEditRankNames".
class GuildEditRankNamesWindow final : public UIAssetRoot<GuildEditRankNamesWindowUIAsset> {
public:
    static constexpr std::array<GuildRank, 5> displayedRanks = {
        GuildRank::Leader, GuildRank::Officer, GuildRank::Veteran, GuildRank::Member, GuildRank::Recruit};

    void Describe(engine::Fields& fields) override;
    /// Closes the editor, asking first about unsaved changes.
    void OnUpload();

protected:
    void OnSetup() override;

private:
    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<engine::RowList> rankNamesFields{this, "Names"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> applyButton{this, "Apply"};
};

/// Registers the permission and rank-name editors; the hall's Permissions opens the first.
void RegisterGuildRankTypes(engine::Application& app);

}  // namespace corvel
