/*
 * Renames the logs of earlier runs, opens a fresh one and registers a sink with Log, so that each
 * message reaches Write, which echoes it, formats it through Line and appends it to the file. The
 * file and the sink are set up and torn down in opposite orders, as the sink writes through the
 * file.
 */
#include "engine/platform/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/DataFolder.h"

namespace corvel::engine {
namespace {

std::string RunFile(int age) {
    return age == 0 ? std::string("corvel.log") : fmt::format("corvel.{}.log", age);
}

/// The oldest run's file goes; each other one becomes a run older.
void MoveEarlierRunsAlong(const DataFolder& folder) {
    std::error_code ignored;
    std::filesystem::remove(folder.PathOf(RunFile(LogFile::RUNS_KEPT - 1)), ignored);
    // Goes from old to new, so each name is free before it is taken: with three runs kept, 1
    // becomes 2, then corvel.log becomes 1. The other way round, one log would overwrite the next.
    // Missing files, as on a first run, are passed over.
    for (int age = LogFile::RUNS_KEPT - 2; age >= 0; --age)
        std::filesystem::rename(folder.PathOf(RunFile(age)), folder.PathOf(RunFile(age + 1)), ignored);
}

void WriteToStandardError(LogLevel level, std::string_view message) {
    const auto name = ToString(level);
    std::fprintf(stderr, "[%.*s] %.*s\n", int(name.size()), name.data(), int(message.size()), message.data());
}

}  // namespace

LogFile::LogFile(const DataFolder& folder) : path(folder.PathOf(RunFile(0))) {
    // Must come before the open, whose O_TRUNC would empty the previous run's log.
    MoveEarlierRunsAlong(folder);
    // The log may name the player and the places they went: it is for the owner alone.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // From here the stream owns the descriptor; if fdopen fails, it still has to be closed by
    // hand.
    if (descriptor >= 0) file = ::fdopen(descriptor, "w");
    if (!file) {
        if (descriptor >= 0) ::close(descriptor);
        WriteToStandardError(LogLevel::Warning, fmt::format("Cannot write the log file {}: {}", path.string(),
                                                            std::strerror(errno)));
        return;
    }
    // Reached with an open file, which is why Write uses it without a check.
    sink = Log::AddSink([this](LogLevel level, std::string_view message) { Write(level, message); });
}

LogFile::~LogFile() {
    // The sink holds this object's address, so it goes before the file is closed.
    if (sink) Log::RemoveSink(sink);
    if (file) std::fclose(file);
}

std::string LogFile::Line(LogLevel level, std::string_view message,
                          std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // The part below a second: 12045 ms leaves 45, printed as 045. A time before 1970 can give a
    // negative rest, which is printed as 000.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[64];
    const auto length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char zone[16];
    const auto zoneLength = std::strftime(zone, sizeof zone, "%z", &local);
    return fmt::format("{}.{:03} {} [{}] {}\n", std::string_view(stamp, length), millis < 0 ? 0 : millis,
                       std::string_view(zone, zoneLength), ToString(level), message);
}

void LogFile::Write(LogLevel level, std::string_view message) {
    WriteToStandardError(level, message);
    const auto line = Line(level, message, std::chrono::system_clock::now());
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);  // What was written before a crash is what a report needs most.
}

}  // namespace corvel::engine
