/*
 * Checks how chat lists turn records into tiles and how the tiles come from pools and go back. Two
 * lists share one message pool, while only the first also has pools for group and guild
 * invitations. A record passed to CreateMessageTile() takes a tile from the pool of its kind and
 * puts it under that list's scroll node, or makes none if the record or the pool does not allow
 * it. As tiles are used again, the tests also check that nothing of an earlier record stays
 * behind.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "screens/chat/ChatInviteTiles.h"
#include "screens/chat/ChatListItems.h"
#include "screens/chat/ChatMessageList.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {
namespace {

/// Two lists and the three tile templates, as a chat window lays them out.
constexpr const char* LISTS = R"(<Scene>
  <Node name="Chat" anchor="stretch">
    <Canvas/>
    <Node name="World" anchor="stretch">
      <ChatPublicMessages chatRoom="World" scrollList="#World/Lines"/>
      <Node name="Lines" anchor="stretch-top" pivot="0.5 1" size="0 0">
        <VerticalLayoutGroup childControlWidth="true" childControlHeight="true" childForceExpandHeight="false"/>
      </Node>
    </Node>
    <Node name="Lobby" anchor="stretch">
      <ChatPublicMessages chatRoom="GroupInstance" scrollList="#Lobby/Lines"/>
      <Node name="Lines" anchor="stretch-top" pivot="0.5 1" size="0 0"/>
    </Node>
    <Node name="Pool" anchor="stretch">
      <Node name="MessageTile" size="400 28" active="false">
        <ChatMessageListItem/>
        <Text style="body" fontSize="20" wrap="true"/>
      </Node>
      <Node name="GuildTile" size="400 112" active="false">
        <GuildInviteListItem/>
        <Node name="Name"><Text style="body" richText="false"/></Node>
        <Node name="Level"><Text style="body">Level {0}</Text></Node>
        <Node name="Members"><Text style="body">Members: {0} of {1}</Text></Node>
      </Node>
      <Node name="GroupTile" size="400 112" active="false">
        <GroupInstanceInviteListItem/>
        <Node name="Boss"><Image/></Node>
        <Node name="Info"><Text style="body" richText="false"/></Node>
        <Node name="Power"><Text style="body" richText="false"/></Node>
      </Node>
    </Node>
  </Node>
</Scene>)";

// The timestamp is one hour in milliseconds, which a tile shows as 01:00:00. The room is World
// even when a test passes the message to the lobby's list, which shows it all the same.
std::shared_ptr<ChatPublicMessageData> Said(std::string name, std::string text) {
    auto message = std::make_shared<ChatPublicMessageData>();
    // Has to come before the move on the next line, which leaves the name without a dependable
    // value.
    message->charID = "char-" + name;
    message->name = std::move(name);
    message->message = std::move(text);
    message->room = ChatRooms::World;
    message->timestamp = 3'600'000;
    return message;
}

// Builds the text of a chat line that is really an invitation: "__serializedType" names the kind
// of record to read. Leaving out the summoner gives well-formed JSON that still must not become a
// tile.
std::string InviteJson(bool withSummoner) {
    boost::json::object invite{{"__serializedType", "ChatGroupInstanceInviteData"},
                               {"timestamp", 1},
                               {"charID", "char-brann"},
                               {"room", 1},
                               {"instanceContentID", "wolfden_group"},
                               {"instanceRef", {{"instanceType", "Group"}, {"mongoID", "run-7"}}}};
    if (withSummoner) invite["summonerID"] = "char-brann";
    return boost::json::serialize(invite);
}

class ChatLists : public PackageTest {
protected:
    ChatLists() {
        auto& root = Load(LISTS);
        world = root.Find("World")->GetComponent<ChatPublicMessages>();
        lobby = root.Find("Lobby")->GetComponent<ChatPublicMessages>();
        auto& pool = *root.Find("Pool");
        // The last number is the most tiles a pool will make, 100 here; the pool test passes 3 to
        // reach that limit quickly.
        messages = ChatMessagePool::FromTemplate(
            *pool.Find("MessageTile")->GetComponent<ChatMessageListItem>(), 20, 100, pool);
        groups = GroupInviteTilePool::FromTemplate(
            *pool.Find("GroupTile")->GetComponent<GroupInstanceInviteListItem>(), 5, 100, pool);
        guilds = GuildInviteTilePool::FromTemplate(
            *pool.Find("GuildTile")->GetComponent<GuildInviteListItem>(), 5, 100, pool);
        world->Setup(messages, groups, guilds);
        // The lobby gets the same message pool as the world list and no invitation pools. The
        // tests on separate lists and on skipped records depend on this.
        lobby->Setup(messages);
        Frame();
    }

    /// What a tile's label reads, mark-up taken as mark-up.
    static std::string Shown(const AbstractChatListItem<>& tile) {
        // Tags that count as mark-up vanish from the plain text, while tags shown as written stay
        // in it, so this result tells the two apart. The cast is there because a const tile hands
        // out a const label.
        return const_cast<engine::Text*>(tile.Owner().GetComponent<engine::Text>())->Parsed().PlainText();
    }

    ChatPublicMessages* world = nullptr;
    ChatPublicMessages* lobby = nullptr;
    std::shared_ptr<ChatMessagePool> messages;
    std::shared_ptr<GroupInviteTilePool> groups;
    std::shared_ptr<GuildInviteTilePool> guilds;
};

TEST_F(ChatLists, APoolMakesTilesOnlyWhenNoneIsIdleAndHandsOutTheOldestOnceFull) {
    // Climbs from the lines to the world list and on to the chat node, then goes down to the pool
    // node that holds the templates.
    auto& parent = *world->Owner().Find("Lines")->Parent()->Parent()->Find("Pool");
    ChatMessagePool small = *ChatMessagePool::FromTemplate(
        *parent.Find("MessageTile")->GetComponent<ChatMessageListItem>(), 20, 3, parent);
    EXPECT_EQ(small.InUse() + small.Idle(), 0u) << "nothing is made in advance";
    ChatMessageListItem* first = small.GetItem();
    small.GetItem();
    small.GetItem();
    // With three tiles out and a limit of three, the one handed out longest ago is taken back and
    // given again, so the count in use stays at 3.
    EXPECT_EQ(small.GetItem(), first) << "the fourth is the first again";
    EXPECT_EQ(small.InUse(), 3u);
    EXPECT_TRUE(first->Owner().ActiveSelf());

    small.ReleaseAll();
    EXPECT_EQ(small.Idle(), 3u);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    // After the reuse the order in use is second, third, first. ReleaseAll() puts them back in
    // that order and the next request takes the one idle longest, the second.
    EXPECT_NE(small.GetItem(), first) << "the first went back last, behind the two that waited longer";
    // This is the node the pool was made with as its own parent, and the pool refuses to release
    // by it.
    EXPECT_THROW(small.ReleaseAllUnderParent(parent), std::logic_error);
}

TEST_F(ChatLists, EachListTakesBackOnlyItsOwnTiles) {
    world->CreateMessageTile(Said("Brann", "one"));
    lobby->CreateMessageTile(Said("Brann", "two"));
    ASSERT_EQ(messages->InUse(), 2u);
    world->Refresh();  // Shows the stored room again, which is empty here.
    // Both tiles come from the same pool. Had the refresh released the whole pool and not just the
    // tiles under its own scroll node, the count would be 0.
    EXPECT_EQ(messages->InUse(), 1u);
    EXPECT_EQ(messages->Allocated().front()->Owner().Parent(), lobby->ScrollList());
}

TEST_F(ChatLists, ARecordMakesTheTileOfItsKindAndATextThatFailsToReadAsAnInvitationMakesNone) {
    auto advert = std::make_shared<ChatGuildInviteData>();
    advert->name = "Lanternwatch";
    advert->level = 3;
    advert->memberCount = 12;
    // 2000 opening brackets, far beyond the 32 levels Boost.JSON reads by default.
    std::string deep(2000, '[');
    // A text that starts with a brace and does not yield a complete invitation gives no tile at
    // all; it does not fall back to being shown as a plain line. A null record is accepted and
    // gives none either.
    const struct {
        std::string what;
        std::shared_ptr<AbstractChatData> record;
        std::string tile;  // "message", "group", "guild" or "" for none
    } cases[] = {
        {"a plain line", Said("Brann", "well met"), "message"},
        {"an invitation in the text", Said("Brann", InviteJson(true)), "group"},
        {"an invitation without its summoner", Said("Brann", InviteJson(false)), ""},
        {"a brace that is no JSON", Said("Brann", "{ hello"), ""},
        {"JSON of another record", Said("Brann", R"({"__serializedType":"ChatPublicMessageData"})"), ""},
        {"nesting past the reader's depth", Said("Brann", "{\"a\":" + deep), ""},
        {"a guild's advert", advert, "guild"},
        {"nothing", nullptr, ""},
    };
    for (const auto& [what, record, tile] : cases) {
        auto* made = world->CreateMessageTile(record);
        // "guild" is simply what remains after the two casts, so a further kind of tile would need
        // a cast of its own here.
        const std::string kind = !made                                              ? ""
                                 : dynamic_cast<ChatMessageListItem*>(made)         ? "message"
                                 : dynamic_cast<GroupInstanceInviteListItem*>(made) ? "group"
                                                                                    : "guild";
        EXPECT_EQ(kind, tile) << what;
        if (made) EXPECT_EQ(made->Owner().Parent(), world->ScrollList()) << what;
    }
}

TEST_F(ChatLists, AListWithoutAPoolOfAKindSkipsThoseRecords) {
    auto advert = std::make_shared<ChatGuildInviteData>();
    EXPECT_EQ(lobby->CreateMessageTile(advert), nullptr);
    EXPECT_EQ(lobby->CreateMessageTile(Said("Brann", InviteJson(true))), nullptr);
    EXPECT_NE(lobby->CreateMessageTile(Said("Brann", "plain")), nullptr);
    // These pools belong to the world list alone, so the lobby's skipped records must not have
    // taken anything from them.
    EXPECT_EQ(guilds->InUse() + groups->InUse(), 0u);
}

TEST_F(ChatLists, OtherPlayersNamesAndWordsShowAsWrittenNotAsMarkUp) {
    auto* tile = world->CreateMessageTile(Said("<b>Brann</b>", "<color=#ff0000>red</color> {0}"));
    ASSERT_NE(tile, nullptr);
    // The text starts with a space before the name. The name's tags, the colour tag and the "{0}"
    // all have to survive both the formatting and the mark-up parse.
    EXPECT_EQ(Shown(*tile), " <b>Brann</b> 01:00:00: <color=#ff0000>red</color> {0}");
}

TEST_F(ChatLists, AReusedTileForgetsWhoListenedToItsLastRecord) {
    int clicked = 0;
    auto* tile = dynamic_cast<ChatMessageListItem*>(world->CreateMessageTile(Said("Brann", "one")));
    ASSERT_NE(tile, nullptr);
    // The list's handler adds 1 and the tile's own adds 10, so a wrong count shows which of them
    // was still attached.
    world->OnClickToViewOptions.Add(std::make_shared<int>(), [&](const auto&) { ++clicked; });
    const auto listener = std::make_shared<int>();
    tile->OnClick.Add(listener, [&](const auto&) { clicked += 10; });
    // Goes straight to the pool and not through the list, so the clearing has to happen in the
    // release itself.
    messages->ReleaseAll();
    engine::PointerEventData press;
    tile->OnPointerClick(press);
    EXPECT_EQ(clicked, 0) << "an idle tile has no record and no listener";
    auto* again = world->CreateMessageTile(Said("Brann", "two"));
    // The released tile is the only idle one, so the pool gives it again before it makes another.
    EXPECT_EQ(again, tile);
    EXPECT_EQ(Shown(*again).substr(Shown(*again).size() - 3), "two");
}

TEST_F(ChatLists, AnAdvertShowsItsMembersOfTheCapAndMinusOneBeyondTheTable) {
    auto advert = std::make_shared<ChatGuildInviteData>();
    advert->name = "<i>Oak</i>";
    advert->level = 999;
    advert->memberCount = 12;
    auto* tile = dynamic_cast<GuildInviteListItem*>(world->CreateMessageTile(advert));
    ASSERT_NE(tile, nullptr);
    // Returns the text as it is stored, without parsing mark-up.
    const auto text = [&](std::string_view node) {
        return tile->Owner().Find(node)->GetComponent<engine::Text>()->GetText();
    };
    // The template's name label has rich text switched off, so the tags can stand in its text
    // unchanged.
    EXPECT_EQ(text("Name"), "<i>Oak</i>");
    EXPECT_EQ(text("Level"), "Level 999");
    // The level 999 has no entry in the table of member limits, which gives -1 for the cap; the
    // count and the level are still shown as they came.
    EXPECT_EQ(text("Members"), "Members: 12 of -1");
}

}  // namespace
}  // namespace corvel::testing
