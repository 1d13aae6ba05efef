#pragma once

#include <string_view>

namespace corvel::engine {

/// Archive names reach file names in the download cache, paths in the installed package and addresses
/// on the content server, and they come from the server and from the manifest. A safe name is one plain
/// file name: not empty, at most MAX_ARCHIVE_NAME bytes, no "/", "\" or ":", no "..", no control
/// character. A single "." may part a variant from its base name ("hero.hd").
inline constexpr std::size_t MAX_ARCHIVE_NAME = 160;
bool IsSafeArchiveName(std::string_view name);

}  // namespace corvel::engine
