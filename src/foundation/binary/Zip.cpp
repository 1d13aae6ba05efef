/*
 * Compresses text into a zlib stream in one call, and inflates a stream step by step under a size
 * limit, so that a small input cannot claim unbounded memory. Failures of zlib are thrown as
 * ZipError.
 */
#include "foundation/binary/Zip.h"

#include <limits>

#include <fmt/format.h>
#include <zlib.h>

#include "foundation/util/Utf8.h"

namespace corvel::Zip {
namespace {

constexpr int BEST_COMPRESSION = 9;
constexpr std::size_t INFLATE_STEP = 64 * 1024;

/// Owns a zlib inflate stream for the length of one call.
class Inflater {
public:
    Inflater() {
        if (inflateInit(&stream) != Z_OK) throw ZipError("zlib: could not start inflating");
    }
    // A copy would end the same stream a second time in its destructor.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream); }

    z_stream stream{};
};

std::string Describe(const z_stream& stream, int status) {
    return stream.msg ? stream.msg : zError(status);
}

}  // namespace

std::vector<std::uint8_t> Compress(std::string_view text) {
    // Half the range leaves room for what compressBound adds to the length, so the bound cannot
    // wrap round.
    if (text.size() > std::numeric_limits<uLong>::max() / 2)
        throw ZipError("zlib: text too long to compress");
    // Goes in as the room available and comes back as the bytes written, to which the buffer is
    // then cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> packed(size);
    const int status = compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                                 static_cast<uLong>(text.size()), BEST_COMPRESSION);
    if (status != Z_OK) throw ZipError(fmt::format("zlib: could not compress: {}", zError(status)));
    packed.resize(size);
    return packed;
}

std::string Uncompress(std::span<const std::uint8_t> bytes) {
    Inflater inflater;
    z_stream& stream = inflater.stream;
    std::size_t consumed = 0;
    // The input count of zlib is a uInt, which can be narrower than size_t, so a very long input
    // is handed over in pieces.
    const auto feed = [&] {
        const std::size_t chunk =
            std::min<std::size_t>(bytes.size() - consumed, std::numeric_limits<uInt>::max());
        stream.next_in = const_cast<Bytef*>(bytes.data() + consumed);
        stream.avail_in = static_cast<uInt>(chunk);
        consumed += chunk;
    };
    feed();
    std::string text;
    for (;;) {
        // One byte of room past the limit tells a stream that ends exactly there from one that goes on.
        const std::size_t before = text.size();
        const std::size_t room = std::min(INFLATE_STEP, MAX_INFLATED_BYTES + 1 - before);
        text.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Drops the part of the step that inflate left unfilled, so the next step continues right
        // after the real text.
        text.resize(before + room - stream.avail_out);
        if (text.size() > MAX_INFLATED_BYTES) {
            throw ZipError(
                fmt::format("zlib: the packed data inflates past {} MiB", MAX_INFLATED_BYTES >> 20));
        }
        if (status == Z_STREAM_END) break;
        // Z_BUF_ERROR only means that no progress was possible with the present input and room;
        // the checks below tell whether more input can follow.
        if (status != Z_OK && status != Z_BUF_ERROR) {
            throw ZipError(fmt::format("zlib: damaged packed data: {}", Describe(stream, status)));
        }
        if (stream.avail_in == 0) {
            if (consumed < bytes.size()) {
                feed();
            } else if (stream.avail_out != 0) {
                // Room left over with all input used means that inflate is waiting for bytes that
                // do not exist; empty input ends here too. With the room full, output may still be
                // pending, so the loop goes round again.
                throw ZipError("zlib: the packed data ends before its stream does");
            }
        }
    }
    return IsValidUtf8(text) ? text : SanitizeUtf8(text);
}

}  // namespace corvel::Zip
