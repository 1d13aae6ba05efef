/*
 * Keeps key and value pairs in a vector in the order of first storing, with a hash index beside it
 * once there are more than eight keys or room is reserved for more. Stores go through FindOrAdd,
 * which gives back the place of the value; the typed puts reach it through PutObj, which tests key
 * and value first. Reads go through Find to IndexOf, and the typed gets then test the kind of the
 * held data. Entries are not removed or reordered here, so the positions held in the index stay
 * right while the vector grows.
 */
#include "foundation/binary/VarnObject.h"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/binary/ObjectDumpFormatter.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnDataSerializer.h"
#include "foundation/util/Utf8.h"

namespace corvel {
namespace {

// Up to this many keys a search in turn beats hashing the key.
constexpr std::size_t SEARCH_IN_TURN_UP_TO = 8;
constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);

/// FNV-1a, folded to 32 bits: the keys are a few bytes long, where a general hash spends more on its set-up
/// than on the bytes.
std::uint32_t HashOf(std::string_view key) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the hash
    // of a non-ASCII key would differ between platforms.
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

/// Key equality without a library call for the short keys of the messages, which mostly differ in their
/// last characters ("itm00", "itm01").
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return a == b;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

VarnObject VarnObject::FromByteArray(Bytes bytes) {
    ByteArray buffer(std::move(bytes));
    return VarnDataSerializer::Binary2Object(buffer);
}

VarnObject VarnObject::FromByteArray(std::span<const std::uint8_t> bytes) {
    return FromByteArray(Bytes(bytes.begin(), bytes.end()));
}

ByteArray VarnObject::ToBinary() const {
    return VarnDataSerializer::Object2Binary(*this);
}

// Both tests come before FindOrAdd, so a refused put neither adds the key with a Null value nor
// touches a value already stored. An empty container pointer is refused just like a Null.
void VarnObject::PutObj(std::string_view key, VarnValue value, VarnDataType type) {
    if (Utf16Length(key) > MAX_KEY_LENGTH) {
        throw std::invalid_argument("VarnObject keys must be less than 255 characters!");
    }
    VarnDataWrapper wrapper(type, std::move(value));
    if (wrapper.IsNull()) {
        throw std::invalid_argument(
            "VarnObject requires a non-null value! If you need to add a null use the PutNull() method.");
    }
    FindOrAdd(key) = std::move(wrapper);
}

// The returned reference lasts only until the next new key, which may move the entries. The key
// may be moved from when it is added, so the view of it is used for the search and the hash before
// that and not afterwards.
template <class Key>
VarnDataWrapper& VarnObject::FindOrAdd(Key&& key) {
    const std::string_view view(key);
    if (slots.empty()) {
        for (auto& entry : entries) {
            if (SameKey(entry.key, view)) return entry.value;
        }
        // The key is made where the entry stands, and its value starts there as Null.
        entries.emplace_back(std::forward<Key>(key));
        // The ninth key makes the index. It is built from the entries, the new one among them, so
        // no Insert follows here as it does below.
        if (entries.size() > SEARCH_IN_TURN_UP_TO) ResizeIndex(entries.size());
        return entries.back().value;
    }
    const std::uint32_t hash = HashOf(view);
    if (const std::size_t at = Probe(view, hash); at != NOT_FOUND) return entries[at].value;
    entries.emplace_back(std::forward<Key>(key));
    // Kept at most half full, so that a search ends after a probe or two.
    if (slots.size() < 2 * entries.size()) ResizeIndex(entries.size());
    // The size already counts the new entry, so it is that entry's index plus one. The Insert is
    // needed even after the index has grown, because growing moves only the slots that were filled
    // before.
    Insert((std::uint64_t{hash} << 32) | entries.size());
    return entries.back().value;
}

void VarnObject::Put(std::string key, VarnDataWrapper value) {
    FindOrAdd(std::move(key)) = std::move(value);
}

VarnDataWrapper& VarnObject::ValueFor(std::string_view key) {
    return FindOrAdd(key);
}

// An absent text becomes a Null value, which PutObj rejects with std::invalid_argument; an empty
// text is stored.
void VarnObject::PutUtfString(std::string_view key, std::optional<std::string> value) {
    PutObj(key, value ? VarnValue(std::move(*value)) : VarnValue(), VarnDataType::UtfString);
}

void VarnObject::PutByteArray(std::string_view key, Bytes value) {
    PutObj(key, std::move(value), VarnDataType::ByteArray);
}

void VarnObject::PutUtfStringArray(std::string_view key, std::vector<std::string> value) {
    PutObj(key, std::move(value), VarnDataType::UtfStringArray);
}

void VarnObject::PutVarnArray(std::string_view key, std::shared_ptr<VarnArray> value) {
    PutObj(key, std::move(value), VarnDataType::VarnArray);
}

void VarnObject::PutVarnObject(std::string_view key, std::shared_ptr<VarnObject> value) {
    PutObj(key, std::move(value), VarnDataType::VarnObject);
}

const VarnDataWrapper& VarnObject::GetData(std::string_view key) const {
    if (const auto* wrapper = Find(key)) return *wrapper;
    throw std::out_of_range(fmt::format("The key '{}' is not in the VarnObject", key));
}

const VarnDataWrapper* VarnObject::Find(std::string_view key) const {
    const std::size_t at = IndexOf(key);
    return at == NOT_FOUND ? nullptr : &entries[at].value;
}

namespace {

// The default covers only a missing key. A stored value of another kind goes to NumberAs, which
// throws with the key in its message, so an Int read as a Long is not widened.
template <class T>
T NumberUnder(const VarnObject& object, std::string_view key) {
    const auto* wrapper = object.Find(key);
    return wrapper ? wrapper->NumberAs<T>(key) : T{};
}

template <class T>
const T* HeldUnder(const VarnObject& object, std::string_view key) {
    const auto* wrapper = object.Find(key);
    return wrapper ? wrapper->HeldAs<T>(key) : nullptr;
}

template <class T>
std::optional<T> CopyOf(const T* value) {
    return value ? std::optional<T>(*value) : std::nullopt;
}

}  // namespace

bool VarnObject::GetBool(std::string_view key) const {
    return NumberUnder<bool>(*this, key);
}

std::int16_t VarnObject::GetShort(std::string_view key) const {
    return NumberUnder<std::int16_t>(*this, key);
}

std::int32_t VarnObject::GetInt(std::string_view key) const {
    return NumberUnder<std::int32_t>(*this, key);
}

std::int64_t VarnObject::GetLong(std::string_view key) const {
    return NumberUnder<std::int64_t>(*this, key);
}

float VarnObject::GetFloat(std::string_view key) const {
    return NumberUnder<float>(*this, key);
}

std::optional<std::string> VarnObject::GetUtfString(std::string_view key) const {
    return CopyOf(HeldUnder<std::string>(*this, key));
}

std::optional<Bytes> VarnObject::GetByteArray(std::string_view key) const {
    return CopyOf(HeldUnder<Bytes>(*this, key));
}

std::optional<std::vector<std::string>> VarnObject::GetUtfStringArray(std::string_view key) const {
    return CopyOf(HeldUnder<std::vector<std::string>>(*this, key));
}

// The pointer is shared with the stored value, so a change made through it shows in this object
// too.
std::shared_ptr<VarnArray> VarnObject::GetVarnArray(std::string_view key) const {
    const auto* value = HeldUnder<std::shared_ptr<VarnArray>>(*this, key);
    return value ? *value : nullptr;
}

std::shared_ptr<VarnObject> VarnObject::GetVarnObject(std::string_view key) const {
    const auto* value = HeldUnder<std::shared_ptr<VarnObject>>(*this, key);
    return value ? *value : nullptr;
}

std::vector<std::string> VarnObject::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.push_back(entry.key);
    return keys;
}

std::string VarnObject::ToString() const {
    return ObjectDumpFormatter::Dump(*this);
}

// An empty slot vector is the sign that there is no index; Probe must not be called then, since
// its mask would be meaningless.
std::size_t VarnObject::IndexOf(std::string_view key) const {
    if (!slots.empty()) return Probe(key, HashOf(key));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (SameKey(entries[i].key, key)) return i;
    }
    return NOT_FOUND;
}

// Relies on the slot count being a power of two, for the mask, and on at least one slot being
// empty, which ends the search for a missing key. Filling at most half the slots guarantees the
// second.
std::size_t VarnObject::Probe(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t held = slots[slot];
        if (held == 0) return NOT_FOUND;
        const std::size_t entry = static_cast<std::uint32_t>(held) - 1;
        // The hashes are compared first, so the key text is read only when all 32 bits agree; the
        // text still decides, as two keys can share a hash.
        if (static_cast<std::uint32_t>(held >> 32) == hash && entries[entry].key == key) return entry;
    }
}

// A count above eight makes the index at once, even with no entries yet, and from then on each new
// key is inserted into it as it is added.
void VarnObject::Reserve(std::size_t count) {
    entries.reserve(count);
    if (count > SEARCH_IN_TURN_UP_TO) ResizeIndex(count);
}

// The size is a power of two, at least 32 and at least twice the key count: 16 keys fit in 32
// slots, while 17 need 34 and so get 64. The index never shrinks.
void VarnObject::ResizeIndex(std::size_t keyCount) {
    std::size_t size = 32;
    while (size < 2 * keyCount) size <<= 1;
    if (size <= slots.size()) return;
    std::vector<std::uint64_t> old(size, 0);
    old.swap(slots);
    if (old.empty()) {
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            Insert((std::uint64_t{HashOf(entries[entry].key)} << 32) | (entry + 1));
        }
        return;
    }
    // Each filled slot carries its hash, so the keys need not be hashed again; only the starting
    // slot changes with the wider mask.
    for (const std::uint64_t held : old) {
        if (held != 0) Insert(held);
    }
}

// Starts at the slot where Probe starts for the same hash and takes the first empty one. It does
// not look for duplicates, so the key must be known to be new.
void VarnObject::Insert(std::uint64_t slotValue) {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = (slotValue >> 32) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = slotValue;
}

}  // namespace corvel
