/*
 * Plays whole sessions against a StandIn in the same process and checks the answers a game client
 * would see. Each test has its own data folder and a clock it can set; a GameClient turns commands
 * into requests, hands them to StandIn::Handle and decodes the answers. Commands need a log-in
 * first, as they carry its id and token. Players are saved in the folder, so a test can call
 * Restart to change the settings or to see what was kept, and then log in again. Expected totals
 * rest on the sample world's starting stock and prices.
 */
#include <gtest/gtest.h>

#include "GameClient.h"
#include "PlayerStore.h"
#include "SampleStandIn.h"
#include "StandIn.h"
#include "foundation/binary/Zip.h"
#include "foundation/util/MD5.h"
#include "game/CommandTable.h"

namespace corvel::standin {
namespace {

using testing::FindState;
using testing::GameAnswer;
using testing::GameClient;

/// Fri 2027-01-01 12:00 UTC.
constexpr std::int64_t NOON = 1798804800000;

class GameServer : public ::testing::Test {
protected:
    // Members are initialised before the constructor's body runs, which is why Restart can already
    // use folder and now.
    GameServer() { Restart(); }

    void Restart(Settings settings = {}, std::string start = {}) {
        standIn.reset();
        // The clock reads the fixture's member on each call, so a test moves time by assigning
        // now, with no restart.
        auto options = testing::SampleStandInOptions(folder.path, [this] { return now; });
        options.port = 47811;
        options.settings = std::move(settings);
        options.start = std::move(start);
        standIn = std::make_unique<StandIn>(options);
    }

    GameClient Client() {
        return GameClient([this](const HttpRequest& request) { return standIn->Handle(request); });
    }

    /// A logged-in device player, as the default log-in makes one.
    GameClient Player(const std::string& device = "device-7f3a") {
        auto client = Client();
        EXPECT_EQ(client.Login(device).status, 200);
        return client;
    }

    // Takes the saved inventory out of an answer and gives the item's quantity, or -1 if it isn't
    // listed. That keeps a total of 0, such as shards that were all spent but are still reported,
    // apart from an item left out of the answer.
    static std::int64_t Total(const GameAnswer& answer, std::string_view type, std::string_view id) {
        const auto saved = answer.Json("invsr");
        const auto* state = FindState(saved.at("items"), type, id);
        return state ? state->at("quantity").to_number<std::int64_t>() : -1;
    }

    testing::TemporaryFolder folder{"game"};
    std::int64_t now = NOON;
    std::unique_ptr<StandIn> standIn;
};

TEST_F(GameServer, AnUnknownDeviceLogsInAsANewPlayerAndGetsTheWholeStartBundle) {
    auto client = Client();
    const auto login = client.Login("device-7f3a");
    ASSERT_EQ(login.status, 200);
    EXPECT_FALSE(client.token.empty());
    // The type is checked as well as the value, because the binary form keeps integer widths
    // apart.
    EXPECT_EQ(login.payload->GetData("serv0").Type(), VarnDataType::Long);
    EXPECT_EQ(login.payload->GetLong("serv0"), NOON);
    EXPECT_TRUE(login.payload->GetUtfString("serv1"));

    const auto start = client.Send("start");
    ASSERT_EQ(start.status, 200);
    EXPECT_EQ(start.command, "start");
    for (const char* part : {"content", "profile", "get_quests", "guild_gt", "tut_get", "terr_open",
                             "inv_getlist", "trk_get", "get_conv_state", "btl_inc", "shp_cal"}) {
        ASSERT_TRUE(start.payload->GetVarnObject(part)) << part;
        // A part that failed would still be present, holding err01, so presence alone isn't
        // enough.
        EXPECT_FALSE(start.payload->GetVarnObject(part)->ContainsKey("err01")) << part;
    }

    const auto content = start.payload->GetVarnObject("content")->GetVarnArray("js00");
    ASSERT_EQ(content->Size(), 31);
    std::set<std::string> names;
    for (int i = 0; i < content->Size(); ++i) {
        const auto element = content->GetVarnObject(i);
        names.insert(*element->GetUtfString("js01"));
        // js02 holds the entry as compressed JSON, and js03 its hash, which the client sends back
        // in a later content check.
        EXPECT_TRUE(boost::json::parse(Zip::Uncompress(*element->GetByteArray("js02"))).is_object());
        EXPECT_FALSE(element->GetUtfString("js03")->empty());
    }
    EXPECT_EQ(names.size(), 31u);

    // A part of the bundle has the same form as the payload of the single command, so wrapping it
    // in a GameAnswer lets Json read it.
    GameAnswer profile{200, "profile", start.payload->GetVarnObject("profile")};
    const auto character = profile.Json("char").as_object();
    EXPECT_EQ(character.at("_id").as_string(), client.id);
    EXPECT_EQ(character.at("playerID").as_string(), client.id);
    // A device id is no hero's name, so the hero gets one of its own.
    EXPECT_TRUE(character.at("name").as_string().starts_with("Wanderer"));
    EXPECT_EQ(character.at("level").as_int64(), 1);

    GameAnswer inventory{200, "inv_getlist", start.payload->GetVarnObject("inv_getlist")};
    const auto items = inventory.Json("itms");
    const auto* formation = FindState(items, "Formation", "line_of_three");
    ASSERT_TRUE(formation);
    EXPECT_EQ(formation->at("__serializedType").as_string(), "FormationStateData");
    EXPECT_TRUE(formation->at("favorite").as_bool());
    EXPECT_EQ(formation->at("allies").as_array().size(), 3u);
    EXPECT_EQ(FindState(items, "Equipment", "ringmail_vest")->at("equippedIDs").at(0).as_string(), client.id);
    EXPECT_EQ(FindState(items, "Currency", "gold")->at("__serializedType").as_string(), "ItemStateData");
    // The sample's units above the limit end a set time after the player is made.
    const auto& overflow = FindState(items, "InstanceConsumable", "phoenix_feather")->at("quantityOverflow");
    // The times are in milliseconds: 90 and 30 minutes after noon, thus 13:30 and 12:30. The later
    // one comes first, and array equality checks that order too.
    EXPECT_EQ(overflow, (boost::json::array{NOON + 5'400'000, NOON + 1'800'000}));

    const auto map = start.payload->GetVarnObject("terr_open");
    EXPECT_EQ(map->GetUtfString("ter01"), "hollowfen");
    EXPECT_EQ(map->GetUtfStringArray("pro02"), std::vector<std::string>{"hearthmoor"});
    GameAnswer tutorial{200, "tut_get", start.payload->GetVarnObject("tut_get")};
    EXPECT_EQ(tutorial.Json("tut_state").at("highestGuidedTutorial").as_string(), "Instance");
}

// The game's own launcher starts its stand-in with the tutorial's start on whatever data folder it finds.
TEST_F(GameServer, AStartShapesOnlyNewPlayersAndThoseAlreadySavedKeepWhatTheyHavePlayed) {
    // Reads from the start bundle how far the tutorial has got. The default start gives "Instance"
    // and first-launch gives "None", so the value tells which start shaped the player.
    const auto step = [](GameClient& client) {
        const auto start = client.Send("start");
        const GameAnswer tutorial{200, "tut_get", start.payload->GetVarnObject("tut_get")};
        return std::string(tutorial.Json("tut_state").at("highestGuidedTutorial").as_string());
    };
    auto before = Player("device-before");
    EXPECT_EQ(step(before), "Instance");
    Restart({}, "first-launch");
    auto again = Player("device-before");
    EXPECT_EQ(again.id, before.id);
    EXPECT_EQ(step(again), "Instance") << "the saved player was started again";
    auto newcomer = Player("device-new");
    EXPECT_EQ(step(newcomer), "None");
}

TEST_F(GameServer, RefusesAWrongOrMissingTokenWithUnauthorised) {
    auto client = Player();
    auto stranger = Client();
    // Id and token are set by hand to try a wrong token, an empty one, and a valid one paired with
    // an id it wasn't issued for.
    stranger.id = client.id;
    stranger.token = "0123";
    EXPECT_EQ(stranger.Send("profile").status, 401);
    stranger.token = "";
    EXPECT_EQ(stranger.Send("profile").status, 401);
    stranger.id = "nobody";
    stranger.token = client.token;
    EXPECT_EQ(stranger.Send("profile").status, 401);
    EXPECT_EQ(client.Send("profile").status, 200);

    // A new log-in retires the old token, and so does a log-out.
    const auto oldToken = client.token;
    client.Login("device-7f3a");
    stranger.id = client.id;
    stranger.token = oldToken;
    EXPECT_EQ(stranger.Send("profile").status, 401);
    EXPECT_EQ(client.Post("/game/logout?userID=" + client.id, {}, "Basic, " + client.token).status, 200);
    EXPECT_EQ(client.Send("profile").status, 401);
}

TEST_F(GameServer, UnreadableRequestsAndUnknownCommandsAreRefusedWithoutHarm) {
    auto client = Player();
    HttpRequest request;
    request.method = "POST";
    // Built by hand because GameClient can only send well-formed objects. The id and token are
    // right, so the body is the sole reason for the refusal.
    ParseTarget("/game/client?userID=" + client.id, request);
    request.headers["authorization"] = "Basic, " + client.token;
    request.body = "not a binary object";
    EXPECT_EQ(standIn->Handle(request).status, 503);
    EXPECT_FALSE(client.Send("lgn_rw_get").IsError());
    EXPECT_EQ(client.Send("lgn_rw_get").ErrorCode(), 20) << "the one error the client takes quietly";
    // An unknown command is refused inside a 200 envelope that repeats its name, unlike the
    // unreadable body above, which gets a bare status.
    const auto unknown = client.Send("fly_to_moon");
    EXPECT_TRUE(unknown.IsError());
    EXPECT_EQ(unknown.command, "fly_to_moon");
    // loadout_up_cur takes its index as an int, so the same number sent as a long is refused
    // instead of converted.
    VarnObject wrongWidth;
    wrongWidth.PutLong("ldut00", 1);
    EXPECT_TRUE(client.Send("loadout_up_cur", wrongWidth).IsError());
    EXPECT_EQ(client.Send("profile").status, 200);
}

TEST_F(GameServer, AnAccountWithAPasswordNeedsItAndOnlyTheAdministratorMakesOne) {
    // The digest is the MD5 of name and password joined, here "Wren" followed by "secret". The
    // administrator's proof below is made the same way, from the new account's name and the
    // administrator's password.
    const auto digest = MD5::MD5Sum("Wrensecret");
    const auto create = [&](const std::string& admin) {
        VarnObject body;
        body.PutUtfString("u", "Wren");
        body.PutUtfString("p", digest);
        body.PutUtfString("a", MD5::MD5Sum("Wren" + admin));
        return Client().Post("/game/create?userID=", body, "Basic, ");
    };
    // An empty password makes the proof the MD5 of "Wren" alone, the very value an unset
    // administrator password would give, and it must be refused all the same.
    EXPECT_TRUE(create("").IsError()) << "no administrator password is built in";
    Settings settings;
    settings.adminPassword = "gatekeeper";
    Restart(settings);
    EXPECT_TRUE(create("guess").IsError());
    const auto made = create("gatekeeper");
    ASSERT_EQ(made.status, 200);
    EXPECT_FALSE(made.IsError());
    EXPECT_TRUE(create("gatekeeper").IsError()) << "the name is taken";

    EXPECT_EQ(Client().Login("Wren").status, 418);
    EXPECT_EQ(Client().Login("Wren", MD5::MD5Sum("Wrenwrong")).status, 418);
    auto wren = Client();
    ASSERT_EQ(wren.Login("Wren", digest).status, 200);
    EXPECT_EQ(wren.Send("profile").Json("char").at("name").as_string(), "Wren");
    // Only a hash of the digest is saved.
    EXPECT_EQ(standIn->Players().FindByName("Wren")->digest.find(digest), std::string::npos);
    // Without a digest an unknown name would become a new device player; with one it is taken for
    // an account that has to exist.
    EXPECT_EQ(Client().Login("Stranger", digest).status, 418) << "an unknown name with a password";
}

TEST_F(GameServer, TimeEchoesTheClientsFloatAndGivesTheServerClockAsLong) {
    auto client = Player();
    now = NOON + 1234;
    VarnObject parameters;
    parameters.PutFloat("cli0", 12.5f);
    const auto answer = client.Send("time", parameters);
    EXPECT_EQ(answer.payload->GetData("cli0").Type(), VarnDataType::Float);
    EXPECT_FLOAT_EQ(answer.payload->GetFloat("cli0"), 12.5f);
    EXPECT_EQ(answer.payload->GetLong("serv0"), NOON + 1234);
}

TEST_F(GameServer, ContentChecksSendOnlyTheEntriesWhoseHashDiffers) {
    auto client = Player();
    const auto content = client.Send("content").payload->GetVarnArray("js00");
    boost::json::object hashes;
    // Builds the client's view from what was just sent, name to hash. With all hashes current, the
    // check answers an empty list.
    for (int i = 0; i < content->Size(); ++i)
        hashes[*content->GetVarnObject(i)->GetUtfString("js01")] =
            *content->GetVarnObject(i)->GetUtfString("js03");
    VarnObject check;
    PutJson(check, "js04", hashes);
    EXPECT_EQ(client.Send("ch_content", check).payload->GetVarnArray("js00")->Size(), 0);
    hashes["Towns"] = "stale";
    // A null hash counts as different, just like a wrong one. Allies comes first in the answer
    // though Towns was altered first.
    hashes["Allies"] = nullptr;
    VarnObject stale;
    PutJson(stale, "js04", hashes);
    const auto changed = client.Send("ch_content", stale).payload->GetVarnArray("js00");
    ASSERT_EQ(changed->Size(), 2);
    EXPECT_EQ(changed->GetVarnObject(0)->GetUtfString("js01"), "Allies");
    EXPECT_EQ(changed->GetVarnObject(1)->GetUtfString("js01"), "Towns");
}

// Names the piece by type and id under "equi". Callers may add an "ally" object to the returned
// parameters to say who is to wear it.
VarnObject Equipment(const std::string& id, const std::string& type = "Equipment") {
    auto equipment = std::make_shared<VarnObject>();
    equipment->PutUtfString("itm01", type);
    equipment->PutUtfString("itm00", id);
    VarnObject parameters;
    parameters.PutVarnObject("equi", equipment);
    return parameters;
}

TEST_F(GameServer, EquippingChangesTheHerosSlotsAndTheWearersOfEachPieceAndSurvivesARestart) {
    auto client = Player();
    // The screens send the type as quoted JSON text, or in lower case.
    const auto equip = client.Send("equip", Equipment("oak_buckler", "\"Equipment\""));
    ASSERT_FALSE(equip.IsError());
    EXPECT_EQ(equip.Json("slots").at("OffHand").as_string(), "oak_buckler");
    EXPECT_EQ(equip.Json("equi").at("equippedIDs").at(0).as_string(), client.id);

    const auto swap = client.Send("equip", Equipment("gnomish_goggles", "equipment"));
    EXPECT_EQ(swap.Json("slots").at("Head").as_string(), "gnomish_goggles");
    // equi_old carries the piece pushed out of the slot, with its wearers already updated, so one
    // answer describes both items that changed.
    EXPECT_TRUE(swap.Json("equi_old").at("equippedIDs").as_array().empty()) << "the hood came off";

    // equip puts a piece on the hero and equip00 takes it off. An emptied slot is missing from the
    // slots object, not kept with an empty id.
    const auto off = client.Send("equip00", Equipment("ember_blade"));
    EXPECT_FALSE(off.Json("slots").as_object().contains("MainHand"));
    EXPECT_TRUE(client.Send("equip00", Equipment("ember_blade")).IsError()) << "not worn any more";
    EXPECT_TRUE(client.Send("equip", Equipment("ashwood_staff")).IsError()) << "not held";

    // The new StandIn on the same folder knows only what was written there, so the slots below
    // show that each change was saved.
    Restart();
    client.Login("device-7f3a");
    const auto slots = client.Send("profile").Json("char").at("equipmentSlots").as_object();
    EXPECT_EQ(slots.at("Head").as_string(), "gnomish_goggles");
    EXPECT_EQ(slots.at("OffHand").as_string(), "oak_buckler");
    EXPECT_FALSE(slots.contains("MainHand"));
}

TEST_F(GameServer, ANewPlayersFirstLoadoutHoldsWhatTheyWearSoChoosingItKeepsThemDressed) {
    auto client = Player();
    const auto slots = client.Send("profile").Json("char").at("equipmentSlots");
    ASSERT_FALSE(slots.as_object().empty());
    // Compared as text, which is stricter than comparing objects: the slots must come in the same
    // order too.
    const auto worn = boost::json::serialize(slots);
    const auto lists = client.Send("loadout_gt").Json("lduts");
    EXPECT_EQ(lists.at("activeLoadoutIndex").as_int64(), 0);
    const auto& loadouts = lists.at("loadouts").as_array();
    ASSERT_EQ(loadouts.size(), 3u);
    EXPECT_EQ(boost::json::serialize(loadouts[0].at("equipmentSlots")), worn);
    EXPECT_TRUE(loadouts[1].at("equipmentSlots").as_object().empty());

    // Made once: the first loadout does not follow later changes until it is saved, even across a restart.
    ASSERT_FALSE(client.Send("equip00", Equipment("ember_blade")).IsError());
    Restart();
    client.Login("device-7f3a");
    VarnObject first;
    first.PutInt("ldut00", 0);
    const auto chosen = client.Send("loadout_up_cur", first);
    ASSERT_FALSE(chosen.IsError());
    EXPECT_EQ(boost::json::serialize(chosen.Json("slots")), worn) << "the blade goes back on with the rest";
}

TEST_F(GameServer, ALoadoutGoesOnWithoutThePiecesThePlayerNoLongerHoldsFree) {
    auto client = Player();
    // Loadout 1 asks for the buckler and a ring. Only one buckler is held, and Sefa takes it after
    // the save, so choosing the loadout must put on the ring and skip the other slot, not fail as
    // a whole.
    VarnObject save;
    save.PutUtfString("ldut", R"({"index":1,"name":"Shields","equipmentSlots":{"OffHand":"oak_buckler",)"
                              R"("Ring":"silver_signet"}})");
    ASSERT_FALSE(client.Send("loadout_up", save).IsError());
    auto onSefa = Equipment("oak_buckler");
    auto sefa = std::make_shared<VarnObject>();
    sefa->PutUtfString("itm00", "sefa");
    onSefa.PutVarnObject("ally", sefa);
    ASSERT_FALSE(client.Send("equip01", onSefa).IsError()) << "the one buckler goes to Sefa";

    VarnObject use;
    use.PutInt("ldut00", 1);
    const auto worn = client.Send("loadout_up_cur", use);
    ASSERT_FALSE(worn.IsError());
    const auto slots = worn.Json("slots").as_object();
    EXPECT_EQ(slots.at("Ring").as_string(), "silver_signet");
    EXPECT_FALSE(slots.contains("OffHand")) << "Sefa keeps it";
    EXPECT_EQ(worn.payload->GetInt("ldut00"), 1);
}

TEST_F(GameServer, AlliesWearOnlyWhatTheirRaceMayAndOneCopyCannotBeWornTwice) {
    auto client = Player();
    auto onAlly = [&](const std::string& command, const std::string& equipment, const std::string& ally) {
        auto parameters = Equipment(equipment);
        auto who = std::make_shared<VarnObject>();
        who->PutUtfString("itm00", ally);
        parameters.PutVarnObject("ally", who);
        return client.Send(command, parameters);
    };
    // The same goggles go on Sefa next, which shows that the refusal comes from who would wear
    // them and not from the stock.
    EXPECT_TRUE(onAlly("equip01", "gnomish_goggles", "brannoc").IsError()) << "a dwarf";
    const auto goggles = onAlly("equip01", "gnomish_goggles", "sefa");
    ASSERT_FALSE(goggles.IsError());
    EXPECT_EQ(goggles.Json("ally").at("equipmentSlots").at("Head").as_string(), "gnomish_goggles");
    EXPECT_FALSE(onAlly("equip01", "oak_buckler", "sefa").IsError());
    EXPECT_TRUE(client.Send("equip", Equipment("oak_buckler")).IsError()) << "its one copy is on Sefa";
    // Two pairs allow two wearers: Torvik and Ilvaine use them up, Sefa is refused, and taking
    // Torvik's off leaves one id in equippedIDs.
    EXPECT_FALSE(onAlly("equip01", "mudwalker_boots", "torvik").IsError());
    EXPECT_FALSE(onAlly("equip01", "mudwalker_boots", "ilvaine").IsError()) << "two pairs are held";
    EXPECT_TRUE(onAlly("equip01", "mudwalker_boots", "sefa").IsError()) << "both pairs are worn";
    const auto off = onAlly("equip02", "mudwalker_boots", "torvik");
    EXPECT_FALSE(off.Json("ally").at("equipmentSlots").as_object().contains("Feet"));
    EXPECT_EQ(off.Json("equi").at("equippedIDs").as_array().size(), 1u);
}

TEST_F(GameServer, UnlockingAnAllyChargesItsShardsAndGoldAndAnswersTheNewTotals) {
    auto client = Player();
    VarnObject maelis;
    maelis.PutUtfString("itm00", "maelis");
    const auto unlock = client.Send("ally_unlk", maelis);
    // The error text is dereferenced only if the assertion fails, since gtest evaluates the
    // streamed part just then; a successful answer need not have err02.
    ASSERT_FALSE(unlock.IsError()) << *unlock.payload->GetUtfString("err02");
    // The player starts with 1500 gold, so the unlock costs 100. The shards held are all used up,
    // and the answer still lists them, with 0.
    EXPECT_EQ(Total(unlock, "Currency", "gold"), 1400);
    EXPECT_EQ(Total(unlock, "Shard", "maelis"), 0);
    const auto saved = unlock.Json("invsr");
    const auto* ally = FindState(saved.at("items"), "Ally", "maelis");
    ASSERT_TRUE(ally);
    EXPECT_EQ(ally->at("__serializedType").as_string(), "AllyStateData");
    EXPECT_EQ(ally->at("shardRank").as_int64(), 1);
    EXPECT_EQ(ally->at("abilities").at(0).as_string(), "hew");
    EXPECT_TRUE(client.Send("ally_unlk", maelis).IsError()) << "already unlocked";

    VarnObject quillon;
    quillon.PutUtfString("itm00", "quillon");
    const auto poor = client.Send("ally_unlk", quillon);
    EXPECT_EQ(poor.ErrorCode(), 18) << "4 of 10 shards";
    // A refused unlock must take nothing, so the four shards are read again from the inventory.
    EXPECT_EQ(
        FindState(client.Send("inv_getlist").Json("itms"), "Shard", "quillon")->at("quantity").as_int64(), 4);

    VarnObject stale;
    stale.PutUtfString("itm00", "brannoc");
    // The client sends the rank it believes the ally has. Brannoc is at 1, so 0 gets error 4,
    // although the shards would fall short as well: the mismatch is reported before the shortage.
    stale.PutInt("shrdrnk", 0);
    EXPECT_EQ(client.Send("pnsr", stale).ErrorCode(), 4) << "the client's rank is out of date";
    VarnObject rank;
    rank.PutUtfString("itm00", "brannoc");
    rank.PutInt("shrdrnk", 1);
    EXPECT_EQ(client.Send("pnsr", rank).ErrorCode(), 18) << "rank 2 takes 20 shards, 12 are held";
}

TEST_F(GameServer, DeveloperCommandsWorkOnlyForAccountsTheSettingsName) {
    auto player = Player();
    const auto addExperience = [](std::int64_t amount) {
        VarnObject parameters;
        PutJson(parameters, "itms",
                boost::json::array{
                    {{"item", {{"itemType", "Currency"}, {"itemID", "exp"}}}, {"quantity", amount}}});
        return parameters;
    };
    // Error 3 is the answer to an account without the permission; dev_0 reports the same through
    // its suc flag.
    EXPECT_EQ(player.Send("itemsadd", addExperience(30)).ErrorCode(), 3);
    EXPECT_FALSE(player.Send("dev_0").payload->GetBool("suc"));
    VarnObject closed;
    closed.PutBool("serv2", false);
    EXPECT_EQ(player.Send("srvmaint", closed).ErrorCode(), 3);

    Settings settings;
    // Being named in the settings isn't enough: the account also has to send dev_0 before the
    // developer commands work.
    settings.developers.insert("device-7f3a");
    Restart(settings);
    player.Login("device-7f3a");
    EXPECT_EQ(player.Send("itemsadd", addExperience(30)).ErrorCode(), 3)
        << "the permission starts switched off";
    EXPECT_TRUE(player.Send("dev_0").payload->GetBool("suc"));
    const auto added = player.Send("itemsadd", addExperience(30));
    EXPECT_EQ(Total(added, "Currency", "exp"), 30);

    // 14 experience takes level 1 to 2; the other 16 stay towards level 3, and the pool is emptied.
    const auto spent = player.Send("char_use_exp");
    EXPECT_EQ(Total(spent, "Currency", "exp"), 0);
    // The level gained adds 5 stat points to the 10 a new player has.
    EXPECT_EQ(Total(spent, "Currency", "sp"), 15);
    EXPECT_EQ(spent.Json("char").at("level").as_int64(), 2);
    EXPECT_EQ(spent.Json("char").at("experience").as_int64(), 16);

    // Sending serv2 as false closes the server to ordinary log-ins, which then get 403, while
    // accounts named as developers are let through.
    EXPECT_FALSE(player.Send("srvmaint", closed).IsError());
    EXPECT_EQ(Client().Login("another-device").status, 403);
    EXPECT_EQ(Client().Login("device-7f3a").status, 200) << "developers still get in";
}

TEST_F(GameServer, SpentGuildExperienceRaisesTheSendersGuildAndTheAnswerSaysSo) {
    Settings settings;
    settings.developers.insert("device-7f3a");
    Restart(settings);
    auto player = Player();
    ASSERT_TRUE(player.Send("dev_0").payload->GetBool("suc"));
    // An ASSERT inside a lambda only leaves the lambda, so a failed grant is reported but the test
    // goes on.
    const auto grant = [&player](std::int64_t amount) {
        VarnObject parameters;
        PutJson(parameters, "itms",
                boost::json::array{
                    {{"item", {{"itemType", "Currency"}, {"itemID", "guild_exp"}}}, {"quantity", amount}}});
        ASSERT_FALSE(player.Send("itemsadd", parameters).IsError());
    };

    // This 300 must vanish. If it were kept for later, the first share of 400 below would bring
    // the guild to 700 instead of 400.
    grant(300);
    const auto alone = player.Send("char_use_exp");
    EXPECT_FALSE(alone.payload->ContainsKey("guildlvl")) << "without a guild the share is lost";
    EXPECT_EQ(Total(alone, "Currency", "guild_exp"), 0);

    VarnObject found;
    found.PutUtfString("guildname", "Hollowmere");
    ASSERT_FALSE(player.Send("guild_crt", found).IsError());
    // The settings unlock level 2 at 500 and level 3 at 1500.
    const struct {
        std::int64_t share;
        std::int32_t level;
        std::int64_t total;
    } steps[] = {{400, 1, 400}, {100, 2, 500}, {1200, 3, 1700}};
    // Totals add up across the rounds: 400 is short of 500, another 100 reaches it exactly and so
    // counts as level 2, and 1200 more gives 1700, past the 1500 for level 3.
    for (const auto& [share, level, total] : steps) {
        grant(share);
        const auto spent = player.Send("char_use_exp");
        ASSERT_TRUE(spent.payload->ContainsKey("guildlvl")) << share;
        EXPECT_EQ(spent.payload->GetInt("guildlvl"), level) << share;
        EXPECT_EQ(spent.payload->GetLong("guildexp"), total) << share;
        EXPECT_EQ(Total(spent, "Currency", "guild_exp"), 0);
    }
    const auto guild = player.Send("guild_gt").Json("guildstate");
    EXPECT_EQ(guild.at("level").as_int64(), 3);
    EXPECT_EQ(guild.at("totalXp").as_int64(), 1700);
}

TEST_F(GameServer, StatPointsCostWhatTheClientReckonsAndAMismatchChangesNothing) {
    auto client = Player();
    // The stat goes with its new value; Luck starts at 10.
    const auto spend = [&](std::int64_t luck, std::int64_t expected) {
        VarnObject parameters;
        PutJson(parameters, "char04", boost::json::object{{"Luck", luck}});
        // cur05 is the price the client worked out, one point for each step of the stat. The
        // server works it out again and refuses with error 4 if the two differ.
        parameters.PutLong("cur05", expected);
        return client.Send("char_spn_stats", parameters);
    };
    EXPECT_EQ(spend(14, 3).ErrorCode(), 4);
    // From 10 to 14 costs 4 of the 10 points and leaves 6. Had the refused try before it changed
    // anything, this price would no longer match.
    const auto bought = spend(14, 4);
    ASSERT_FALSE(bought.IsError());
    EXPECT_EQ(bought.Json("char").at("stats").at("Luck").as_int64(), 14);
    EXPECT_EQ(bought.Json("itm").at("quantity").as_int64(), 6);
    // From 14 to 21 is 7, so the price agrees and it is the shortage that gets refused.
    EXPECT_EQ(spend(21, 7).ErrorCode(), 18) << "6 points left";
    EXPECT_EQ(spend(13, 0).ErrorCode(), 1) << "a stat is never lowered";
    const auto unchanged = spend(14, 0);
    ASSERT_FALSE(unchanged.IsError()) << "a stat at its value costs nothing";
    EXPECT_EQ(unchanged.Json("itm").at("quantity").as_int64(), 6);
}

TEST_F(GameServer, AlliesLearnFromExperienceItemsAndLevelUpForGold) {
    auto client = Player();
    VarnObject feed;
    feed.PutUtfString("ally", "sefa");
    feed.PutUtfString("exp", "tattered_primer");
    VarnObject level;
    level.PutUtfString("ally01", "sefa");
    EXPECT_EQ(client.Send("ally_lvl_up", level).ErrorCode(), 4) << "no experience yet";
    const auto fed = client.Send("ally_use_exp", feed);
    const auto items = fed.Json("itm");
    const auto* ally = FindState(items, "Ally", "sefa");
    ASSERT_TRUE(ally);
    EXPECT_EQ(ally->at("experience").as_int64(), 100);
    EXPECT_EQ(FindState(items, "AllyExperience", "tattered_primer")->at("quantity").as_int64(), 4);
    // One primer gives 100 experience, so a second makes up the 200 that the level needs.
    // Levelling uses it all, hence the 0 at the end.
    client.Send("ally_use_exp", feed);
    // Level 1 needs 2^2 x 50 = 200 experience and costs trunc(2^1.5 x 20) = 56 gold.
    const auto up = client.Send("ally_lvl_up", level);
    ASSERT_FALSE(up.IsError());
    EXPECT_EQ(Total(up, "Currency", "gold"), 1500 - 56);
    EXPECT_EQ(FindState(up.Json("invsr").at("items"), "Ally", "sefa")->at("level").as_int64(), 2);
    EXPECT_EQ(FindState(up.Json("invsr").at("items"), "Ally", "sefa")->at("experience").as_int64(), 0);
}

TEST_F(GameServer, FormationsHoldOnlyOwnedAlliesEachOnce) {
    auto client = Player();
    const auto save = [&](std::vector<std::string> allies) {
        VarnObject parameters;
        parameters.PutUtfString("for01", "line_of_three");
        parameters.PutBool("for02", true);
        parameters.PutUtfStringArray("for03", std::move(allies));
        return client.Send("for_sv", parameters);
    };
    const auto saved = save({"torvik", "sefa"});
    ASSERT_FALSE(saved.IsError());
    EXPECT_EQ(saved.Json("for").at("allies").as_array().size(), 2u);
    // A name sent twice is refused even though there is room for it, while four different allies
    // fail on the number of places.
    EXPECT_TRUE(save({"torvik", "torvik"}).IsError());
    EXPECT_TRUE(save({"quillon"}).IsError()) << "not unlocked";
    EXPECT_TRUE(save({"torvik", "sefa", "brannoc", "ilvaine"}).IsError()) << "three places";
    VarnObject unlock;
    unlock.PutUtfString("for01", "crescent_of_spears");
    // Starting from 1500 gold, this formation costs 400; the saves above, accepted or refused,
    // cost nothing.
    EXPECT_EQ(Total(client.Send("for_unlock", unlock), "Currency", "gold"), 1100);
}

TEST_F(GameServer, TrackingCountsIncrementsAndConversationsRememberWhoWasMet) {
    auto client = Player();
    const auto update = [&](boost::json::object data) {
        VarnObject parameters;
        PutJson(parameters, "trk_data", data);
        return client.Send("trk_up", parameters);
    };
    // infoType may be a number or a name: 2 and "SessionCount" reach the same counter, and the
    // data is added to it, so two updates of 1 give 2. Type 1 sets firstRun to the value sent.
    EXPECT_TRUE(update({{"infoType", 2}, {"data", 1}}).payload->GetBool("suc"));
    update({{"infoType", "SessionCount"}, {"data", 1}});
    update({{"infoType", 1}, {"data", true}});
    const auto state = client.Send("trk_get").Json("trk_state");
    EXPECT_EQ(state.at("sessionCount").as_int64(), 2);
    EXPECT_TRUE(state.at("firstRun").as_bool());

    VarnObject npc;
    npc.PutUtfString("npcid", "warden_holt");
    EXPECT_EQ(client.Send("track_talk_to_npc", npc).payload->GetUtfString("npcid"), "warden_holt");
    EXPECT_EQ(client.Send("get_conv_state").Json("convstate").at("npcsTalkedTo").at(0).as_string(),
              "warden_holt");
}

TEST_F(GameServer, ProvincesAndTerritoriesAnswerOnlyWhenUnlocked) {
    auto client = Player();
    VarnObject province;
    province.PutUtfString("pro01", "hearthmoor");
    EXPECT_EQ(client.Send("pro_get", province).Json("prs").at("provinceID").as_string(), "hearthmoor");
    // hollowfen is the territory the start bundle reports as open, while greywater is still locked
    // for a new player and so gets an error instead of its state.
    VarnObject open, closed;
    open.PutUtfString("ter01", "hollowfen");
    closed.PutUtfString("ter01", "greywater");
    EXPECT_EQ(client.Send("ter_get", open).Json("tes").at("territoryID").as_string(), "hollowfen");
    EXPECT_TRUE(client.Send("ter_get", closed).IsError());
}

}  // namespace
}  // namespace corvel::standin
