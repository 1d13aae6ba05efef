/*
 * Checks the length and dots of a name as a whole, then each byte.
 */
#include "engine/archive/ArchiveName.h"

namespace corvel::engine {

bool IsSafeArchiveName(std::string_view name) {
    if (name.empty() || name.size() > MAX_ARCHIVE_NAME || name == "." ||
        name.find("..") != std::string_view::npos)
        return false;
    for (const char ch : name) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative and count as
        // control characters.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F || ch == '/' || ch == '\\' || ch == ':') return false;
    }
    return true;
}

}  // namespace corvel::engine
