#include "engine/platform/DeviceInfo.h"

#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/OwnerOnlyFile.h"

namespace corvel::engine {
namespace {

constexpr std::size_t ID_DIGITS = 32;

std::string ReadSystemFile(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

bool IsInstallId(std::string_view text) {
    return text.size() == ID_DIGITS && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewInstallId() {
    std::array<unsigned char, ID_DIGITS / 2> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const auto got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "no random bytes for the install id");
        }
        filled += static_cast<std::size_t>(got);
    }
    std::string id;
    for (const auto byte : bytes) id += fmt::format("{:02x}", byte);
    return id;
}

/// The highest frequency the processor runs at, from cpufreq when the kernel has it (kHz).
int MaxFrequencyMHz() {
    const auto text = ReadSystemFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    const auto digits = Trim(text);
    long kiloHertz = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), kiloHertz).ec != std::errc()) return 0;
    return static_cast<int>(kiloHertz / 1000);
}

std::string OsName() {
    auto name = DeviceInfo::ParseOsReleaseName(ReadSystemFile("/etc/os-release"));
    utsname system{};
    if (::uname(&system) != 0) return name.empty() ? "Linux" : name;
    const auto kernel = fmt::format("{} {}", system.sysname, system.release);
    return name.empty() ? kernel : fmt::format("{}, {}", name, kernel);
}

int RamMB() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

DeviceInfo DeviceInfo::Read(const DataFolder& folder) {
    DeviceInfo info;
    info.installId = InstallId(folder.PathOf(ID_FILE));
    info.osName = OsName();
    info.cpuMHz = MaxFrequencyMHz();
    if (info.cpuMHz == 0) info.cpuMHz = ParseCpuInfoMHz(ReadSystemFile("/proc/cpuinfo"));
    info.ramMB = RamMB();
    info.cores = static_cast<int>(std::thread::hardware_concurrency());
    return info;
}

std::string DeviceInfo::InstallId(const std::filesystem::path& idFile) {
    try {
        if (const auto text = ReadSmallFile(idFile, 4096)) {
            if (const auto id = Trim(*text); IsInstallId(id)) return std::string(id);
            const auto aside = SetAsideDamagedFile(idFile);
            Log::Warning("The install id in {} is damaged and was moved to {}; this install gets a new id",
                         idFile.string(), aside.string());
        }
    } catch (const std::exception& error) {
        Log::Warning("Could not read the install id: {}; this install gets a new id", error.what());
    }
    auto id = NewInstallId();
    try {
        WriteOwnerOnlyFile(idFile, id + "\n");
    } catch (const std::exception& error) {
        Log::Error("Could not keep the install id: {}; it holds for this run only", error.what());
    }
    return id;
}

int DeviceInfo::ParseCpuInfoMHz(std::string_view cpuInfo) {
    while (!cpuInfo.empty()) {
        const auto end = std::min(cpuInfo.find('\n'), cpuInfo.size());
        const auto line = cpuInfo.substr(0, end);
        cpuInfo.remove_prefix(std::min(end + 1, cpuInfo.size()));
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "cpu MHz") continue;
        const auto number = Trim(line.substr(colon + 1));
        double megaHertz = 0;
        const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), megaHertz);
        if (error != std::errc() || megaHertz < 0 || megaHertz > 1e6) return 0;
        return static_cast<int>(std::lround(megaHertz));
    }
    return 0;
}

std::string DeviceInfo::ParseOsReleaseName(std::string_view osRelease) {
    std::string pretty;
    std::string plain;
    while (!osRelease.empty()) {
        const auto end = std::min(osRelease.find('\n'), osRelease.size());
        const auto line = osRelease.substr(0, end);
        osRelease.remove_prefix(std::min(end + 1, osRelease.size()));
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        auto value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        const auto key = Trim(line.substr(0, equals));
        if (key == "PRETTY_NAME") pretty = value;
        if (key == "NAME") plain = value;
    }
    return pretty.empty() ? plain : pretty;
}

}  // namespace corvel::engine
