#include "engine/archive/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace corvel::engine {

namespace {

/// Closes an entry opened for reading when it goes out of scope.
struct OpenEntry {
    zip_file_t* file;
    ~OpenEntry() {
        if (file) zip_fclose(file);
    }
};

std::string ZipErrorText(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

/// Closes a descriptor that nothing took over when it goes out of scope.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

/// The hash of the whole file, read through a small buffer from its start, which it is left at.
ArchiveHash HashOf(int fd, const std::string& name) {
    ArchiveHasher hasher;
    std::uint8_t buffer[65536];
    for (;;) {
        const auto got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: {}", name, std::strerror(errno)));
        if (got == 0) break;
        hasher.Add({buffer, std::size_t(got)});
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: {}", name, std::strerror(errno)));
    return hasher.Finish();
}

/// Shows an untrusted entry name in a message without its control characters.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char ch : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(ch);
        shown += byte < 0x20 || byte == 0x7F ? '?' : ch;
    }
    return shown;
}

}  // namespace

struct Archive::Zip {
    zip_t* handle = nullptr;
    ~Zip() {
        if (handle) zip_discard(handle);
    }

    /// Opens the zip that the source reads, which it takes, checking that its directory holds together.
    static std::unique_ptr<Zip> Open(zip_source_t* source, const std::string& name) {
        auto zip = std::make_unique<Zip>();
        zip_error_t error;
        zip_error_init(&error);
        zip->handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!zip->handle) {
            zip_source_free(source);
            throw ArchiveError(fmt::format("Archive \"{}\" is damaged: {}", name, ZipErrorText(error)));
        }
        zip_error_fini(&error);
        return zip;
    }
};

bool Archive::IsSafeEntryName(std::string_view entryName) {
    if (entryName.empty() || entryName.front() == '/') return false;
    std::size_t start = 0;
    while (start <= entryName.size()) {
        const auto end = std::min(entryName.find('/', start), entryName.size());
        const auto part = entryName.substr(start, end - start);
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
    // libzip takes an empty file for an empty archive; nothing sound is ever zero bytes long.
    if (bytes.empty()) throw ArchiveError(fmt::format("Archive \"{}\" is damaged: it is empty", name));
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the bytes where they are; moving the vector into the archive keeps them there.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be opened: {}", name, ZipErrorText(error)));
    zip_error_fini(&error);
    auto zip = Zip::Open(source, name);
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
    if (::fstat(opened.fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: it is not a file", name));
    if (std::uint64_t(status.st_size) > limits.maxFileBytes)
        throw ArchiveError(
            fmt::format("Archive \"{}\" is longer than the limit of {} bytes", name, limits.maxFileBytes));
    if (status.st_size == 0) throw ArchiveError(fmt::format("Archive \"{}\" is damaged: it is empty", name));
    if (hash) {
        const auto found = HashOf(opened.fd, name);
        if (found != *hash)
            throw ArchiveHashMismatch(fmt::format("Archive \"{}\" has hash {} where {} was expected", name,
                                                  found.ToString(), hash->ToString()),
                                      found);
    }
    // What was checked is what is read: the open file, whatever becomes of its name meanwhile.
    std::FILE* stream = ::fdopen(opened.fd, "rb");
    if (!stream)
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be read: {}", name, std::strerror(errno)));
    opened.fd = -1;  // The stream has it now.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(stream, 0, status.st_size, &error);
    if (!source) {
        std::fclose(stream);
        throw ArchiveError(fmt::format("Archive \"{}\" cannot be opened: {}", name, ZipErrorText(error)));
    }
    zip_error_fini(&error);
    auto zip = Zip::Open(source, name);
    return std::shared_ptr<Archive>(new Archive(std::move(name), limits, {}, std::move(zip)));
}

Archive::Archive(std::string name, const Limits& limits, std::vector<std::uint8_t> bytes,
                 std::unique_ptr<Zip> zip)
    : name(std::move(name)), limits(limits), bytes(std::move(bytes)), zip(std::move(zip)) {
    ListEntries();
}

Archive::~Archive() = default;

void Archive::ListEntries() {
    const zip_int64_t count = zip_get_num_entries(zip->handle, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        throw ArchiveError(fmt::format("Archive \"{}\" holds {} entries, more than the limit of {}", name,
                                       count, limits.maxEntries));
    std::uint64_t total = 0;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Names are taken as stored: the packer writes them in UTF-8, and nothing here re-encodes them.
        if (zip_stat_index(zip->handle, index, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE))
            throw ArchiveError(
                fmt::format("Archive \"{}\" is damaged: entry {} cannot be read", name, index));
        std::string_view entryName = stat.name;
        const bool folder = entryName.ends_with('/');
        if (folder) entryName.remove_suffix(1);
        if (!IsSafeEntryName(entryName))
            throw ArchiveError(
                fmt::format("Archive \"{}\" holds an entry named \"{}\", which could leave its "
                            "folder",
                            name, Printable(stat.name)));
        if (folder) continue;
        if (stat.size > limits.maxEntryBytes)
            throw ArchiveError(
                fmt::format("Archive \"{}\": entry \"{}\" inflates to {} bytes, more than the "
                            "limit of {}",
                            name, entryName, stat.size, limits.maxEntryBytes));
        total += stat.size;  // Cannot wrap: each term is below the entry limit and there are few.
        if (total > limits.maxTotalBytes)
            throw ArchiveError(fmt::format("Archive \"{}\" inflates to more than the limit of {} bytes", name,
                                           limits.maxTotalBytes));
        if (!indexOf.emplace(std::string(entryName), entries.size()).second)
            throw ArchiveError(fmt::format("Archive \"{}\" holds two entries named \"{}\"", name, entryName));
        entries.push_back({std::string(entryName), stat.size});
        zipIndex.push_back(index);
    }
}

bool Archive::Contains(std::string_view entryName) const {
    return indexOf.find(entryName) != indexOf.end();
}

std::vector<std::uint8_t> Archive::Read(std::string_view entryName) const {
    const auto found = indexOf.find(entryName);
    if (found == indexOf.end())
        throw ArchiveError(fmt::format("Archive \"{}\" holds no entry \"{}\"", name, Printable(entryName)));
    const auto& entry = entries[found->second];
    OpenEntry file{zip_fopen_index(zip->handle, zipIndex[found->second], 0)};
    if (!file.file)
        throw ArchiveError(fmt::format("Archive \"{}\": entry \"{}\" cannot be opened: {}", name, entryName,
                                       zip_strerror(zip->handle)));
    // The declared size was checked against the limits; one byte more shows an entry that lies about it.
    std::vector<std::uint8_t> contents(static_cast<std::size_t>(entry.size) + 1);
    std::size_t got = 0;
    while (got < contents.size()) {
        const zip_int64_t read = zip_fread(file.file, contents.data() + got, contents.size() - got);
        if (read < 0)
            throw ArchiveError(fmt::format("Archive \"{}\": entry \"{}\" is damaged: {}", name, entryName,
                                           zip_file_strerror(file.file)));
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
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
    contents.resize(got);
    return contents;
}

}  // namespace corvel::engine
