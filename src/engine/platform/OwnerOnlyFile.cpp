/*
 * Writes small files by way of a temporary neighbour that is flushed and renamed into place, and
 * reads them back up to a size limit. ReadSmallFile builds on ReadFileHead and turns a cut-off
 * result into an exception. System calls report through errno, which ThrowErrno turns into an
 * exception, while FileDescriptor closes what was open on the way out.
 */
#include "engine/platform/OwnerOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace corvel::engine {
namespace {

// Call it straight after the failing call, while errno still holds its reason.
[[noreturn]] void ThrowErrno(std::string_view what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), fmt::format("{} {}", what, path.string()));
}

/// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    /// Closes now, so that a failure to close is seen.
    int Close() {
        const int result = ::close(fd);
        // Keeps the destructor from closing the number again, as it may belong to another file by
        // then.
        fd = -1;
        return result;
    }

private:
    int fd;
};

void MakeFolders(const std::filesystem::path& folder) {
    if (folder.empty() || std::filesystem::is_directory(folder)) return;
    // mkdir makes one level at a time, so parents come first: for a/b/c with only a present, a/b
    // is made and then a/b/c. The recursion stops at a folder that exists or at an empty path.
    MakeFolders(folder.parent_path());
    // EEXIST is accepted because another process may have made the folder since the check.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno("cannot create", folder);
}

void WriteAll(int fd, std::string_view contents, const std::filesystem::path& path) {
    while (!contents.empty()) {
        const auto written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", path);
        }
        // write may take less than it was given: if 4 of 10 bytes went out, the next round sends
        // the other 6.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());  // Makes the rename durable; not every file system allows it.
}

}  // namespace

void WriteOwnerOnlyFile(const std::filesystem::path& file, std::string_view contents) {
    const auto folder = file.parent_path();
    MakeFolders(folder);
    // Being in the same folder keeps both names on one file system, which rename needs to replace
    // the file in one step.
    auto temporary = file;
    temporary += ".tmp";
    {
        // O_NOFOLLOW makes the open fail if a symbolic link stands at the temporary name, instead
        // of writing to its target.
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.Get() < 0) ThrowErrno("cannot create", temporary);
        // A temporary file left by an earlier crash keeps its old mode through O_TRUNC.
        if (::fchmod(fd.Get(), 0600) != 0) ThrowErrno("cannot restrict", temporary);
        WriteAll(fd.Get(), contents, temporary);
        // The contents must reach the disk before the rename, or a crash could leave the final
        // name on incomplete data.
        if (::fsync(fd.Get()) != 0) ThrowErrno("cannot flush", temporary);
        if (fd.Close() != 0) ThrowErrno("cannot close", temporary);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) ThrowErrno("cannot replace", file);
    SyncFolder(folder);
}

std::optional<FileHead> ReadFileHead(const std::filesystem::path& file, std::size_t maxBytes) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        ThrowErrno("cannot open", file);
    }
    FileHead head;
    char buffer[16384];
    for (;;) {
        // One byte past the limit tells a file of exactly maxBytes from a longer one.
        const std::size_t room = maxBytes + 1 - head.contents.size();
        const auto got = ::read(fd.Get(), buffer, std::min(sizeof buffer, room));
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot read", file);
        }
        if (got == 0) break;
        head.contents.append(buffer, static_cast<std::size_t>(got));
        // With a limit of 10, a file of 10 bytes ends with a read of 0 and stays whole; one of 11
        // gets here, is cut to 10 and marked as not whole.
        if (head.contents.size() > maxBytes) {
            head.contents.resize(maxBytes);
            head.whole = false;
            break;
        }
    }
    return head;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
    auto head = ReadFileHead(file, maxBytes);
    if (!head) return std::nullopt;
    if (!head->whole)
        throw std::length_error(fmt::format("{} is longer than {} bytes", file.string(), maxBytes));
    return std::move(head->contents);
}

std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& file) {
    auto aside = file;
    aside += ".damaged";
    std::error_code error;
    // An earlier file already set aside under this name is replaced.
    std::filesystem::rename(file, aside, error);
    if (error) throw std::system_error(error, "cannot set aside " + file.string());
    return aside;
}

}  // namespace corvel::engine
