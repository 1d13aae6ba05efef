#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvel::engine {

class DataFolder;

/// What the program may tell about the device: an id of this install, and the system's name and size.
/// The id is random, made once and kept in an owner-only file; it says nothing about the machine.
struct DeviceInfo {
    /// 32 lower-case hexadecimal digits.
    std::string installId;
    /// For example "Debian GNU/Linux 12 (bookworm), Linux 6.1.0".
    std::string osName;
    int cpuMHz = 0;
    int ramMB = 0;
    int cores = 0;

    /// The file of the data folder that keeps the install id, apart from every other setting.
    static constexpr std::string_view ID_FILE = "install-id";

    /// Reads the system, and the install id kept in the data folder, making the id when there is none.
    static DeviceInfo Read(const DataFolder& folder);

    /// The install id kept in the file; a missing or damaged file gets a new one. When the new one cannot
    /// be written, the error is logged and the id holds for this run only.
    static std::string InstallId(const std::filesystem::path& idFile);

    /// The frequency in the first "cpu MHz" line of /proc/cpuinfo, rounded; 0 without one.
    static int ParseCpuInfoMHz(std::string_view cpuInfo);
    /// PRETTY_NAME of an os-release file, else NAME, else empty.
    static std::string ParseOsReleaseName(std::string_view osRelease);
};

}  // namespace corvel::engine
