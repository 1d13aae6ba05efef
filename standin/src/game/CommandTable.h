#pragma once

#include <boost/json/value.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/binary/VarnObject.h"

namespace corvel::standin {

class GroupInvites;
class Player;
class PlayerStore;
class World;
struct PlayerRecord;
struct Settings;

/// Switches of the whole server that developer commands may throw.
struct ServerSwitches {
    bool loginEnabled = true;
};

/// What players share: the group instances that several of them run and the damage dealt to raids. It
/// is read before each command and saved together with the player's state when a command changed it.
struct SharedState {
    boost::json::object state;
    bool changed = false;
};

/// What a command may read and change: the player who sent it, and the server around it.
struct CommandContext {
    const class CommandTable& commands;
    Player& player;
    const PlayerRecord& account;
    const Settings& settings;
    ServerSwitches& switches;
    SharedState& shared;
    /// The group instances' invitations, kept with the chat.
    GroupInvites& invites;
    /// Every saved player, for the commands that show one player to another; read only.
    const PlayerStore* savedPlayers = nullptr;
};

/// The game commands that the stand-in answers, by name. Each command family adds its own.
class CommandTable {
public:
    /// Answers with the payload of the reply. A CommandError becomes an error reply; a change to the
    /// player is saved by the caller when the handler returns.
    using Handler = std::function<VarnObject(CommandContext&, const VarnObject& parameters)>;

    void Add(std::string name, Handler handler);
    const Handler* Find(std::string_view name) const;

private:
    std::map<std::string, Handler, std::less<>> handlers;
};

/// Every command family, in one table.
CommandTable MakeCommandTable();

// Reading and writing the values of requests and answers.

/// Stores the JSON under the key as the client reads records: text, or packed when long.
void PutJson(VarnObject& object, std::string_view key, const boost::json::value& json);
/// The JSON record under the key, in either form; none when missing. Malformed JSON throws BAD_REQUEST.
std::optional<boost::json::value> GetJson(const VarnObject& object, std::string_view key);
/// The text under the key; a missing or empty one throws BAD_REQUEST naming the key.
std::string RequireText(const VarnObject& object, std::string_view key);

}  // namespace corvel::standin
