#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvel::engine {

/// The 128-bit version of an archive: the first 16 bytes of the SHA-256 digest of its zip file, written
/// as 32 lower-case hexadecimal digits. The manifest gives it for every archive, and the download cache
/// keys and checks its files by it.
struct ArchiveHash {
    std::array<std::uint8_t, 16> bytes{};

    static ArchiveHash Of(std::span<const std::uint8_t> contents);
    /// Reads 32 hexadecimal digits in either case; none for anything else.
    static std::optional<ArchiveHash> Parse(std::string_view hex);
    std::string ToString() const;

    bool operator==(const ArchiveHash&) const = default;
};

/// Makes the hash of contents given a piece at a time, such as a file read through a small buffer.
class ArchiveHasher {
public:
    ArchiveHasher();
    ~ArchiveHasher();
    ArchiveHasher(const ArchiveHasher&) = delete;
    ArchiveHasher& operator=(const ArchiveHasher&) = delete;

    void Add(std::span<const std::uint8_t> piece);
    /// The hash of everything added; the hasher is spent.
    ArchiveHash Finish();

private:
    struct Digest;
    std::unique_ptr<Digest> digest;
};

}  // namespace corvel::engine
