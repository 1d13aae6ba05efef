#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Http.h"
#include "faults/FaultInjection.h"
#include "game/Settings.h"

namespace corvel::standin {

class ChatHub;
class ChatService;
class GameEndpoints;
class PlayerStore;
class SupportDesk;
class World;

struct StandInOptions {
    /// The address the stand-in tells clients to use: where it listens.
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    std::filesystem::path dataFolder;
    /// Where the sample world and the archives are: content/ and archives/<platform>/ below it.
    std::filesystem::path contentFolder;
    /// The sample world's books and new-player file; contentFolder/content when empty.
    std::filesystem::path worldFolder;
    /// Where new players start: empty for the world's new-player file, or the name of a file in the
    /// world's starts/ folder laid over it ("character-step": a hero who has yet to be shaped; "no-gold" and
    /// "brannoc-shards": the new player's items with no gold, or with the shards of Brannoc's next rank;
    /// "formation-locked": with Iron Wedge full and held by a run of the Wolfden; "spent-stamina": a third
    /// of the stamina left, so that a draught can be drunk; the others hold the Wolfden's quests, or a run
    /// of it, part of the way through).
    std::string start;
    /// The archives, in a folder per platform, and the pictures that mail shows, in images/scroll; both
    /// contentFolder/archives when empty. The build packs them.
    std::filesystem::path archiveFolder;
    /// The client version that the version list names.
    std::string clientVersion;
    /// The rights granted to accounts; none by default.
    Settings settings;
    /// Milliseconds since 1970 on the server's clock; the system clock when not set.
    std::function<std::int64_t()> clock;
};

/// The stand-in server as a function from request to answer, so that tests can mount it in-process and
/// the program can put it behind real HTTP.
class StandIn {
public:
    explicit StandIn(StandInOptions options);
    ~StandIn();

    HttpAnswer Handle(const HttpRequest& request);
    const StandInOptions& Options() const { return options; }
    PlayerStore& Players() { return *players; }
    const corvel::standin::World& World() const { return *world; }
    /// The chat server's connections, served under "/chat/" on the same port.
    ChatHub& Chat() { return *chat; }
    /// The chat commands served through that hub.
    ChatService& ChatCommands() { return *chatCommands; }

    /// Faults to inject into the answers, for tests of how a client bears them; none unless asked for.
    FaultInjection& Faults() { return faults; }

    /// The address of the stand-in itself, "http://127.0.0.1:PORT".
    std::string BaseUrl() const;

    /// Reads the world's files again before the next request is answered, as a server does when new
    /// content is put out; clients then find the changed entries when they next check their hashes. A
    /// world that no longer reads keeps the old one. Safe to call from any thread.
    void ReloadWorld() { reloadWorld = true; }

private:
    HttpAnswer Route(const HttpRequest& request);
    HttpAnswer AppInfo() const;
    HttpAnswer ServerConfiguration() const;
    HttpAnswer VersionList() const;
    HttpAnswer Archive(std::string_view platform, std::string_view name) const;
    HttpAnswer ScrollPicture(std::string_view name) const;
    HttpAnswer SupportPage() const;
    std::filesystem::path WorldFolder() const;
    std::filesystem::path ArchiveFolder() const;
    void ReloadWorldIfAsked();

    StandInOptions options;
    std::unique_ptr<PlayerStore> players;
    std::unique_ptr<corvel::standin::World> world;
    std::unique_ptr<GameEndpoints> game;
    std::unique_ptr<SupportDesk> support;
    std::unique_ptr<ChatHub> chat;
    std::unique_ptr<ChatService> chatCommands;
    std::atomic<bool> reloadWorld = false;
    FaultInjection faults;
};

}  // namespace corvel::standin
