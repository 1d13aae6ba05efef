#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvel {

/// One named entry of the content codex: a book of records by id, or a page of one record. The entry
/// object lives for the whole run; a load replaces only what it holds.
class CodexEntry {
public:
    explicit CodexEntry(std::string clientID) : clientID(std::move(clientID)) {}
    virtual ~CodexEntry() = default;
    CodexEntry(const CodexEntry&) = delete;
    CodexEntry& operator=(const CodexEntry&) = delete;

    /// The entry's name, one of the BookConstants.
    const std::string& ClientID() const { return clientID; }
    /// The server's hash of the content last loaded; none before the first load, or when the server sent
    /// none. The client never computes or inspects it.
    const std::optional<std::string>& DataHash() const { return dataHash; }
    void SetDataHash(std::optional<std::string> hash) { dataHash = std::move(hash); }

    /// Replaces the content with the content read from the JSON text. The text is read whole first, so an
    /// error leaves the old content in place.
    virtual void Load(std::string_view json) = 0;

private:
    std::string clientID;
    std::optional<std::string> dataHash;
};

}  // namespace corvel
