/*
 * Keeps player records and one shared state in a SQLite file. Lookups prepare a statement, bind
 * the searched text and copy the columns out into a PlayerRecord. Both Save overloads end in one
 * transaction that writes the player and, when given, the shared state, so the two cannot drift
 * apart through a failure halfway. Failures to open, prepare or write surface as
 * std::runtime_error.
 */
#include "PlayerStore.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace corvel::standin {

namespace {

// Finalizes the statement on every way out of a scope, exceptions included.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("the save file rejected a query: ") + sqlite3_errmsg(database));
    return Statement(statement);
}

// Parameters count from 1. The length is passed because a string_view need not end in a zero byte,
// and SQLITE_TRANSIENT makes SQLite copy the text, so the caller's may go away before the step.
void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Columns count from 0. The text belongs to the statement and lasts only until its next step or
// its end, hence the copy. NULL becomes an empty string.
std::string Column(sqlite3_stmt* statement, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
                : std::string();
}

}  // namespace

PlayerStore::PlayerStore(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const auto file = (folder / "players.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first because closing frees it.
        const std::string message = database ? sqlite3_errmsg(database) : "out of memory";
        sqlite3_close(database);
        database = nullptr;
        throw std::runtime_error("cannot open " + file + ": " + message);
    }
    // Write-ahead logging with full syncs: a commit that returned is on disk, even after kill -9.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute(
        "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, name TEXT UNIQUE NOT NULL, digest TEXT NOT "
        "NULL, "
        "token TEXT NOT NULL, state TEXT NOT NULL)");
    // The check allows only id 1, so the table holds at most one row, the one that Save and
    // SharedState name.
    Execute("CREATE TABLE IF NOT EXISTS shared (id INTEGER PRIMARY KEY CHECK (id = 1), state TEXT NOT NULL)");
}

PlayerStore::~PlayerStore() {
    sqlite3_close(database);
}

void PlayerStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied into a string before being freed.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("the save file failed: " + message);
    }
}

std::optional<PlayerRecord> PlayerStore::FindByName(std::string_view name) const {
    return FindWhere("name", name);
}

std::optional<PlayerRecord> PlayerStore::FindById(std::string_view id) const {
    return FindWhere("id", id);
}

std::optional<PlayerRecord> PlayerStore::FindWhere(const char* column, std::string_view value) const {
    // The column is one of two fixed names; the value is always bound, never spliced into the query.
    const std::string sql = std::string("SELECT id, name, digest, token, state FROM players WHERE ") +
                            (std::string_view(column) == "id" ? "id" : "name") + " = ?1";
    auto statement = Prepare(database, sql.c_str());
    Bind(statement.get(), 1, value);
    // The id is the primary key and the name is unique, so at most one row can match and a single
    // step is enough.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return PlayerRecord{Column(statement.get(), 0), Column(statement.get(), 1), Column(statement.get(), 2),
                        Column(statement.get(), 3), Column(statement.get(), 4)};
}

void PlayerStore::Save(const PlayerRecord& record) {
    Save(record, std::nullopt);
}

std::vector<std::string> PlayerStore::Ids() const {
    auto statement = Prepare(database, "SELECT id FROM players ORDER BY rowid");
    std::vector<std::string> ids;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) ids.push_back(Column(statement.get(), 0));
    return ids;
}

std::string PlayerStore::SharedState() const {
    auto statement = Prepare(database, "SELECT state FROM shared WHERE id = 1");
    // The fallback is an empty JSON object, so callers that parse the state and expect an object
    // need no special case before the first save.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return "{}";
    return Column(statement.get(), 0);
}

void PlayerStore::Save(const PlayerRecord& record, const std::optional<std::string>& sharedState) {
    // Takes the write lock at the start, not at the first insert. It stands outside the try
    // because a failed BEGIN leaves no transaction to roll back.
    Execute("BEGIN IMMEDIATE");
    try {
        // The upsert changes an existing row in place and keeps its rowid, which Ids sorts by;
        // deleting and inserting anew would move the player to the end. Only a clash of ids is
        // resolved this way: a name that belongs to another id fails the step, and nothing is
        // saved.
        auto statement =
            Prepare(database,
                    "INSERT INTO players (id, name, digest, token, state) VALUES (?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT(id) DO UPDATE SET name = ?2, digest = ?3, token = ?4, state = ?5");
        Bind(statement.get(), 1, record.id);
        Bind(statement.get(), 2, record.name);
        Bind(statement.get(), 3, record.digest);
        Bind(statement.get(), 4, record.token);
        Bind(statement.get(), 5, record.state);
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            throw std::runtime_error(std::string("cannot save the player: ") + sqlite3_errmsg(database));
        // Finishes the insert before COMMIT runs.
        statement.reset();
        if (sharedState) {
            auto shared = Prepare(
                database,
                "INSERT INTO shared (id, state) VALUES (1, ?1) ON CONFLICT(id) DO UPDATE SET state = ?1");
            Bind(shared.get(), 1, *sharedState);
            if (sqlite3_step(shared.get()) != SQLITE_DONE)
                throw std::runtime_error(std::string("cannot save the shared state: ") +
                                         sqlite3_errmsg(database));
        }
        Execute("COMMIT");
    } catch (...) {
        // Calls SQLite directly because Execute could throw and replace the error being passed on.
        // The statements of the try block are already finalized by the unwinding.
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace corvel::standin
