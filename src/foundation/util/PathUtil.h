#pragma once

#include <string>
#include <string_view>

namespace corvel {

/// Paths as texts with forward slashes, and the one checked way to turn an outside name into a path.
struct PathUtil {
    /// The path with every backslash made a slash; a path inside the data folder becomes "Assets" followed
    /// by the rest of it, as archive definitions name their sources.
    static std::string PathAsAssetPath(std::string_view path, std::string_view dataFolder);

    /// Joins two paths; a rooted right part ("/x", "\x" or "C:x") stands alone and wins. Never use it for a
    /// name from outside: see ChildPath.
    static std::string Combine(std::string_view left, std::string_view right);

    /// The folder joined with a relative path from outside (a server, an archive, another player), after
    /// refusing anything that could leave the folder: an empty or rooted path, "." or ".." as a part, an
    /// empty part, a backslash, a colon or a NUL byte. Throws std::invalid_argument naming the path.
    static std::string ChildPath(std::string_view folder, std::string_view relative);
};

}  // namespace corvel
