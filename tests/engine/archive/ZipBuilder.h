/*
 * Builds zip archives in memory for the tests. Entries are compressed and measured when they are
 * added; Bytes then lays them out in the order of the format: a local header and data for each
 * entry, the central directory, and an end record that points back to the directory. Offsets noted
 * in the first pass link each directory entry to its local header. Names and declared sizes are
 * written unchecked, while the checksum and the compressed size follow the data.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::engine::testing {

/// Writes zip files byte by byte, so that tests can make the hostile ones too: any entry name, and a
/// declared size that differs from the data.
class ZipBuilder {
public:
    enum class Method : std::uint16_t { Store = 0, Deflate = 8 };

    /// Adds an entry; a declared size, when given, is written into the headers in place of the true one.
    ZipBuilder& Add(std::string name, std::string_view contents, Method method = Method::Deflate,
                    std::optional<std::uint32_t> declaredSize = std::nullopt) {
        Entry entry;
        entry.name = std::move(name);
        entry.method = method;
        // A declared size replaces only the uncompressed size: for 10 bytes declared as 1000 the
        // headers say 1000, while the checksum still covers the 10 real bytes and the compressed
        // size is taken from the stored data.
        entry.size = declaredSize.value_or(static_cast<std::uint32_t>(contents.size()));
        entry.crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(contents.data()), static_cast<uInt>(contents.size())));
        entry.data = method == Method::Deflate ? Deflate(contents) : std::string(contents);
        entries.push_back(std::move(entry));
        return *this;
    }

    std::vector<std::uint8_t> Bytes() const {
        std::string out;
        std::vector<std::uint32_t> offsets;
        for (const auto& entry : entries) {
            // Taken before the header is appended, so it is the position of the header's first
            // byte, which the directory entry below repeats.
            offsets.push_back(static_cast<std::uint32_t>(out.size()));
            Put32(out, 0x04034b50);
            Put16(out, 20);
            Put16(out, 0);
            PutCommon(out, entry);
            Put16(out, 0);  // No extra field.
            out += entry.name;
            out += entry.data;
        }
        const auto directoryAt = static_cast<std::uint32_t>(out.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            Put32(out, 0x02014b50);
            Put16(out, 20);
            Put16(out, 20);
            Put16(out, 0);
            PutCommon(out, entry);
            Put16(out, 0);  // Extra field.
            Put16(out, 0);  // Comment.
            Put16(out, 0);  // Disk.
            Put16(out, 0);  // Internal attributes.
            Put32(out, 0);  // External attributes.
            Put32(out, offsets[i]);
            out += entry.name;
        }
        // Computed before the end record is begun, as that record must not count toward the
        // directory's size.
        const auto directorySize = static_cast<std::uint32_t>(out.size()) - directoryAt;
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, static_cast<std::uint16_t>(entries.size()));
        Put16(out, static_cast<std::uint16_t>(entries.size()));
        Put32(out, directorySize);
        Put32(out, directoryAt);
        Put16(out, 0);
        return {out.begin(), out.end()};
    }

private:
    struct Entry {
        std::string name;
        Method method = Method::Deflate;
        std::uint32_t crc = 0;
        std::uint32_t size = 0;
        std::string data;
    };

    static std::string Deflate(std::string_view contents) {
        z_stream stream{};
        // Negative window bits ask zlib for raw deflate data with no zlib header or checksum,
        // which is what a zip entry holds.
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflate");
        // deflateBound gives the worst case size, so one call with Z_FINISH can write everything,
        // and the string is then cut to the bytes produced.
        std::string out(deflateBound(&stream, static_cast<uLong>(contents.size())), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(contents.data()));
        stream.avail_in = static_cast<uInt>(contents.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        deflateEnd(&stream);
        if (result != Z_STREAM_END) throw std::runtime_error("deflate");
        return out;
    }

    // Both headers hold these fields in the same order; writing them in one place keeps the two
    // copies equal.
    void PutCommon(std::string& out, const Entry& entry) const {
        Put16(out, static_cast<std::uint16_t>(entry.method));
        Put16(out, 0);       // Time.
        Put16(out, 0x0021);  // 1 January 1980.
        Put32(out, entry.crc);
        Put32(out, static_cast<std::uint32_t>(entry.data.size()));
        Put32(out, entry.size);
        Put16(out, static_cast<std::uint16_t>(entry.name.size()));
    }

    // Low byte first, as zip requires on any machine: 0x0021 becomes 21 00.
    static void Put16(std::string& out, std::uint16_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    }
    static void Put32(std::string& out, std::uint32_t value) {
        Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
        Put16(out, static_cast<std::uint16_t>(value >> 16));
    }

    std::vector<Entry> entries;
};

inline std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace corvel::engine::testing
