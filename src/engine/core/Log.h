#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace corvel::engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The program's log. Messages go to the installed sinks; with none, to standard error.
/// Tests install a sink that fails on any error they did not expect.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        if (verbose) Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Adds a sink and returns a number that removes it again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetVerbose(bool on) { verbose = on; }
    static bool Verbose() { return verbose; }

private:
    static inline bool verbose = false;
};

/// Installs a sink for as long as it lives.
class ScopedLogSink {
public:
    explicit ScopedLogSink(Log::Sink sink) : id(Log::AddSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::RemoveSink(id); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    int id;
};

std::string_view ToString(LogLevel level);

}  // namespace corvel::engine
