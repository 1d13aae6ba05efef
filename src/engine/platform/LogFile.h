#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace corvel::engine {

class DataFolder;

/// The log of the last few runs, kept in a folder for a player to attach to a report. "corvel.log" holds
/// this run's lines, each stamped with the local time; the runs before are kept as "corvel.1.log" and
/// "corvel.2.log". While it is open every line still goes to standard error as well.
class LogFile {
public:
    static constexpr int RUNS_KEPT = 3;

    /// Moves the earlier runs' files along, opens this run's and takes the log's lines. A file that cannot
    /// be written is reported on standard error and the run goes on without one.
    explicit LogFile(const DataFolder& folder);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// This run's file.
    const std::filesystem::path& Path() const { return path; }
    bool IsOpen() const { return file != nullptr; }

    /// One line of the file: "2026-05-04 17:03:12.045 +0200 [info] message".
    static std::string Line(LogLevel level, std::string_view message,
                            std::chrono::system_clock::time_point when);

private:
    void Write(LogLevel level, std::string_view message);

    std::filesystem::path path;
    std::FILE* file = nullptr;
    int sink = 0;
};

}  // namespace corvel::engine
