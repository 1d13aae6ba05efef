// The object of the binary format, in which every game-server request and answer travels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/binary/VarnDataWrapper.h"

namespace corvel {

/// A map from text keys to typed values that keeps its keys in the order in which each was first
/// stored; storing under a key again replaces the value in place. Requests build one with the typed
/// puts; answers are read with the typed gets, which give a default for a missing key and never
/// convert between kinds. Past a handful of keys an index finds a key without searching them in turn.
class VarnObject {
public:
    /// Longest key, in UTF-16 code units, that the typed puts accept.
    static constexpr std::size_t MAX_KEY_LENGTH = 255;

    struct Entry {
        Entry() = default;
        /// A key with a Null value, the key made in place.
        explicit Entry(std::string_view key) : key(key) {}
        explicit Entry(std::string&& key) : key(std::move(key)) {}

        std::string key;
        VarnDataWrapper value;
    };

    /// Decodes a whole message, taking the bytes over; see VarnDataSerializer for the errors of malformed
    /// bytes.
    static VarnObject FromByteArray(Bytes bytes);
    /// Decodes a whole message from a copy of the bytes.
    static VarnObject FromByteArray(std::span<const std::uint8_t> bytes);
    ByteArray ToBinary() const;

    /// Stores a value with the given type id after testing the key and that there is a value. The
    /// type id is not tested against the value; a mismatch fails when the object is encoded.
    void PutObj(std::string_view key, VarnValue value, VarnDataType type);
    /// Stores the wrapper as it is, with no test of key or value.
    void Put(std::string key, VarnDataWrapper value);
    /// The value stored under the key, for filling in place; a new key is added at the end with a
    /// Null value. There is no test of the key, and it is copied only when it is new.
    VarnDataWrapper& ValueFor(std::string_view key);

    void PutBool(std::string_view key, bool value) { PutObj(key, value, VarnDataType::Bool); }
    void PutInt(std::string_view key, std::int32_t value) { PutObj(key, value, VarnDataType::Int); }
    void PutLong(std::string_view key, std::int64_t value) { PutObj(key, value, VarnDataType::Long); }
    void PutFloat(std::string_view key, float value) { PutObj(key, value, VarnDataType::Float); }
    /// An absent text is refused: an optional text is not an empty one.
    void PutUtfString(std::string_view key, std::optional<std::string> value);
    void PutByteArray(std::string_view key, Bytes value);
    void PutUtfStringArray(std::string_view key, std::vector<std::string> value);
    void PutVarnArray(std::string_view key, std::shared_ptr<VarnArray> value);
    void PutVarnObject(std::string_view key, std::shared_ptr<VarnObject> value);

    /// The stored wrapper; a missing key throws std::out_of_range.
    const VarnDataWrapper& GetData(std::string_view key) const;
    /// The stored wrapper, or none.
    const VarnDataWrapper* Find(std::string_view key) const;

    // A missing key reads as false or 0; a value of any other kind, Null included, throws VarnCastError.
    bool GetBool(std::string_view key) const;
    std::int16_t GetShort(std::string_view key) const;
    std::int32_t GetInt(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;
    float GetFloat(std::string_view key) const;

    // A missing key or a Null value reads as none; a value of any other kind throws VarnCastError.
    std::optional<std::string> GetUtfString(std::string_view key) const;
    std::optional<Bytes> GetByteArray(std::string_view key) const;
    std::optional<std::vector<std::string>> GetUtfStringArray(std::string_view key) const;
    std::shared_ptr<VarnArray> GetVarnArray(std::string_view key) const;
    std::shared_ptr<VarnObject> GetVarnObject(std::string_view key) const;

    /// Whether anything is stored under the key; a stored Null counts.
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    /// The keys in stored order.
    std::vector<std::string> GetKeys() const;
    int Size() const { return static_cast<int>(entries.size()); }
    /// Makes room for `count` keys in all.
    void Reserve(std::size_t count);
    /// The entries in stored order.
    std::span<const Entry> Entries() const { return entries; }

    /// The indented text form, for diagnostics. It is built only when asked for.
    std::string ToString() const;

private:
    template <class Key>
    VarnDataWrapper& FindOrAdd(Key&& key);
    std::size_t IndexOf(std::string_view key) const;
    std::size_t Probe(std::string_view key, std::uint32_t hash) const;
    /// Makes the index at most half full with `keyCount` keys: when it is made it indexes every entry,
    /// and when it grows it moves the slots already filled.
    void ResizeIndex(std::size_t keyCount);
    void Insert(std::uint64_t slotValue);

    std::vector<Entry> entries;
    // Open addressing over the entries: each slot holds a key's hash in its high half and the entry's
    // index plus one in its low half, 0 when empty. Left empty while a search in turn is as quick.
    std::vector<std::uint64_t> slots;
};

}  // namespace corvel
