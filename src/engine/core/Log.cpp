/*
 * Hands each message to the sinks in the order they were added, or prints it to standard error
 * while there are none. The sink list is made on first use, so that a static initialiser can
 * already log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace corvel::engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

// The only process-wide state outside the Application: sinks must outlive it to report its teardown.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        // A string view need not end in a zero, so each length is passed along with its text.
        std::fprintf(stderr, "[%.*s] %.*s\n", int(ToString(level).size()), ToString(level).data(),
                     int(message.size()), message.data());
        return;
    }
    // A sink added during this write first hears the next message.
    const auto snapshot = sinks;  // A sink may remove itself.
    for (const auto& entry : snapshot) entry.sink(level, message);
}

int Log::AddSink(Sink sink) {
    // Numbers run 1, 2, 3 and are not given out again after a removal.
    Sinks().push_back({nextSinkId, std::move(sink)});
    return nextSinkId++;
}

void Log::RemoveSink(int id) {
    std::erase_if(Sinks(), [id](const SinkEntry& entry) { return entry.id == id; });
}

}  // namespace corvel::engine
