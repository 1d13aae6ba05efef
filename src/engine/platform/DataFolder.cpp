#include "engine/platform/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace corvel::engine {
namespace {

constexpr std::string_view APP_FOLDER = "corvel";

std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // The XDG rules say that a relative path in these variables is to be ignored.
    if (!value || *value == '\0' || *value != '/') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

DataFolder DataFolder::Resolve(const std::optional<std::filesystem::path>& given) {
    if (given && !given->empty()) return DataFolder(std::filesystem::absolute(*given));
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return DataFolder(*dataHome / APP_FOLDER);
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return DataFolder(*home / ".local" / "share" / APP_FOLDER);
    throw std::runtime_error("No data folder: set HOME or XDG_DATA_HOME, or pass --data-dir");
}

DataFolder::DataFolder(std::filesystem::path root) : root(std::move(root)) {}

std::filesystem::path DataFolder::PathOf(std::string_view relative) const {
    if (relative.empty() || relative.front() == '/')
        throw std::invalid_argument(fmt::format("\"{}\" is not a name inside the data folder", relative));
    auto path = root;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const auto end = std::min(relative.find('/', start), relative.size());
        const auto part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
            throw std::invalid_argument(fmt::format("\"{}\" is not a name inside the data folder", relative));
        path /= std::string(part);
        start = end + 1;
    }
    return path;
}

void DataFolder::Create() const {
    std::error_code error;
    if (std::filesystem::is_directory(root, error)) return;
    const auto parent = root.parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), "cannot create " + root.string());
}

}  // namespace corvel::engine
