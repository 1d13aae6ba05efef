#include <gtest/gtest.h>

#include "StandIn.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/core/ErrorCode.h"
#include "data/inventory/Inventory.h"
#include "foundation/binary/VarnObject.h"
#include "game/Player.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "social/guild/GuildTypes.h"
#include "social/guild/mail/MailCache.h"
#include "standin/GameClient.h"
#include "support/InProcessStandIn.h"

namespace corvel::testing {

namespace {

class GuildsAndMail : public ::testing::Test {
protected:
    /// Sends the request and steps frames until it is answered; false on an error answer.
    template <class Request>
    bool Send(const std::shared_ptr<Request>& request, std::int16_t* code = nullptr) {
        bool answered = false;
        bool failed = false;
        // The listeners capture this call's locals by reference, so they must not run after it
        // returns; their token ends here with those locals.
        auto token = std::make_shared<int>();
        request->OnAnyResponse.Add(token, [&answered] { answered = true; });
        // The code is written on an error alone, so a caller's starting value survives a success.
        request->OnError.Add(token, [&failed, code](std::int16_t error, const std::optional<std::string>&) {
            failed = true;
            if (code) *code = error;
        });
        Server::Instance()->SendRequest(request);
        // A request that is never answered fails here and not through the return value, which
        // reports error answers.
        EXPECT_TRUE(session.RunUntil([&] { return answered; }))
            << request->Command() << " was never answered";
        return !failed;
    }

    /// A second player, speaking to the same stand-in without a client.
    standin::testing::GameClient OtherPlayer(const std::string& device) {
        // Each command is handled within the call, so no frames need to be stepped. The lambda
        // holds the fixture, so the returned client must not be used after the test.
        standin::testing::GameClient other(
            [this](const standin::HttpRequest& request) { return session.Server().Handle(request); });
        EXPECT_EQ(other.Login(device).status, 200);
        EXPECT_FALSE(other.Send("guild_gt").IsError());
        return other;
    }

    GuildCache& Guilds() { return *GuildCache::Current(); }
    std::int64_t Gold() { return Corvel2::Instance().inventory().GetCurrency("gold"); }

    // As a member of the fixture, the session exists before a test body runs, which Guilds() and
    // Gold() rely on.
    StandInSession session{[](engine::Application& app) { RegisterGuildTypes(app); }};
};

TEST_F(GuildsAndMail, APlayerFoundsAGuildAcceptsAnApplicantWhoMayNotKickTheLeader) {
    const auto gold = Gold();
    ASSERT_TRUE(Send(std::make_shared<CreateGuildRequest>("Hollowmere")));
    ASSERT_TRUE(Guilds().IsInGuild());
    EXPECT_EQ(Gold(), gold - 1000) << "the creation cost is paid";
    EXPECT_TRUE(Guilds().cachedGuild.IsPermittedMember(GuildPermission::KickMember)) << "the founder leads";
    // GuildID is optional and may be read here because the player was just shown to be in a guild.
    const auto guildID = *Guilds().cachedGuild.GuildID;

    std::int16_t code = 0;
    EXPECT_FALSE(Send(std::make_shared<CreateGuildRequest>("Secondhome"), &code));
    EXPECT_EQ(code, ErrorCode::ALREADY_IN_GUILD);

    auto applicant = OtherPlayer("device-2");
    VarnObject apply;
    apply.PutUtfString("guildid", guildID);
    apply.PutUtfString("guildappmess", "I know the fens.");
    ASSERT_FALSE(applicant.Send("guild_jn", apply).IsError());

    ASSERT_TRUE(Send(std::make_shared<GetGuildApplicationsRequest>()));
    ASSERT_EQ(Guilds().cachedApplicationList.size(), 1u);
    EXPECT_EQ(Guilds().cachedApplicationList[0].charID, applicant.id);

    bool accepted = false;
    auto decide = std::make_shared<DecideGuildApplicationRequest>(applicant.id, true);
    // The request is its own token, so the listener needs no separate object; decide stays alive
    // to the end of the test.
    decide->OnApprove.Add(decide, [&accepted](bool success, const GuildStateData*) { accepted = success; });
    ASSERT_TRUE(Send(decide));
    EXPECT_TRUE(accepted);
    // The approval updates the cached guild without another request from the test: the application
    // disappears and the count rises to 2. The member list itself is not filled in but marked as
    // out of date.
    EXPECT_TRUE(Guilds().cachedApplicationList.empty());
    EXPECT_EQ(Guilds().cachedGuild.MemberCount(), 2);
    EXPECT_FALSE(Guilds().IsRosterUpToDate()) << "the roster must be fetched again";
    EXPECT_FALSE(Guilds().cachedGuild.IsPermittedMember(applicant.id, GuildPermission::KickMember));

    // The kick is sent as a bare command, so it is the server's own check that refuses it and not
    // the client's permission test above.
    VarnObject kick;
    kick.PutUtfString("guildid", guildID);
    kick.PutUtfString("char01", *Corvel2::Instance().character().ID);
    const auto refused = applicant.Send("guild_kck", kick);
    ASSERT_TRUE(refused.IsError());
    EXPECT_EQ(refused.ErrorCode(), standin::ErrorCodes::NOT_ALLOWED);

    // The roster is fetched anew because the cache, untouched by the other player's command, could
    // not show whether the kick took effect.
    ASSERT_TRUE(Send(std::make_shared<GetGuildRosterRequest>(guildID)));
    EXPECT_EQ(Guilds().cachedRoster.size(), 2u) << "the refused kick removed nobody";
}

TEST_F(GuildsAndMail, AnInvitationByNameArrivesAsGuildMailAndLetsThePlayerJoinAClosedGuild) {
    ASSERT_TRUE(Send(std::make_shared<GetGuildRequest>())) << "as the start bundle asks";
    EXPECT_FALSE(Guilds().IsInGuild());
    auto leader = OtherPlayer("device-3");
    VarnObject create;
    create.PutUtfString("guildname", "Stillwater");
    const auto created = leader.Send("guild_crt", create);
    ASSERT_FALSE(created.IsError());
    const auto guildID = std::string(created.Json("guildstate").at("_id").as_string());
    VarnObject closed;
    closed.PutUtfString("guildentryprocess", "2");
    ASSERT_FALSE(leader.Send("guild_st_entry", closed).IsError());

    // Trying before the invitation is sent proves that it is the invitation which later opens the
    // guild.
    std::int16_t code = 0;
    EXPECT_FALSE(Send(std::make_shared<JoinGuildRequest>(guildID), &code)) << "closed without an invitation";
    EXPECT_EQ(code, standin::ErrorCodes::NOT_ALLOWED);

    VarnObject invite;
    invite.PutUtfString("guildid", guildID);
    // The invitation names the player by character name, while the kick in the test above uses the
    // character's ID.
    invite.PutUtfString("char03", *Corvel2::Instance().character().Name);
    ASSERT_FALSE(leader.Send("guild_nvt", invite).IsError());

    ASSERT_TRUE(Send(std::make_shared<GetVarnMailRequest>()));
    // This refers to the cache's own list, so the iterator found in it is used up before the next
    // request can change that list.
    const auto& mail = MailCache::Current()->CachedMail();
    // The mail is found by type and guild, not by position, because the mailbox holds other mail
    // too, including another guild's invitation. The cast gives null for mail of other kinds.
    const auto invitation = std::ranges::find_if(mail, [&](const auto& m) {
        const auto* guild = dynamic_cast<GuildMail*>(m.get());
        return guild && guild->GuildID == guildID;
    });
    ASSERT_NE(invitation, mail.end());
    EXPECT_TRUE((*invitation)->Claimed) << "an invitation can be joined";
    // The noparse tags keep markup typed into a guild's name from being interpreted when the mail
    // is displayed.
    EXPECT_NE((*invitation)->Message.find("<noparse>Stillwater</noparse>"), std::string::npos)
        << "the guild's name is shown as written: " << (*invitation)->Message;

    // The same request that was refused above now succeeds, and both the guild cache and the
    // character must then carry the guild's ID.
    ASSERT_TRUE(Send(std::make_shared<JoinGuildRequest>(guildID)));
    EXPECT_EQ(Guilds().cachedGuild.GuildID, guildID);
    EXPECT_EQ(Corvel2::Instance().character().GuildID(), guildID);
}

TEST_F(GuildsAndMail, TheWelcomeMailsItemsCanBeClaimedOnce) {
    ASSERT_TRUE(Send(std::make_shared<GetVarnMailRequest>()));
    const auto cache = MailCache::Current();
    ASSERT_EQ(cache->CachedMail().size(), 3u) << "the welcome, a picture and a guild's invitation";
    // Sharing ownership keeps this mail readable after the cache has replaced or removed it; its
    // MailID is still compared after the deletion.
    const auto welcome = std::dynamic_pointer_cast<ItemsMail>(cache->CachedMail()[0]);
    ASSERT_TRUE(welcome);
    EXPECT_FALSE(welcome->Claimed);

    int changes = 0;
    auto token = std::make_shared<int>();
    MailEvents::Current().OnMailChanged.Add(token, [&changes] { ++changes; });
    const auto gold = Gold();
    ASSERT_TRUE(Send(std::make_shared<GetMailItemsRequest>(welcome->MailID)));
    EXPECT_EQ(Gold(), gold + 250);
    EXPECT_TRUE(welcome->Claimed);
    EXPECT_EQ(changes, 1);

    // The refused claim must leave both the gold and the number of change events as they were.
    EXPECT_FALSE(Send(std::make_shared<GetMailItemsRequest>(welcome->MailID)));
    EXPECT_EQ(Gold(), gold + 250) << "a second claim gives nothing";
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(Send(std::make_shared<GetVarnMailRequest>()));
    // Reads the entry from the newly fetched list rather than through welcome, whose flag the
    // claim had already set on the client.
    EXPECT_TRUE(cache->CachedMail()[0]->Claimed) << "the server remembers the claim";
    ASSERT_TRUE(Send(std::make_shared<DeleteMailRequest>(welcome->MailID)));
    ASSERT_EQ(cache->CachedMail().size(), 2u);
    // The deletion takes the mail out of the cache without another fetch, so the next mail moves
    // up to the front.
    EXPECT_NE(cache->CachedMail()[0]->MailID, welcome->MailID);
}

}  // namespace

}  // namespace corvel::testing
