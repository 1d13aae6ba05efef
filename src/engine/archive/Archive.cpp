/*
 * Reads zip archives held in memory or in an open file. The factories check the size and, when
 * asked, the hash, then build an Archive whose constructor runs ListEntries. That takes the
 * directory's place from Zip::FindDirectory, checks every record and fills three containers tied
 * by one index: entries, the map from names and zip->stored. Read looks a name up there, checks
 * the local header, then copies or inflates the data and compares size and checksum. Zip::ReadAt
 * is the one way from an Archive to its bytes, so its bounds check covers them all. Failures come
 * out as ArchiveError.
 */
#include "engine/archive/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace corvel::engine {

namespace {

/// Closes a descriptor that nothing took over when it goes out of scope.
struct OpenFile {
    int fd;
    ~OpenFile() {
        // A negative descriptor means that opening failed or that Open handed the descriptor to a
        // Zip, so there is nothing to close.
        if (fd >= 0) ::close(fd);
    }
};

/// The hash of the whole file, read through a small buffer from its start, which it is left at.
ArchiveHash HashOf(int fd, const std::string& name) {
    ArchiveHasher hasher;
    std::uint8_t buffer[65536];
    for (;;) {
        const auto got = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any byte arrives; that is no failure, so the same
        // read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: {}", name, std::strerror(errno)));
        if (got == 0) break;
        // Only the bytes just read are added, since a short read leaves older bytes in the rest of
        // the buffer.
        hasher.Add({buffer, std::size_t(got)});
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: {}", name, std::strerror(errno)));
    return hasher.Finish();
}

/// Shows an untrusted entry name in a message without its control characters.
std::string Printable(std::string_view text) {
    std::string shown;
    // At most 200 bytes are shown, so a huge name cannot flood the message. A name of "a",
    // newline, "b" comes out as "a?b".
    for (const char ch : text.substr(0, 200)) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would count as below
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(ch);
        shown += byte < 0x20 || byte == 0x7F ? '?' : ch;
    }
    return shown;
}

// Zip numbers are little-endian: the bytes 34 12 give 0x1234. Reading byte by byte works at any
// alignment and on any host; the caller must make sure that the bytes are there.
std::uint16_t Get16(const std::uint8_t* at) {
    return std::uint16_t(at[0] | at[1] << 8);
}

std::uint32_t Get32(const std::uint8_t* at) {
    return std::uint32_t(Get16(at)) | std::uint32_t(Get16(at + 2)) << 16;
}

std::uint64_t Get64(const std::uint8_t* at) {
    // Both halves are widened first, because shifting a 32-bit value by 32 is undefined.
    return std::uint64_t(Get32(at)) | std::uint64_t(Get32(at + 4)) << 32;
}

// Record signatures as Get32 returns them: 0x04034b50 stands in the file as the bytes 50 4B 03 04.
constexpr std::uint32_t LOCAL_HEADER = 0x04034b50;
constexpr std::uint32_t DIRECTORY_ENTRY = 0x02014b50;
constexpr std::uint32_t DIRECTORY_END = 0x06054b50;
constexpr std::uint32_t LARGE_DIRECTORY_END = 0x06064b50;
constexpr std::uint32_t LARGE_DIRECTORY_LOCATOR = 0x07064b50;
// The sizes cover only the fixed part of each record. Names, extra fields and comments follow it,
// with their lengths given inside it.
constexpr std::size_t LOCAL_HEADER_SIZE = 30;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 46;
constexpr std::size_t DIRECTORY_END_SIZE = 22;
constexpr std::size_t LARGE_DIRECTORY_END_SIZE = 56;
constexpr std::size_t LARGE_DIRECTORY_LOCATOR_SIZE = 20;
constexpr std::uint16_t STORED = 0;
constexpr std::uint16_t DEFLATED = 8;
// A bit to test in an entry's flags, not a value to compare them with.
constexpr std::uint16_t ENCRYPTED = 1;
/// The extra field that holds the sizes and the place of an entry too large for the directory's fields.
constexpr std::uint16_t LARGE_SIZES = 0x0001;

}  // namespace

/// Where the zip's bytes are read from: the memory that it was opened over, or its open file.
struct Archive::Zip {
    // A factory sets either memory or fd. Memory is borrowed from the archive's own byte vector,
    // while the descriptor belongs to this struct and is closed by its destructor.
    const std::uint8_t* memory = nullptr;
    int fd = -1;
    std::uint64_t size = 0;
    /// Where the central directory starts: every entry's data lies before it.
    std::uint64_t directoryAt = 0;

    /// One entry of the central directory as the reader needs it.
    struct Stored {
        std::uint16_t flags = 0;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        // These three hold 0xFFFFFFFF as a placeholder when the directory's 32-bit field was too
        // small, until ReadLargeSizes puts the real value in.
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t localHeaderAt = 0;
    };
    // Runs parallel to Archive::entries: the same index means the same entry, so both must grow
    // together.
    std::vector<Stored> stored;

    /// The zip's directory as its end record gives it.
    struct Directory {
        std::uint64_t entries = 0;
        std::uint64_t size = 0;
        std::uint64_t at = 0;
    };

    /// Finds the end record: the last one whose comment ends the file, within the longest comment's reach.
    Directory FindDirectory(const std::string& name) const;
    /// The entry's data from that place into the buffer, as far as it goes; the bytes it holds, or what
    /// is wrong in failure.
    std::size_t ReadStored(const Stored& entry, std::uint64_t at, std::span<std::uint8_t> into,
                           std::string& failure) const;
    std::size_t Inflate(const Stored& entry, std::uint64_t at, std::span<std::uint8_t> into,
                        std::string& failure) const;
    /// Reads an entry's sizes and place from its extra field where the directory's own fields are too
    /// small for them; false when they are not there.
    static bool ReadLargeSizes(std::span<const std::uint8_t> extra, Stored& stored);

    ~Zip() {
        if (fd >= 0) ::close(fd);
    }

    /// Reads the bytes at that place, all of them or false.
    bool ReadAt(std::uint64_t at, std::span<std::uint8_t> into) const {
        // Comparing with what is left after the place, rather than adding place and length, keeps
        // huge values from a damaged file from wrapping round. The first test must come first, or
        // size - at would wrap itself.
        if (at > size || into.size() > size - at) return false;
        if (memory) {
            std::memcpy(into.data(), memory + at, into.size());
            return true;
        }
        std::size_t got = 0;
        while (got < into.size()) {
            // pread may return fewer bytes than asked for, hence the loop. It takes its own
            // position, so reads do not depend on the descriptor's offset.
            const auto read = ::pread(fd, into.data() + got, into.size() - got, off_t(at + got));
            if (read < 0 && errno == EINTR) continue;
            // Zero means that the file ends before the size noted at opening, as when it was cut
            // short since. Treating it as failure also keeps the loop from spinning.
            if (read <= 0) return false;
            got += std::size_t(read);
        }
        return true;
    }
};

Archive::Zip::Directory Archive::Zip::FindDirectory(const std::string& name) const {
    const auto damaged = [&](std::string_view why) {
        return ArchiveError(fmt::format("Archive \"{}\" is damaged: {}", name, why));
    };
    // The subtractions below count on at least one whole end record being there.
    if (size < DIRECTORY_END_SIZE) throw damaged("it is too short to be a zip file");
    // The comment's length is a 16-bit field, so the record starts at most 22 + 65535 = 65557
    // bytes before the end. Of a 1000000-byte file the tail from 934443 on is read.
    const std::uint64_t reach = std::min<std::uint64_t>(size, DIRECTORY_END_SIZE + 0xFFFF);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(reach));
    if (!ReadAt(size - reach, tail)) throw damaged("its end cannot be read");
    // Walks backwards from the last place where a whole record fits. The decrement happens in the
    // test, so the body also sees place 0 and the unsigned counter stops there: a 22-byte tail
    // starts at 1 and is examined once, at 0.
    for (std::size_t at = tail.size() - DIRECTORY_END_SIZE + 1; at-- > 0;) {
        const std::uint8_t* end = tail.data() + at;
        // The signature may also turn up by chance in data or in a comment, so the comment length
        // must lead exactly to the end of the file as well.
        if (Get32(end) != DIRECTORY_END || at + DIRECTORY_END_SIZE + Get16(end + 20) != tail.size()) continue;
        // The first two fields number the parts of a split archive, and the other two count the
        // entries in this part and in all. A whole archive has zeros and equal counts.
        if (Get16(end + 4) != 0 || Get16(end + 6) != 0 || Get16(end + 8) != Get16(end + 10))
            throw damaged("it is one part of an archive split in several");
        Directory directory{Get16(end + 10), Get32(end + 12), Get32(end + 16)};
        // A field filled with ones says that the real number did not fit and stands in the larger
        // end record.
        const bool large =
            directory.entries == 0xFFFF || directory.size == 0xFFFFFFFF || directory.at == 0xFFFFFFFF;
        // Turns the place within the tail into a place within the file.
        const std::uint64_t endAt = size - reach + at;
        if (large) {
            std::array<std::uint8_t, LARGE_DIRECTORY_LOCATOR_SIZE> locator{};
            std::array<std::uint8_t, LARGE_DIRECTORY_END_SIZE> record{};
            // The locator lies directly before the ordinary end record and gives the large
            // record's place at its byte 8. The tests run in this order because each uses what the
            // one before it has read; the first keeps the subtraction from wrapping.
            if (endAt < locator.size() || !ReadAt(endAt - locator.size(), locator) ||
                Get32(locator.data()) != LARGE_DIRECTORY_LOCATOR ||
                !ReadAt(Get64(locator.data() + 8), record) || Get32(record.data()) != LARGE_DIRECTORY_END)
                throw damaged("its directory's end cannot be found");
            if (Get32(record.data() + 16) != 0 || Get32(record.data() + 20) != 0 ||
                Get64(record.data() + 24) != Get64(record.data() + 32))
                throw damaged("it is one part of an archive split in several");
            directory = {Get64(record.data() + 32), Get64(record.data() + 40), Get64(record.data() + 48)};
        }
        // The directory must end at or before the end record. With that record at 1000 and a
        // directory at 900, a size of 100 passes and 101 does not. ListEntries relies on this when
        // it allocates the directory's size.
        if (directory.at > endAt || directory.size > endAt - directory.at)
            throw damaged("its directory lies outside the file");
        return directory;
    }
    throw damaged("it is not a zip file");
}

std::size_t Archive::Zip::ReadStored(const Stored& entry, std::uint64_t at, std::span<std::uint8_t> into,
                                     std::string& failure) const {
    // A stored entry should have equal sizes, but they come from separate fields. With 10 bytes
    // declared the buffer holds 11: 12 stored bytes give 11 and 8 give 8, and Read rejects both.
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(entry.compressedSize, into.size()));
    if (!ReadAt(at, into.first(length))) failure = "its data cannot be read";
    return length;
}

std::size_t Archive::Zip::Inflate(const Stored& entry, std::uint64_t at, std::span<std::uint8_t> into,
                                  std::string& failure) const {
    z_stream stream{};
    // The negative window size selects raw deflate data, since a zip entry has no zlib header or
    // trailer around it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        failure = "it cannot be inflated";
        return 0;
    }
    std::array<std::uint8_t, 65536> piece;
    std::uint64_t left = entry.compressedSize;
    stream.next_out = into.data();
    stream.avail_out = static_cast<uInt>(into.size());
    int result = Z_OK;
    // Stops once the buffer is full: an entry that inflates past it lies about its size.
    while (result != Z_STREAM_END && stream.avail_out > 0) {
        // New input is fetched only once inflate has used up the last piece, so the compressed
        // data needs no more than this one buffer at a time.
        if (stream.avail_in == 0) {
            if (left == 0) {
                failure = "its compressed data ends early";
                // The failures leave the loop rather than the method, so that inflateEnd below
                // still frees zlib's state.
                break;
            }
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
            if (!ReadAt(at, {piece.data(), length})) {
                failure = "its data cannot be read";
                break;
            }
            at += length;
            left -= length;
            stream.next_in = piece.data();
            stream.avail_in = static_cast<uInt>(length);
        }
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            failure = "its compressed data is damaged";
            break;
        }
    }
    // What is no longer free in the buffer has been written. A result equal to the buffer's size
    // means one byte more than declared, which Read reports.
    const std::size_t got = into.size() - stream.avail_out;
    inflateEnd(&stream);
    return got;
}

bool Archive::IsSafeEntryName(std::string_view entryName) {
    if (entryName.empty() || entryName.front() == '/') return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: "a/" has size 2, and the second round
    // starts at 2 and finds an empty part. For "a/b" the start moves from 0 to 2 to 4 and the loop
    // ends.
    while (start <= entryName.size()) {
        const auto end = std::min(entryName.find('/', start), entryName.size());
        const auto part = entryName.substr(start, end - start);
        // An empty part stands for a doubled, leading or trailing slash, and ".." would climb out
        // of the folder.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (const char ch : entryName) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F || ch == '\\') return false;
    }
    return true;
}

std::shared_ptr<Archive> Archive::FromBytes(std::string name, std::vector<std::uint8_t> bytes,
                                            const Limits& limits) {
    if (bytes.size() > limits.maxFileBytes)
        throw ArchiveError(fmt::format("Archive \"{}\" is {} bytes long, more than the limit of {}", name,
                                       bytes.size(), limits.maxFileBytes));
    if (bytes.empty()) throw ArchiveError(fmt::format("Archive \"{}\" is damaged: it is empty", name));
    // The zip reads the bytes where they are; moving the vector into the archive keeps them there.
    auto zip = std::make_unique<Zip>();
    zip->memory = bytes.data();
    zip->size = bytes.size();
    // The constructor is private, which std::make_shared cannot reach, so the object is made with
    // new.
    return std::shared_ptr<Archive>(new Archive(std::move(name), limits, std::move(bytes), std::move(zip)));
}

std::shared_ptr<Archive> Archive::Open(const std::filesystem::path& file, const Limits& limits) {
    return Open(file.filename().string(), file, limits, std::nullopt);
}

std::shared_ptr<Archive> Archive::Open(std::string name, const std::filesystem::path& file,
                                       const Limits& limits, const std::optional<ArchiveHash>& hash) {
    OpenFile opened{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (opened.fd < 0) {
        if (errno == ENOENT) throw ArchiveError(fmt::format("Archive \"{}\" does not exist", name));
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: {}", name, std::strerror(errno)));
    }
    struct stat status{};
    // The checks ask the open descriptor rather than the path, so they describe the very file that
    // will be read. A directory can be opened for reading too, hence the test for a regular file.
    if (::fstat(opened.fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: it is not a file", name));
    if (std::uint64_t(status.st_size) > limits.maxFileBytes)
        throw ArchiveError(
            fmt::format("Archive \"{}\" is longer than the limit of {} bytes", name, limits.maxFileBytes));
    if (status.st_size == 0) throw ArchiveError(fmt::format("Archive \"{}\" is damaged: it is empty", name));
    // Without a hash the file is not read through here. The size limit has been applied by now, so
    // it also bounds the hashing.
    if (hash) {
        const auto found = HashOf(opened.fd, name);
        if (found != *hash)
            throw ArchiveHashMismatch(fmt::format("Archive \"{}\" has hash {} where {} was expected", name,
                                                  found.ToString(), hash->ToString()),
                                      found);
    }
    // What was checked is what is read: the open file, whatever becomes of its name meanwhile.
    auto zip = std::make_unique<Zip>();
    // Ownership moves to the Zip, and the -1 left behind keeps OpenFile from closing the same
    // descriptor. Until this line OpenFile closes it if anything throws.
    zip->fd = std::exchange(opened.fd, -1);
    zip->size = std::uint64_t(status.st_size);
    return std::shared_ptr<Archive>(new Archive(std::move(name), limits, {}, std::move(zip)));
}

Archive::Archive(std::string name, const Limits& limits, std::vector<std::uint8_t> bytes,
                 std::unique_ptr<Zip> zip)
    : name(std::move(name)), limits(limits), bytes(std::move(bytes)), zip(std::move(zip)) {
    // If this throws, the members already built are destroyed, so the Zip still closes its
    // descriptor and no half-listed archive gets out.
    ListEntries();
}

// Defined here because the unique_ptr needs the whole Zip type to delete it, and the header only
// declares it.
Archive::~Archive() = default;

void Archive::ListEntries() {
    const auto damaged = [&](std::string_view why) {
        return ArchiveError(fmt::format("Archive \"{}\" is damaged: {}", name, why));
    };
    const auto directory = zip->FindDirectory(name);
    // Must come before the multiplication below, which a huge count from a large end record could
    // overflow. At the default limit of 10000 entries the product is at most 460000.
    if (directory.entries > limits.maxEntries)
        throw ArchiveError(fmt::format("Archive \"{}\" holds {} entries, more than the limit of {}", name,
                                       directory.entries, limits.maxEntries));
    if (directory.size < directory.entries * DIRECTORY_ENTRY_SIZE)
        throw damaged("its directory is shorter than its entries");
    std::vector<std::uint8_t> listing(static_cast<std::size_t>(directory.size));
    if (!zip->ReadAt(directory.at, listing)) throw damaged("its directory cannot be read");
    zip->directoryAt = directory.at;
    std::uint64_t total = 0;
    std::size_t at = 0;
    for (std::uint64_t index = 0; index < directory.entries; ++index) {
        // The place moves on only by lengths already checked against the listing, so the
        // subtraction cannot wrap.
        if (listing.size() - at < DIRECTORY_ENTRY_SIZE || Get32(listing.data() + at) != DIRECTORY_ENTRY)
            throw damaged(fmt::format("entry {} cannot be read", index));
        const std::uint8_t* header = listing.data() + at;
        const std::size_t nameLength = Get16(header + 28);
        const std::size_t extraLength = Get16(header + 30);
        const std::size_t commentLength = Get16(header + 32);
        if (listing.size() - at - DIRECTORY_ENTRY_SIZE < nameLength + extraLength + commentLength)
            throw damaged(fmt::format("entry {} cannot be read", index));
        // The values follow the order of Stored's members: flags, method, checksum, compressed
        // size, size, local header's place.
        Zip::Stored stored{Get16(header + 8),  Get16(header + 10), Get32(header + 16),
                           Get32(header + 20), Get32(header + 24), Get32(header + 42)};
        // Has to run before the limits are applied, since until then a size may be a placeholder
        // instead of the real number.
        if (!Zip::ReadLargeSizes({header + DIRECTORY_ENTRY_SIZE + nameLength, extraLength}, stored))
            throw damaged(fmt::format("entry {} cannot be read", index));
        // Names are taken as stored: the packer writes them in UTF-8, and nothing here re-encodes them.
        const std::string storedName(reinterpret_cast<const char*>(header + DIRECTORY_ENTRY_SIZE),
                                     nameLength);
        at += DIRECTORY_ENTRY_SIZE + nameLength + extraLength + commentLength;

        std::string_view entryName = storedName;
        const bool folder = entryName.ends_with('/');
        if (folder) entryName.remove_suffix(1);
        // Folder entries are checked too, before they are skipped. Their final slash is taken off
        // first, because the empty part after it would fail the check: "art/" is tested as "art".
        if (!IsSafeEntryName(entryName))
            throw ArchiveError(
                fmt::format("Archive \"{}\" holds an entry named \"{}\", which could leave its "
                            "folder",
                            name, Printable(storedName)));
        if (folder) continue;
        if (stored.size > limits.maxEntryBytes)
            throw ArchiveError(
                fmt::format("Archive \"{}\": entry \"{}\" inflates to {} bytes, more than the "
                            "limit of {}",
                            name, entryName, stored.size, limits.maxEntryBytes));
        total += stored.size;  // Cannot wrap: each term is below the entry limit and there are few.
        if (total > limits.maxTotalBytes)
            throw ArchiveError(fmt::format("Archive \"{}\" inflates to more than the limit of {} bytes", name,
                                           limits.maxTotalBytes));
        // A first bound only, as the length of the local header is not known yet. Read repeats the
        // test from the exact start of the data.
        if (stored.localHeaderAt >= directory.at ||
            stored.compressedSize > directory.at - stored.localHeaderAt)
            throw damaged(fmt::format("entry \"{}\" lies outside the file", entryName));
        // The index is the place that the entry is about to take in entries, so this must come
        // before the push. Duplicates are refused because a name could then mean either of two
        // contents.
        if (!indexOf.emplace(std::string(entryName), entries.size()).second)
            throw ArchiveError(fmt::format("Archive \"{}\" holds two entries named \"{}\"", name, entryName));
        entries.push_back({std::string(entryName), stored.size});
        zip->stored.push_back(stored);
    }
}

bool Archive::Zip::ReadLargeSizes(std::span<const std::uint8_t> extra, Stored& stored) {
    constexpr std::uint32_t TOO_LARGE = 0xFFFFFFFF;
    // Most entries fit the directory's own fields and need no extra field at all.
    if (stored.size != TOO_LARGE && stored.compressedSize != TOO_LARGE && stored.localHeaderAt != TOO_LARGE)
        return true;
    // The fields too large for the directory follow each other in this order, and only those.
    while (extra.size() >= 4) {
        const auto id = Get16(extra.data());
        const std::size_t length = Get16(extra.data() + 2);
        // A record that claims more bytes than remain ends the search, and the entry is refused.
        if (extra.size() - 4 < length) break;
        if (id == LARGE_SIZES) {
            std::span<const std::uint8_t> values = extra.subspan(4, length);
            // Only placeholders take a value. If size and local header's place are placeholders
            // and the compressed size is 500, the first 8 bytes go to size, the next 8 to the
            // place, and 500 stays.
            for (auto* field : {&stored.size, &stored.compressedSize, &stored.localHeaderAt}) {
                if (*field != TOO_LARGE) continue;
                // Too few values leave a placeholder standing, which the return below turns into
                // false.
                if (values.size() < 8) break;
                *field = Get64(values.data());
                values = values.subspan(8);
            }
            return stored.size != TOO_LARGE && stored.compressedSize != TOO_LARGE &&
                   stored.localHeaderAt != TOO_LARGE;
        }
        // Skips a record of another kind: 4 bytes of id and length, then its contents.
        extra = extra.subspan(4 + length);
    }
    return false;
}

bool Archive::Contains(std::string_view entryName) const {
    return indexOf.find(entryName) != indexOf.end();
}

std::vector<std::uint8_t> Archive::Read(std::string_view entryName) const {
    const auto found = indexOf.find(entryName);
    if (found == indexOf.end())
        throw ArchiveError(fmt::format("Archive \"{}\" holds no entry \"{}\"", name, Printable(entryName)));
    const auto& entry = entries[found->second];
    // The index from the map serves both vectors, as ListEntries fills them in step.
    const auto& stored = zip->stored[found->second];
    const auto damaged = [&](std::string_view why) {
        return ArchiveError(fmt::format("Archive \"{}\": entry \"{}\" is damaged: {}", name, entryName, why));
    };
    if (stored.flags & ENCRYPTED)
        throw ArchiveError(fmt::format("Archive \"{}\": entry \"{}\" is encrypted", name, entryName));
    if (stored.method != STORED && stored.method != DEFLATED)
        throw ArchiveError(
            fmt::format("Archive \"{}\": entry \"{}\" is compressed by method {}, which cannot "
                        "be read",
                        name, entryName, stored.method));
    // The local header must agree with the directory, and the data follow it within the file.
    std::array<std::uint8_t, LOCAL_HEADER_SIZE> local{};
    if (!zip->ReadAt(stored.localHeaderAt, local) || Get32(local.data()) != LOCAL_HEADER ||
        Get16(local.data() + 8) != stored.method)
        throw damaged("its header does not match the directory");
    // The name and extra lengths come from the local header, whose extra field may differ from the
    // directory's. A header at 100 with a 9-byte name and 4 extra bytes puts the data at 100 + 30
    // + 9 + 4 = 143.
    const std::uint64_t dataAt =
        stored.localHeaderAt + LOCAL_HEADER_SIZE + Get16(local.data() + 26) + Get16(local.data() + 28);
    // The data must end where the directory starts or earlier. The first test keeps the
    // subtraction in the second from wrapping.
    if (dataAt > zip->directoryAt || stored.compressedSize > zip->directoryAt - dataAt)
        throw damaged("its data lies outside the file");
    // The declared size was checked against the limits; one byte more shows an entry that lies about it.
    std::vector<std::uint8_t> contents(static_cast<std::size_t>(entry.size) + 1);
    std::string failure;
    const std::size_t got = stored.method == STORED ? zip->ReadStored(stored, dataAt, contents, failure)
                                                    : zip->Inflate(stored, dataAt, contents, failure);
    // The helpers report through this string because they do not know the entry's name; an empty
    // one means success. It is tested before the length, which means little after a failure.
    if (!failure.empty()) throw damaged(failure);
    if (got > entry.size)
        throw ArchiveError(
            fmt::format("Archive \"{}\": entry \"{}\" inflates to more than the {} bytes "
                        "it declares",
                        name, entryName, entry.size));
    if (got < entry.size)
        throw ArchiveError(
            fmt::format("Archive \"{}\": entry \"{}\" ends after {} of the {} bytes it "
                        "declares",
                        name, entryName, got, entry.size));
    // Drops the spare byte, which must not count in the checksum or reach the caller.
    contents.resize(got);
    // The inner call returns zlib's starting value. An entry without contents therefore needs a
    // stored checksum of 0.
    if (std::uint32_t(crc32_z(crc32_z(0, nullptr, 0), contents.data(), contents.size())) != stored.crc)
        throw damaged("its checksum does not match its data");
    return contents;
}

}  // namespace corvel::engine
