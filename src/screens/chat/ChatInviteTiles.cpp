/*
 * Fills the chat tiles that carry invitations: a guild's advert and an invitation into a group or
 * guild instance. A list takes a tile from its pool, calls Setup with the record and then
 * subscribes to the tile's events; a click hands that record back through them. Cleanup drops the
 * subscribers when the tile returns to the pool, but the record stays until the next Setup. An
 * instance is looked up in the codex, and Join has no effect unless that succeeds.
 */
#include "screens/chat/ChatInviteTiles.h"

#include "assets/icons/PortraitIconUtil.h"
#include "data/codex/Codex.h"
#include "data/social/SocialContent.h"
#include "data/world/InstanceContentData.h"
#include "data/world/MapRecords.h"
#include "engine/core/Enum.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"

namespace corvel {

// ---- GuildInviteListItem ----

void GuildInviteListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Join", [this] {
        if (chatMessageData) OnClickJoin.Raise(chatMessageData);
    });
    fields.Action("Info", [this] {
        if (chatMessageData) OnClickInfo.Raise(chatMessageData);
    });
}

void GuildInviteListItem::Awake() {
    // The text authored on the labels doubles as their format, so it must be read before Setup
    // overwrites it. A later read would find a finished line with no places left to fill.
    guildLevelLabelFormat = guildLevelLabel->GetText();
    guildMembersLabelFormat = guildMembersLabel->GetText();
}

void GuildInviteListItem::Setup(const std::shared_ptr<ChatGuildInviteData>& advert) {
    chatMessageData = advert;
    if (!advert) return;
    // The labels show the guild's name as written, never as mark-up.
    guildNameLabel->SetText(advert->name);
    guildLevelLabel->SetText(FormatComposite(guildLevelLabelFormat, advert->level));
    const auto& settings = Codex::GuildSettings().Content();
    // Without guild settings the cap shows as -1. With a label of "{0}/{1}", 12 members and a cap
    // of 30 give "12/30".
    const int cap = settings ? settings->GetMemberCapAtLevel(advert->level) : -1;
    guildMembersLabel->SetText(FormatComposite(guildMembersLabelFormat, advert->memberCount, cap));
}

void GuildInviteListItem::Cleanup() {
    OnClickJoin.Clear();
    OnClickInfo.Clear();
}

// ---- GroupInstanceInviteListItem ----

void GroupInstanceInviteListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Join", [this] {
        if (joinWired && chatMessageData) OnClick.Raise(chatMessageData);
    });
}

void GroupInstanceInviteListItem::Setup(const std::shared_ptr<ChatGroupInstanceInviteData>& invite) {
    chatMessageData = invite;
    // Cleared first, so that the early returns below leave Join without effect, even on a reused
    // tile whose last invitation was good.
    joinWired = false;
    if (!invite || !invite->instanceRef) return;
    const auto type = invite->instanceRef->instanceType;
    std::shared_ptr<const BaseInstanceContentData> content;
    std::string info;
    if (type == InstanceType::Group) {
        const auto group = Codex::GroupInstanceBook().Lookup(invite->instanceContentID);
        if (!group) return;
        const auto territory = Codex::TerritoryBook().Lookup(group->territoryID);
        info = FormatComposite("{0}, {1}", group->instanceMapData.displayName,
                               territory ? territory->displayName : std::string());
        content = group;
    } else if (type == InstanceType::Guild) {
        const auto guild = Codex::GuildInstanceBook().Lookup(invite->instanceContentID);
        if (!guild) return;
        info = FormatComposite("{0}", guild->instanceMapData.displayName);
        content = guild;
    } else {
        return;
    }
    instanceInfo->SetText(info);
    powerLevel->SetText("PL: " + std::to_string(content->instanceMapData.powerLevel) +
                        "     Type: " + engine::EnumName(type));
    BossIconUtil::TryRequestAndDrawPortrait(content->instanceMapData.bossTemplateID, bossImage.Get());
    joinWired = true;
}

void GroupInstanceInviteListItem::Cleanup() {
    joinWired = false;
    OnClick.Clear();
}

}  // namespace corvel
