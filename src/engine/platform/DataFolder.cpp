/*
 * Chooses the program's config, cache and state folders, creates them and brings over files from
 * the earlier single folder. Resolve only works out paths; Create makes the folders, and
 * MoveEarlierFiles moves files one by one, logging a failure and going on. Names given for a move
 * pass through DataFolder::PathOf, which refuses any that could lead out of its root.
 */
#include "engine/platform/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace corvel::engine {
namespace {

constexpr std::string_view APP_FOLDER = "corvel";

std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // The XDG rules say that a relative path in these variables is to be ignored.
    if (!value || *value == '\0' || *value != '/') return std::nullopt;
    return std::filesystem::path(value);
}

/// $VARIABLE/corvel, else ~/FALLBACK/corvel.
std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& home,
                                std::string_view fallback) {
    // With XDG_CACHE_HOME=/var/c the cache is /var/c/corvel; with it unset and a home of /home/p
    // it is /home/p/.cache/corvel.
    if (auto set = AbsoluteFromEnvironment(variable)) return *set / APP_FOLDER;
    return home / fallback / APP_FOLDER;
}

/// A rename, or a copy and a removal when the two places are on different file systems.
void MoveTo(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A rename does not create missing folders, so the target's parents must exist first.
    std::filesystem::create_directories(to.parent_path());
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) return;
    if (error != std::errc::cross_device_link)
        throw std::filesystem::filesystem_error("cannot move", from, to, error);
    // A copy that fails throws, so the source is removed only after all of it has been copied.
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(from);
}

/// Removes FOLDER and the folders above it up to and including TOP while they are empty.
void RemoveEmptyUpTo(std::filesystem::path folder, const std::filesystem::path& top) {
    std::error_code error;
    // A path shorter than `top` must lie above it, so the length check keeps the climb from going
    // further up.
    while (!folder.empty() && folder.string().size() >= top.string().size()) {
        if (!std::filesystem::is_directory(folder, error) || !std::filesystem::is_empty(folder, error))
            return;
        if (!std::filesystem::remove(folder, error)) return;
        if (folder == top) return;
        folder = folder.parent_path();
    }
}

}  // namespace

UserFolders UserFolders::Resolve(const std::optional<std::filesystem::path>& given) {
    if (given && !given->empty()) {
        const auto root = std::filesystem::absolute(*given);
        // Config and state share the root here, and with no earlier folder MoveEarlierFiles does
        // nothing.
        return {DataFolder(root), DataFolder(root / "cache"), DataFolder(root), std::nullopt};
    }
    const auto home = AbsoluteFromEnvironment("HOME");
    // HOME may be missing only when all three variables are set; XdgFolder then never uses the
    // empty home path below.
    if (!home && !(AbsoluteFromEnvironment("XDG_CONFIG_HOME") && AbsoluteFromEnvironment("XDG_CACHE_HOME") &&
                   AbsoluteFromEnvironment("XDG_STATE_HOME")))
        throw std::runtime_error("No folder for the game's files: set HOME, or pass --data-dir");
    const auto homeFolder = home.value_or(std::filesystem::path());
    std::optional<std::filesystem::path> earlier;
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"))
        earlier = *dataHome / APP_FOLDER;
    else if (home)
        earlier = *home / ".local" / "share" / APP_FOLDER;
    return {DataFolder(XdgFolder("XDG_CONFIG_HOME", homeFolder, ".config")),
            DataFolder(XdgFolder("XDG_CACHE_HOME", homeFolder, ".cache")),
            DataFolder(XdgFolder("XDG_STATE_HOME", homeFolder, ".local/state")), earlier};
}

std::string UserFolders::KeyringName() const {
    // The earlier path serves as the name even when no such folder exists on disk.
    return (earlier ? *earlier : config.Root()).string();
}

void UserFolders::Create() const {
    config.Create();
    state.Create();
    // Failures for config and state reach the caller; only the cache is optional. The filesystem
    // library's errors derive from std::system_error, so this catches them as well as a failed
    // mkdir.
    try {
        cache.Create();
    } catch (const std::system_error&) {
        // A read-only data folder: the game runs without a cache, and the download cache says so.
    }
}

int UserFolders::MoveEarlierFiles(std::initializer_list<Move> moves) const {
    std::error_code error;
    if (!earlier || !std::filesystem::is_directory(*earlier, error)) return 0;
    const DataFolder from(*earlier);
    int moved = 0;
    for (const auto& move : moves) {
        const auto source = from.PathOf(move.from);
        const auto target = move.to->PathOf(move.name);
        if (!std::filesystem::exists(source, error) || std::filesystem::exists(target, error)) continue;
        // Caught for each file, so that one that cannot be moved does not hold back the others.
        try {
            MoveTo(source, target);
            ++moved;
            RemoveEmptyUpTo(source.parent_path(), *earlier);
        } catch (const std::exception& failure) {
            Log::Warning("Could not move {} to {}: {}", source.string(), target.string(), failure.what());
        }
    }
    // Also removes an earlier folder that was already empty, when no move above has cleared it
    // away.
    RemoveEmptyUpTo(*earlier, *earlier);
    if (moved > 0)
        Log::Info("Moved {} of the game's files from {} to their new places", moved, earlier->string());
    return moved;
}

DataFolder::DataFolder(std::filesystem::path root) : root(std::move(root)) {}

std::filesystem::path DataFolder::PathOf(std::string_view relative) const {
    if (relative.empty() || relative.front() == '/')
        throw std::invalid_argument(fmt::format("\"{}\" is not a name inside the data folder", relative));
    auto path = root;
    std::size_t start = 0;
    // The bound includes the size itself so that a trailing slash is noticed: "a/" leaves an empty
    // last part, which throws, as does the middle of "a//b".
    while (start <= relative.size()) {
        const auto end = std::min(relative.find('/', start), relative.size());
        const auto part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
            throw std::invalid_argument(fmt::format("\"{}\" is not a name inside the data folder", relative));
        // Appending an absolute path would replace the root, but a part cut at the slashes cannot
        // begin with one.
        path /= std::string(part);
        start = end + 1;
    }
    return path;
}

void DataFolder::Create() const {
    std::error_code error;
    // A folder that already exists keeps its permissions.
    if (std::filesystem::is_directory(root, error)) return;
    const auto parent = root.parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    // Made with mkdir so that the root is owner-only from the start; parents created above get the
    // default mode. EEXIST is accepted because another process may create the folder after the
    // check.
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), "cannot create " + root.string());
}

}  // namespace corvel::engine
