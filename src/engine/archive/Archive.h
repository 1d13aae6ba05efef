#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/ArchiveHash.h"

namespace corvel::engine {

/// An archive that cannot be used: damaged, hostile, too large, or missing what was asked for. The
/// message names the archive and says why.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An archive whose file does not have the hash that it was opened with: a damaged or another file.
class ArchiveHashMismatch : public ArchiveError {
public:
    ArchiveHashMismatch(const std::string& message, ArchiveHash found)
        : ArchiveError(message), found(found) {}
    /// The file's own hash.
    ArchiveHash found;
};

/// What one archive may hold at most.
struct ArchiveLimits {
    std::size_t maxEntries = 10'000;
    /// The inflated size of one entry, and of all entries together.
    std::uint64_t maxEntryBytes = std::uint64_t{64} << 20;
    std::uint64_t maxTotalBytes = std::uint64_t{64} << 20;
    /// The zip file itself.
    std::uint64_t maxFileBytes = std::uint64_t{64} << 20;
};

/// A zip file of pictures, sounds, templates and data records, read one entry at a time: from its file,
/// which stays open (and readable, even once renamed or removed) for as long as the archive lives, or
/// from bytes held in memory. Everything in it comes from outside: opening checks every entry name and the
/// declared sizes against the limits, and reading never inflates past them, so that a damaged file or a
/// zip bomb is an error rather than a crash or an exhausted memory.
class Archive {
public:
    using Limits = ArchiveLimits;

    struct Entry {
        std::string name;
        /// Inflated size in bytes, as the archive declares it.
        std::uint64_t size = 0;
    };

    /// Opens a zip file held in memory; the name is only for messages. Throws ArchiveError.
    static std::shared_ptr<Archive> FromBytes(std::string name, std::vector<std::uint8_t> bytes,
                                              const Limits& limits = {});
    /// Opens a zip file, which is read from as entries are; the archive is named after the file. Throws
    /// ArchiveError.
    static std::shared_ptr<Archive> Open(const std::filesystem::path& file, const Limits& limits = {});
    /// The same under a name of its own; with a hash, the file is read through once first and must have
    /// it, or ArchiveHashMismatch is thrown.
    static std::shared_ptr<Archive> Open(std::string name, const std::filesystem::path& file,
                                         const Limits& limits, const std::optional<ArchiveHash>& hash);

    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& Name() const { return name; }
    /// The files of the archive in stored order; folder entries are left out.
    const std::vector<Entry>& Entries() const { return entries; }
    bool Contains(std::string_view entryName) const;
    /// The inflated contents of one entry. Throws ArchiveError for a name the archive lacks and for data
    /// that is damaged or inflates to another size than declared.
    std::vector<std::uint8_t> Read(std::string_view entryName) const;

    /// An entry name that stays inside the folder it is unpacked into: relative, "/" between non-empty
    /// parts, no "." or ".." part, no backslash and no control character.
    static bool IsSafeEntryName(std::string_view entryName);

private:
    struct Zip;
    /// Takes an open zip; bytes are what it reads when it was opened over memory.
    Archive(std::string name, const Limits& limits, std::vector<std::uint8_t> bytes,
            std::unique_ptr<Zip> zip);
    void ListEntries();

    std::string name;
    Limits limits;
    std::vector<std::uint8_t> bytes;  // Empty for an archive read from its file.
    std::unique_ptr<Zip> zip;
    std::vector<Entry> entries;
    /// Entry name to its place in entries.
    std::map<std::string, std::size_t, std::less<>> indexOf;
};

}  // namespace corvel::engine
