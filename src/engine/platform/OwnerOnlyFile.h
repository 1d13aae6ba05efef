#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::engine {

/// The small files that hold a player's settings and credentials: each is replaced whole and
/// atomically (a temporary file, flushed to disk, then renamed over the old one), so that a crash
/// leaves the old contents or the new, never a mix, and only the owner may read it (mode 0600).

/// Replaces the file's contents, making missing parent folders owner-only. Throws std::system_error.
void WriteOwnerOnlyFile(const std::filesystem::path& file, std::string_view contents);

/// The whole file, or nullopt when there is none. Throws std::system_error when it cannot be read and
/// std::length_error when it is longer than maxBytes.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

/// The first bytes of a file, at most maxBytes of them, and whether that was all of it.
struct FileHead {
    std::string contents;
    bool whole = true;
};

/// The file's head, or nullopt when there is none. Throws std::system_error when it cannot be read.
std::optional<FileHead> ReadFileHead(const std::filesystem::path& file, std::size_t maxBytes);

/// Renames a file that could not be read to "<name>.damaged", so that it is kept for a person to look
/// at but neither read nor overwritten again. Returns the new path.
std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& file);

}  // namespace corvel::engine
