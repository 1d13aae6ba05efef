#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::engine {

/// A folder where the program keeps what it writes on this device. Names put under it are checked so
/// that none can lead out of it.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }

    /// The path of a file or folder under the root, named by a relative path of plain names joined by
    /// "/". Throws std::invalid_argument for an empty name, an absolute one, or one with an empty, "." or
    /// ".." part: such a name could leave the folder.
    std::filesystem::path PathOf(std::string_view relative) const;

    /// Creates the root, owner-only, when it does not exist yet.
    void Create() const;

private:
    std::filesystem::path root;
};

/// The folders of one install, each where a desktop user looks for its kind of file: the preferences, the
/// secret file and the install id in the config folder, downloaded archives in the cache folder, the log
/// in the state folder. A folder given on the command line holds them all, the archives in its "cache".
struct UserFolders {
    DataFolder config;
    DataFolder cache;
    DataFolder state;
    /// The one folder of earlier versions ($XDG_DATA_HOME/corvel), whose files are moved to their places
    /// on the first run; none when a folder was given.
    std::optional<std::filesystem::path> earlier;

    /// The folder given, else the XDG config, cache and state folders (~/.config, ~/.cache and
    /// ~/.local/state when unset), each with "corvel" under it. Throws std::runtime_error when no folder
    /// can be found.
    static UserFolders Resolve(const std::optional<std::filesystem::path>& given);

    /// The name under which the system's keyring files this install's secrets. It stays what it was when
    /// everything lived in one folder, so that moving the files does not log a player out.
    std::string KeyringName() const;

    /// Creates the three folders, owner-only, when they do not exist yet. The game runs without the cache
    /// folder, so one that cannot be made is left to the download cache, which fetches into memory then.
    void Create() const;

    /// Moves each file of the earlier folder (a relative name there, and the folder and name it goes to)
    /// that is not at its new place yet, then removes what is left empty of the earlier folder. A file
    /// already at its new place is newer and stays; the earlier one is left where it is. Returns how many
    /// were moved.
    struct Move {
        std::string_view from;
        const DataFolder* to;
        std::string_view name;
    };
    int MoveEarlierFiles(std::initializer_list<Move> moves) const;
};

}  // namespace corvel::engine
