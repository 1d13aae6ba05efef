#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace corvel::standin {

/// One player's account and saved state.
struct PlayerRecord {
    std::string id;
    std::string name;
    /// The client's password digest; empty for an account made without a password.
    std::string digest;
    std::string token;
    /// The player's state as the stand-in's own JSON.
    std::string state;
};

/// The stand-in's saves: one SQLite file, each player written in one transaction, so that a player
/// survives a restart and a kill at any moment.
class PlayerStore {
public:
    /// Opens or makes "players.sqlite" in the folder. Throws std::runtime_error when it cannot.
    explicit PlayerStore(const std::filesystem::path& folder);
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    std::optional<PlayerRecord> FindByName(std::string_view name) const;
    std::optional<PlayerRecord> FindById(std::string_view id) const;
    /// Every player's id, in the order the accounts were made.
    std::vector<std::string> Ids() const;
    /// Inserts or replaces the whole record.
    void Save(const PlayerRecord& record);
    /// Saves the record and, when given, the state that players share, in one transaction.
    void Save(const PlayerRecord& record, const std::optional<std::string>& sharedState);
    /// The state that players share, as last saved; "{}" before the first save.
    std::string SharedState() const;

private:
    std::optional<PlayerRecord> FindWhere(const char* column, std::string_view value) const;
    void Execute(const char* sql);

    sqlite3* database = nullptr;
};

}  // namespace corvel::standin
