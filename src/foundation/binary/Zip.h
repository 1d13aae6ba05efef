// zlib packing of UTF-8 texts, for long JSON values and the content codex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

/// Damaged zlib data, or data that inflates past Zip::MAX_INFLATED_BYTES.
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Zip {

/// No packed text from outside may inflate past this; nothing the game sends comes near it.
inline constexpr std::size_t MAX_INFLATED_BYTES = std::size_t{64} << 20;

/// The text's UTF-8 bytes as a zlib stream (header, deflate data, Adler-32) at the best compression.
std::vector<std::uint8_t> Compress(std::string_view text);

/// Inflates a zlib stream and reads it as UTF-8, each damaged sequence as U+FFFD. Bytes after the end
/// of the stream are ignored. Throws ZipError for damaged or truncated data and for more than
/// MAX_INFLATED_BYTES of output.
std::string Uncompress(std::span<const std::uint8_t> bytes);

}  // namespace Zip
}  // namespace corvel
