#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace corvel::engine {

/// The folder where the program keeps what it writes on this device: preferences, the secret file, the
/// install id and downloaded archives. Names put under it are checked so that none can lead out of it.
class DataFolder {
public:
    /// The folder given on the command line; else $XDG_DATA_HOME/corvel; else ~/.local/share/corvel.
    /// Throws std::runtime_error when no folder can be found.
    static DataFolder Resolve(const std::optional<std::filesystem::path>& given);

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

}  // namespace corvel::engine
