// A guild's officers at work, by clicks against the stand-in: the ranks' permissions and names, the
// announcement, an invitation by name and the guild's advert in the World room; and a recruit who reads
// what they may only read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnObject.h"
#include "journeys/BoxSteps.h"
#include "journeys/allies/AllyJourney.h"
#include "journeys/guild/GuildSteps.h"
#include "screens/guild/GuildAnnouncementWindows.h"
#include "screens/guild/GuildRankWindows.h"
#include "screens/guild/GuildScene.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "social/guild/GuildCache.h"
#include "standin/ChatPeer.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/LoopbackHttp.h"
#include "support/Reading.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;
using namespace boxes;
using guilds::FoundAGuild;

// Frames of the two rank windows, to be extended by At(). WaitForGone takes them as they are,
// while TitleOf takes the window's name without "/Frame".
constexpr const char* PERMISSIONS = "GuildEditPermissions/Frame";
constexpr const char* NAMES = "GuildEditRankNames/Frame";

// Puts in the one slash between the parts, so neither may bring its own: At(NAMES, "Names") gives
// "GuildEditRankNames/Frame/Names". A temporary passed straight on as a string_view lives until
// the end of the calling statement, which is long enough for these helpers.
std::string At(std::string_view window, std::string_view path) {
    return std::string(window) + "/" + std::string(path);
}

/// Opens the hall from the guild scene, with a quick double click.
void OpenTheHall(GameDriver& driver) {
    DoubleClick(driver, *driver.WaitFor("GuildScene/Places/Hall"));
    // ASSERT needs a function that returns void, and when it fails it leaves this helper but not
    // the test that called it.
    ASSERT_NE(driver.WaitFor("GuildHall/Frame/Buttons/Permissions", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the hall");
}

// The hall must already be open. The wait is for the Officer button rather than the frame, so the
// rank buttons exist before a caller reads or clicks them.
void OpenThePermissions(GameDriver& driver) {
    DoubleClick(driver, *driver.Find("GuildHall/Frame/Buttons/Permissions"));
    ASSERT_NE(driver.WaitFor(At(PERMISSIONS, "Ranks/Officer"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the permissions");
    // The second click of the double click must not have opened a second window over the first.
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildEditPermissionsWindow>().size(), 1u);
}

// One permission row as the player sees it: the label's text and the tick beside it. The toggle
// belongs to the row's node, so the pointer is good only while that row exists.
struct Field {
    std::string name;
    engine::Toggle* check;
};

// Reads the rows anew at each call, so callers see the rank and the edits that are on show now and
// need not hold toggles across a change of rank.
std::vector<Field> Fields(GameDriver& driver) {
    std::vector<Field> fields;
    for (auto* row : RowsOf(driver, At(PERMISSIONS, "List/Permissions")))
        fields.push_back({TextOf(row->Find("Name")), row->Find("Check")->GetComponent<engine::Toggle>()});
    return fields;
}

// Looks up by the visible label, such as "Edit Banner", not by the permission's enum name. Gives
// nullptr when no row carries the label, so a changed label must be changed in the tests too.
engine::Toggle* CheckOf(GameDriver& driver, std::string_view name) {
    for (const auto& field : Fields(driver))
        if (field.name == name) return field.check;
    return nullptr;
}

StandardCorvelButtonSpawnerBehaviour& ButtonAt(GameDriver& driver, std::string_view path) {
    return *driver.Find(path)->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
}

// The rank is a part of the node's path, not the name shown on the button: once the members are
// renamed "Squire", their button is still found at Ranks/Member.
bool Lit(GameDriver& driver, std::string_view rank) {
    return ButtonAt(driver, At(PERMISSIONS, "Ranks/" + std::string(rank))).GetOnOffState() == OnOffState::On;
}

// Asks the cached guild and not the window, so it tells what has been saved, whatever is ticked at
// the moment. A rank without an entry counts as having no permission.
bool OfficersMayKick() {
    const auto& ranks = GuildCache::Current()->cachedGuild.GuildRanks;
    const auto granted = ranks->rankPermissions.find(GuildRank::Officer);
    // The test against end() must come first: it keeps the search from reading the list of an
    // entry that does not exist.
    return granted != ranks->rankPermissions.end() &&
           std::ranges::find(granted->second, GuildPermission::KickMember) != granted->second.end();
}

/// A press at the node, which rows of one list share the path of.
void Press(GameDriver& driver, engine::Node& node) {
    // Waiting first means the point is worked out from a layout at rest; waiting afterwards lets
    // the caller read the result of the press at once.
    driver.WaitUntilIdle("the control to take a press");
    driver.ClickAt(driver.ScreenPointOf(node));
    driver.WaitUntilIdle("the press");
}

// The rows run from the highest rank down, so index 0 is the leader and index 3 the member.
std::vector<engine::Node*> NameRows(GameDriver& driver) {
    return RowsOf(driver, At(NAMES, "Names"));
}

// One long chain in which each part starts from what the one before saved: the officers lose the
// kick, the members get a new name, and a last edit is dropped. A step moved or removed changes
// what the later checks mean.
TEST(GuildOfficersJourney, TheFounderSetsARanksPermissionsAndRenamesARankAfterBeingAskedAboutUnsavedOnes) {
    GameDriver driver(GameLaunch());
    FoundAGuild(driver, "Quillhall");
    OpenTheHall(driver);
    OpenThePermissions(driver);

    EXPECT_EQ(TitleOf(driver, "GuildEditPermissions"), "Edit Guild Permissions");
    // No rank has been clicked yet, so this also fixes which rank the window opens with.
    EXPECT_TRUE(Lit(driver, "Officer"));
    std::vector<std::string> names;
    for (const auto& field : Fields(driver)) names.push_back(field.name);
    // Comparing the whole list makes a missing, an added or a reordered permission fail alike.
    EXPECT_EQ(names, (std::vector<std::string>{"Edit Banner", "Edit Ranks", "Edit Announcements",
                                               "Kick Players From Guild", "Promote / Demote Players",
                                               "Change Recruitment Status", "Edit Recruitment Message",
                                               "Accept Applications", "Summon Guild Instances",
                                               "Start Campaigns", "Invite Players to Guild"}));
    // The starting point has to be certain: if officers could not kick to begin with, the check
    // after Apply that they no longer may would prove nothing.
    ASSERT_TRUE(OfficersMayKick()) << "a new guild's officers may kick";
    EXPECT_TRUE(CheckOf(driver, "Kick Players From Guild")->IsOn());
    EXPECT_FALSE(ButtonAt(driver, At(PERMISSIONS, "Buttons/Apply")).Interactable()) << "nothing to apply yet";
    SnapshotAtEverySize(driver, "guild-permissions");

    // Untick the kick, then ask for the veterans: the question, and Cancel keeps the officers and the edit.
    Press(driver, CheckOf(driver, "Kick Players From Guild")->Owner());
    // The tick changes in the window at once, and that alone makes Apply pressable; nothing has
    // been saved yet.
    EXPECT_FALSE(CheckOf(driver, "Kick Players From Guild")->IsOn());
    EXPECT_TRUE(ButtonAt(driver, At(PERMISSIONS, "Buttons/Apply")).Interactable());
    // With an edit pending, this click must bring up the question and leave the shown rank alone
    // until it is answered.
    driver.Click(At(PERMISSIONS, "Ranks/Veteran"));
    EXPECT_EQ(AwaitMessage(driver), "You have unsaved changes that you will lose if you proceed. Continue?");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Warning");
    SnapshotAtEverySize(driver, "guild-permissions-unsaved");
    driver.Click("MessageBox/Frame/Body/Buttons/Cancel");
    // The box must be gone before the next click, which is meant for the window beneath it.
    ASSERT_TRUE(driver.WaitForGone("MessageBox/Frame"));
    PauseAfterClosing(driver);
    // Both buttons are checked, because a switch of rank made before the answer could leave the
    // wrong one lit, or both.
    EXPECT_TRUE(Lit(driver, "Officer"));
    EXPECT_FALSE(Lit(driver, "Veteran"));
    EXPECT_FALSE(CheckOf(driver, "Kick Players From Guild")->IsOn()) << "the edit is kept";

    // Apply: saved, and the guild on the server holds it.
    driver.Click(At(PERMISSIONS, "Buttons/Apply"));
    EXPECT_EQ(AwaitMessage(driver), "Your changes have been saved.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Success");
    // Read after the success message on purpose: before the reply, the cache would still hold the
    // old permissions.
    EXPECT_FALSE(OfficersMayKick()) << "the server's rank data came back without the kick";
    DismissTheBox(driver);
    // The saved state is the new point of comparison, so the same unticked kick no longer counts
    // as a change.
    EXPECT_FALSE(ButtonAt(driver, At(PERMISSIONS, "Buttons/Apply")).Interactable());

    // Clean, another rank shows at once, with its saved permissions.
    driver.Click(At(PERMISSIONS, "Ranks/Recruit"));
    // The check for a missing box looks once and does not wait, so the game has to come to rest
    // first; otherwise it could pass before a box had time to appear.
    driver.WaitUntilIdle("the recruits' permissions");
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "nothing unsaved, nothing asked";
    EXPECT_TRUE(Lit(driver, "Recruit"));
    EXPECT_FALSE(CheckOf(driver, "Kick Players From Guild")->IsOn());

    // The rank names: renaming the members.
    DoubleClick(driver, *driver.Find(At(PERMISSIONS, "Buttons/EditRanks")));
    ASSERT_NE(driver.WaitFor(At(NAMES, "Names"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the rank names");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildEditRankNamesWindow>().size(), 1u);
    EXPECT_EQ(TitleOf(driver, "GuildEditRankNames"), "Edit Names");
    // Labels and names are gathered apart: the label gives the rank's fixed place, the name is the
    // value a leader may change.
    std::vector<std::string> labels, shown;
    for (auto* row : NameRows(driver)) {
        labels.push_back(TextOf(row->Find("Label")));
        shown.push_back(row->Find("Name")->GetComponent<engine::InputField>()->GetText());
        // The pencil is tested for being active and not for existing, since a reader's window has
        // the same node, only hidden.
        EXPECT_TRUE(row->Find("Name/Pencil")->ActiveInHierarchy());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Rank #1:", "Rank #2:", "Rank #3:", "Rank #4:", "Rank #5:"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Leader", "Officer", "Veteran", "Member", "Recruit"}));
    SnapshotAtEverySize(driver, "guild-rank-names");
    // Index 3 is "Rank #4:", the row showing "Member". The reference is used again after the
    // typing to read the text back.
    auto& member = *NameRows(driver)[3]->Find("Name");
    Press(driver, member);
    // Six presses for the six letters of "Member". A different starting name needs a different
    // count, or its remains would stand beside "Squire".
    for (int i = 0; i < 6; ++i) driver.Press(engine::Key::Backspace);
    driver.Type("Squire");
    EXPECT_EQ(member.GetComponent<engine::InputField>()->GetText(), "Squire");
    driver.Click(At(NAMES, "Buttons/Apply"));
    EXPECT_EQ(AwaitMessage(driver), "Your changes have been saved.");
    DismissTheBox(driver);
    // The map is keyed by the rank, which a new name leaves as it was. The read waits for the
    // success message, as the cache is not expected to change before that.
    EXPECT_EQ(GuildCache::Current()->cachedGuild.GuildRanks->rankNames.at(GuildRank::Member), "Squire");
    driver.Click(At(NAMES, "CloseButton"));
    ASSERT_TRUE(driver.WaitForGone(NAMES));
    PauseAfterClosing(driver);
    // A saved name is no longer a pending edit, so closing must not ask. The pause before gives a
    // wrongly opened box time to show.
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "saved, the editor closes without asking";
    // The button holds its caption as rich text, so the plain name is compared in escaped form.
    // The permissions window was open under the editor all along and must have taken up the new
    // name by itself.
    EXPECT_EQ(ButtonAt(driver, At(PERMISSIONS, "Ranks/Member")).Text(), engine::RichText::Escape("Squire"));

    // A change left unsaved asks again on Escape; Okay drops it and closes.
    Press(driver, CheckOf(driver, "Edit Banner")->Owner());
    // Escape must go through the same question as a change of rank does, not close the window past
    // it.
    driver.Press(engine::Key::Escape);
    EXPECT_EQ(AwaitMessage(driver), "You have unsaved changes that you will lose if you proceed. Continue?");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    ASSERT_TRUE(driver.WaitForGone(PERMISSIONS));
    // One Escape closes one window: the permissions go and the hall under them remains.
    EXPECT_NE(driver.Find("GuildHall/Frame"), nullptr) << "the hall stays beneath";
}

// The same place in the guild scene opens either EDITOR or NOTICE, depending on whether the
// player's rank may change the announcement. Tests therefore check which of the two is there as
// well as what it shows.
constexpr const char* EDITOR = "GuildAnnouncementEditorWindow/Frame";
constexpr const char* NOTICE = "GuildAnnouncementWindow/Frame";
constexpr const char* INVITE = "GuildInviteByName/Frame";
constexpr const char* MARK = "GuildScene/Places/Announcement/NewAnnouncement/Mark";

// An absent node counts as no mark, and so would a scene that is not loaded. That is why the tests
// first wait for the mark to show before they rely on it being gone.
bool MarkShown(GameDriver& driver) {
    return driver.Find(MARK) != nullptr;
}

/// The second player, scripted by direct requests: logged in, known by name to the guilds, and in the chat
/// rooms.
struct OtherPlayer {
    // The order is fixed: the game login yields the id and token that the chat login sends, the
    // socket must be connected before that, and the rooms are joined once logged in. The checks
    // are EXPECT because ASSERT cannot be used in a constructor.
    explicit OtherPlayer(GameDriver& driver, const std::string& user)
        : game(LoopbackPlayer(driver.StandInUrl())), chat(driver.StandInUrl() + "/chat/") {
        EXPECT_EQ(game.Login(user).status, 200);
        EXPECT_FALSE(game.Send("guild_gt").IsError()) << "the guilds learn the player's name";
        EXPECT_TRUE(Until(driver, [&] { return chat.socket->IsConnected(); }, "the peer's connection"));
        chat.Login(game.id, game.token);
        EXPECT_TRUE(Until(driver, [&] { return chat.Find("login").has_value(); }, "the peer's log-in"));
        chat.Request("join_rooms");
        EXPECT_TRUE(Until(driver, [&] { return chat.Reply("join_rooms").has_value(); }, "the peer's rooms"));
    }

    /// Steps the game and hears the chat until the condition holds.
    bool Until(GameDriver& driver, const std::function<bool()>& condition, std::string_view what) {
        return driver.WaitUntil(
            [&] {
                // Polling comes before the condition, so a message that has just arrived counts in
                // the same step. Waiting through driver.WaitUntil directly would leave the peer's
                // messages unread.
                chat.Poll();
                return condition();
            },
            what);
    }

    // The same player over two channels: game for requests answered directly, chat for what the
    // rooms send unasked.
    standin::testing::GameClient game;
    ChatPeer chat;
};

// The window argument is a path inside the window that is expected, such as At(NOTICE, "Message").
// The wait thus also proves which of editor and notice was opened.
void OpenTheNotices(GameDriver& driver, std::string_view window) {
    DoubleClick(driver, *driver.WaitFor("GuildScene/Places/Announcement"));
    ASSERT_NE(driver.WaitFor(window, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the announcement");
}

// For a window that closes without a question; one with unsaved text would put up a box, and the
// wait for its end would fail.
void Close(GameDriver& driver, std::string_view window) {
    driver.Click(At(window, "CloseButton"));
    ASSERT_TRUE(driver.WaitForGone(window));
    PauseAfterClosing(driver);
}

/// The player agreed to the chat's terms in an earlier run: the chat, logging in again, joins its rooms.
void InTheChatRooms(GameDriver& driver) {
    SaveState::SetAgreedToChatAgeAndToS(true);
    // The handler holds its own share of the flag, so a reply that comes after this function has
    // returned still writes to a living object.
    auto joined = std::make_shared<bool>(false);
    auto& chat = ChatController::Instance();
    // Disconnecting first makes the chat log in afresh, and the handler is in place before
    // Connect, so the reply for the rooms cannot be missed.
    chat.Disconnect();
    ChatServer::Instance()->Response().OnJoinPublicRooms.Add(
        joined, [joined](const ChatRoomHistories&) { *joined = true; });
    chat.Connect();
    ASSERT_TRUE(driver.WaitUntil([&] { return *joined; }, "the chat's rooms", GameDriver::LONG_WAIT));
}

// The chat rooms are joined by both players before anything is sent, as the advert at the end
// needs a sender and a listener there. The founder's guild, its announcement and the open
// invitation window carry over from part to part.
TEST(GuildOfficersJourney, TheFounderWritesTheAnnouncementInvitesByNameAndCallsForMembersInTheWorldRoom) {
    GameDriver driver(GameLaunch());
    FoundAGuild(driver, "Lampwright");
    InTheChatRooms(driver);
    OtherPlayer brannoc(driver, "brannoc");

    // The new guild's announcement is unread: the mark shows until the editor opens.
    EXPECT_TRUE(driver.WaitUntil([&] { return MarkShown(driver); }, "the announcement's mark"));
    SnapshotAtEverySize(driver, "guild-scene-mark");
    OpenTheNotices(driver, At(EDITOR, "MessageInput"));
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildAnnouncementEditorWindow>().size(), 1u);
    // Opening is enough to put the mark out; nothing has been typed or saved so far.
    EXPECT_FALSE(MarkShown(driver)) << "opened is read";
    driver.Click(At(EDITOR, "MessageInput"));
    // The tags are there to show that the text is kept letter for letter and not taken as
    // formatting.
    driver.Type("Lamps lit at <b>dusk</b>.");
    SnapshotAtEverySize(driver, "guild-announcement-editor");
    driver.Click(At(EDITOR, "Buttons/Save"));
    EXPECT_EQ(AwaitMessage(driver), "The announcement has been updated.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Success");
    DismissTheBox(driver);
    // The cached text has its tags neither removed nor escaped.
    EXPECT_EQ(GuildCache::Current()->cachedGuild.AnnouncementMessage, "Lamps lit at <b>dusk</b>.");

    // A change left unsaved asks before leaving; No stays, Yes leaves.
    driver.Click(At(EDITOR, "MessageInput"));
    driver.Type(" Bring oil.");
    // The new words follow the saved ones, which shows that the editor still held the announcement
    // and that typing after a click goes on at its end.
    EXPECT_EQ(driver.Find(At(EDITOR, "MessageInput"))->GetComponent<engine::InputField>()->GetText(),
              "Lamps lit at <b>dusk</b>. Bring oil.");
    driver.Click(At(EDITOR, "CloseButton"));
    EXPECT_EQ(AwaitMessage(driver), "Are you sure you want to leave without applying your changes?");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Leave");
    SnapshotAtEverySize(driver, "guild-announcement-leave");
    // The button's node is called Cancel here as in the other boxes, though this question is
    // answered with No and Yes.
    driver.Click("MessageBox/Frame/Body/Buttons/Cancel");
    ASSERT_TRUE(driver.WaitForGone("MessageBox/Frame"));
    PauseAfterClosing(driver);
    EXPECT_NE(driver.Find(EDITOR), nullptr);
    driver.Click(At(EDITOR, "CloseButton"));
    // The text was checked the first time; this call is only for waiting until the box can be
    // clicked.
    AwaitMessage(driver);
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    ASSERT_TRUE(driver.WaitForGone(EDITOR));
    PauseAfterClosing(driver);
    EXPECT_FALSE(MarkShown(driver)) << "the player's own announcement is read";

    // The invitation by name: only spaces name nobody; the player's name sends the invitation to the mail.
    OpenTheHall(driver);
    DoubleClick(driver, *driver.Find("GuildHall/Frame/Buttons/Invite"));
    ASSERT_NE(driver.WaitFor(At(INVITE, "Row/Name"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the invitation");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildInviteByNameUIController>().size(), 1u);
    driver.Click(At(INVITE, "Row/Name"));
    // Three spaces leave the field filled but name nobody, which tells a check of the trimmed name
    // from a mere check for an empty field.
    driver.Type("   ");
    driver.Click(At(INVITE, "Row/Send"));
    EXPECT_EQ(AwaitMessage(driver), "You need to provide a name.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Sorry");
    DismissTheBox(driver);
    driver.Click(At(INVITE, "Row/Name"));
    // Three presses take away the three spaces, which the refusal left in the field; otherwise
    // they would stand before the name.
    for (int i = 0; i < 3; ++i) driver.Press(engine::Key::Backspace);
    driver.Type("brannoc");
    SnapshotAtEverySize(driver, "guild-invite");
    driver.Click(At(INVITE, "Row/Send"));
    EXPECT_EQ(AwaitMessage(driver),
              "The guild invitation has been sent to " + engine::RichText::Escape("brannoc") + ".");
    DismissTheBox(driver);
    // The mailbox is fetched with the invited player's own login, so this proves delivery and not
    // just the sender's success box.
    const auto mail = brannoc.game.Send("mal_gt").Json("mal");
    ASSERT_TRUE(mail.is_array()) << "the mailbox";
    // Searched by title, because the mailbox may hold other mail and its order is not relied on.
    const auto invitation = std::ranges::find_if(mail.as_array(), [](const boost::json::value& each) {
        return each.as_object().at("title").as_string() == "An invitation from Lampwright";
    });
    ASSERT_NE(invitation, mail.as_array().end());
    EXPECT_TRUE(invitation->as_object().at("claimable").as_bool()) << "joinable";
    // The invitation must point to the founder's guild by its ID; a matching title alone would not
    // show that.
    EXPECT_EQ(invitation->as_object().at("guildID").as_string(), *GuildCache::Current()->cachedGuild.GuildID);

    // The advert in the World room: one box, and the other player hears the guild's tile.
    const auto heard = brannoc.chat.heard.size();
    // A double click on purpose: the check after the box is dismissed shows that the second click
    // did not lead to a second box.
    DoubleClick(driver, *driver.Find(At(INVITE, "Buttons/World")));
    EXPECT_EQ(AwaitMessage(driver), "Invite has been sent.");
    EXPECT_TRUE(brannoc.Until(
        driver,
        [&] {
            return brannoc.chat
                .Find(
                    "public_message",
                    [](const ChatPeer::Heard& each) {
                        const auto data = ChatPeer::Data(each);
                        // The type is tested first because other messages in the room need not
                        // have a name, and at() throws for a key that is missing.
                        return data.at("__serializedType").as_string() == "ChatGuildInviteData" &&
                               data.at("name").as_string() == "Lampwright";
                    },
                    heard)
                .has_value();
        },
        "the advert to be heard"));
    SnapshotAtEverySize(driver, "guild-advert-sent");
    DismissTheBox(driver);
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "one box for the advert";

    // A reply that says the advert was not sent is a failure, and nothing else is shown for it.
    const auto window =
        driver.Find(INVITE)->GetComponentInParent<GuildInviteByNameUIController>()->TypedAsset();
    // The request is sent and the refusal raised with no step of the game between them, so the
    // refusal is sure to come before the server's true answer. Waiting here would let the true
    // answer win.
    window->SendGuildInviteToPublicRoom(ChatRooms::World);
    ChatServer::Instance()->Response().OnSendGuildPublicInvite.Raise(false);
    EXPECT_EQ(AwaitMessage(driver), GuildInviteByNameUIAsset::ADVERT_FAILED);
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Error");
    DismissTheBox(driver);
    // Gives the true answer time to arrive. The first reply has already settled the request, so
    // this one must not open another box.
    driver.WaitUntilIdle("the real reply, which nobody hears any more");
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr);

    // Without a chat connection the advert fails at once, with no loading screen left behind.
    ChatController::Instance().Disconnect();
    driver.Click(At(INVITE, "Buttons/World"));
    EXPECT_EQ(AwaitMessage(driver), GuildInviteByNameUIAsset::ADVERT_FAILED);
    DismissTheBox(driver);
    // With no connection no reply will ever come to lift a loading cover, so it must not depend on
    // one.
    EXPECT_TRUE(LoadingCoverGone());
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone(INVITE));
}

/// Finds the guild by name in the guild list and joins it, which leads to the guild scene.
void JoinFromTheList(GameDriver& driver, std::string_view name) {
    // Starts in the town with a guild of that name already on the server. The name must match
    // exactly one guild in the search.
    driver.Click("Strip/Guild");
    ASSERT_NE(driver.WaitFor("GuildList/Frame/SearchName", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild list");
    driver.Click("GuildList/Frame/SearchName");
    driver.Type(name);
    driver.Click("GuildList/Frame/SearchButton");
    WaitUntilSettled(driver, "the search");
    auto rows = RowsOf(driver, "GuildList/Frame/List/Rows");
    // Guards the use of front() below, and makes sure that the guild joined is the one searched
    // for.
    ASSERT_EQ(rows.size(), 1u);
    // "Recruit" is the row's join button here, not the rank of that name.
    driver.ClickAt(driver.ScreenPointOf(*rows.front()->Find("Recruit")));
    // Both conditions are needed: the scene can already be the current one while the loading cover
    // still lies over it.
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "GuildScene" && LoadingCoverGone(); },
                                 "the guild scene", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the guild scene");
}

// The roles are turned round: the scripted player founds and leads the guild, which makes the
// driven player a recruit. Guild and announcement must exist before the player joins, so that
// there is something unread.
TEST(GuildOfficersJourney, ARecruitReadsTheAnnouncementWhoseMarkThenGoesOutAndMayOnlyViewTheRanks) {
    GameDriver driver(GameLaunch());
    // Set here because this test does not go through FoundAGuild, which otherwise fixes the screen
    // size.
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    OtherPlayer brannoc(driver, "brannoc");
    VarnObject found;
    found.PutUtfString("guildname", "Brannhold");
    ASSERT_FALSE(brannoc.game.Send("guild_crt", found).IsError());
    VarnObject announce;
    announce.PutUtfString("msg", "Raid at <i>dawn</i>; bring torches.");
    ASSERT_FALSE(brannoc.game.Send("guild_st_announce", announce).IsError());

    // The recruit finds the guild in the list and joins it.
    JoinFromTheList(driver, "Brannhold");

    // Unread: the mark shows; the notice for a recruit is read-only, shows the text as written, and the
    // mark goes out.
    EXPECT_TRUE(driver.WaitUntil([&] { return MarkShown(driver); }, "the announcement's mark"));
    OpenTheNotices(driver, At(NOTICE, "Message"));
    EXPECT_EQ(driver.Find(EDITOR), nullptr) << "a recruit may not change it";
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildAnnouncementWindow>().size(), 1u);
    EXPECT_EQ(TextAt(driver, At(NOTICE, "Message")), "Raid at <i>dawn</i>; bring torches.");
    // The text alone does not settle it: GetText would give the same string if the tags were drawn
    // as italics, so the switch for rich text is checked as well.
    EXPECT_FALSE(driver.Find(At(NOTICE, "Message"))->GetComponent<engine::Text>()->RichTextEnabled())
        << "the author's marks are shown as written";
    EXPECT_FALSE(MarkShown(driver));
    SnapshotAtEverySize(driver, "guild-announcement");

    // The leader changes it while the notice is open: the next sync of the guild tells the recruit, shows the
    // new text, and leaves it read.
    announce.PutUtfString("msg", "Dawn is off: dusk instead.");
    ASSERT_FALSE(brannoc.game.Send("guild_st_announce", announce).IsError());
    // The change was made on the server by someone else, so the game learns of it only at a sync.
    // The time passed must span one, or there would be no message to await.
    driver.PassTime(61);
    EXPECT_EQ(AwaitMessage(driver), "The guild announcement has been changed");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Update");
    // Read while the box is still up: the notice takes the new text without waiting for the player
    // to dismiss the message.
    EXPECT_EQ(TextAt(driver, At(NOTICE, "Message")), "Dawn is off: dusk instead.");
    DismissTheBox(driver);
    Close(driver, NOTICE);
    EXPECT_FALSE(MarkShown(driver)) << "read stays read";

    // A recruit may look at the ranks only.
    OpenTheHall(driver);
    OpenThePermissions(driver);
    EXPECT_EQ(TitleOf(driver, "GuildEditPermissions"), "View Guild Permissions");
    // The founder's window is reused under another title, so every toggle has to be checked for
    // being locked.
    for (const auto& field : Fields(driver)) EXPECT_FALSE(field.check->Interactable()) << field.name;
    // The button is absent altogether, unlike the founder's, which is there but not pressable
    // while nothing has changed.
    EXPECT_EQ(driver.Find(At(PERMISSIONS, "Buttons/Apply")), nullptr);
    SnapshotAtEverySize(driver, "guild-permissions-view");
    driver.Click(At(PERMISSIONS, "Buttons/EditRanks"));
    ASSERT_NE(driver.WaitFor(At(NAMES, "Names"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the rank names");
    EXPECT_EQ(TitleOf(driver, "GuildEditRankNames"), "Rank Names");
    for (auto* row : NameRows(driver)) {
        EXPECT_FALSE(row->Find("Name")->GetComponent<engine::InputField>()->Interactable());
        EXPECT_FALSE(row->Find("Name/Pencil")->ActiveInHierarchy()) << "no pencil for a reader";
    }
    EXPECT_EQ(driver.Find(At(NAMES, "Buttons/Apply")), nullptr);
    SnapshotAtEverySize(driver, "guild-rank-names-view");
    driver.Press(engine::Key::Escape);
    // The names must be gone before the second Escape, which is meant for the permissions beneath.
    // Neither window asks anything, as nothing could be edited.
    ASSERT_TRUE(driver.WaitForGone(NAMES));
    PauseAfterClosing(driver);
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(PERMISSIONS));
    PauseAfterClosing(driver);

    // Nor may a recruit invite.
    driver.Click("GuildHall/Frame/Buttons/Invite");
    // The button stays clickable for a recruit; the refusal comes as a message, and the invitation
    // window must not open behind it.
    EXPECT_EQ(AwaitMessage(driver), "You don't have permission to do that.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Sorry");
    DismissTheBox(driver);
    EXPECT_EQ(driver.Find(INVITE), nullptr);
}

// Follows one open editor through two syncs: the first brings a rival text and leaves the editor
// open, the second brings the loss of the right and closes it. The same typed, unsaved text is
// kept by the first and dropped by the second.
TEST(GuildOfficersJourney, AnEditorHearsOfAnotherAuthorsChangeAndGivesWayToTheNoticeWhenTheRightGoes) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    OtherPlayer brannoc(driver, "brannoc");
    VarnObject found;
    found.PutUtfString("guildname", "Oilhouse");
    ASSERT_FALSE(brannoc.game.Send("guild_crt", found).IsError());
    // In this guild even a recruit may change the announcement.
    const auto recruitsMayAnnounce = [&](bool may) {
        // Sends just the one permission for the recruits: for true the string is
        // {"ChangeAnnouncement":true}. The result tells whether the server took it, which the
        // caller asserts, since a function returning a value cannot use ASSERT itself.
        VarnObject permissions;
        permissions.PutUtfString("guildrank", "Recruit");
        permissions.PutUtfString("guildrankperms",
                                 std::string(R"({"ChangeAnnouncement":)") + (may ? "true}" : "false}"));
        return !brannoc.game.Send("guild_st_perms", permissions).IsError();
    };
    // Granted before the player joins, so the guild arrives with the right already in it and no
    // sync is needed first.
    ASSERT_TRUE(recruitsMayAnnounce(true));
    JoinFromTheList(driver, "Oilhouse");
    // Stops here if the right did not arrive; the next step would otherwise wait in vain for the
    // editor while the notice opened.
    ASSERT_TRUE(GuildCache::Current()->cachedGuild.IsPermittedMember(GuildPermission::ChangeAnnouncement));
    OpenTheNotices(driver, At(EDITOR, "MessageInput"));
    driver.Click(At(EDITOR, "MessageInput"));
    driver.Type("Oil at the gate.");

    // Another author's change arrives with the next sync: a warning, once, and the typed text stays.
    VarnObject announce;
    announce.PutUtfString("msg", "Nothing to report.");
    ASSERT_FALSE(brannoc.game.Send("guild_st_announce", announce).IsError());
    driver.PassTime(61);
    EXPECT_EQ(AwaitMessage(driver), "Someone else has changed the message. Saving will overwrite theirs.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Warning");
    SnapshotAtEverySize(driver, "guild-announcement-changed");
    DismissTheBox(driver);
    // The sync must not load the other author's text into the field, as that would wipe out what
    // the player is writing.
    EXPECT_EQ(driver.Find(At(EDITOR, "MessageInput"))->GetComponent<engine::InputField>()->GetText(),
              "Oil at the gate.");

    // The leader takes the right away: the editor gives way to the notice, with the new text.
    ASSERT_TRUE(recruitsMayAnnounce(false));
    driver.PassTime(61);
    EXPECT_EQ(AwaitMessage(driver),
              "Your Guild Permisions have changed. You may no longer edit the guild announcement.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Permision Change");
    // Asking to save would make no sense for a player who may no longer do so, so the usual
    // question about unsaved text is passed over.
    EXPECT_EQ(driver.Find(EDITOR), nullptr) << "closed without asking about the typed text";
    DismissTheBox(driver);
    // The notice shows the other author's saved text, which proves that the typed one was neither
    // saved nor carried over.
    EXPECT_EQ(TextAt(driver, At(NOTICE, "Message")), "Nothing to report.");
}

}  // namespace
}  // namespace corvel::testing
