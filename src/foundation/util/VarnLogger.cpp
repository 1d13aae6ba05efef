/*
 * Forwards each message to the engine's log at a fixed level; exceptions share the error level
 * with plain errors and differ from them by the "exception: " prefix.
 */
#include "foundation/util/VarnLogger.h"

#include <string>

#include "engine/core/Log.h"

namespace corvel {

void VarnLogger::Info(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Info, message);
}

void VarnLogger::Warning(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Warning, message);
}

void VarnLogger::Error(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Error, message);
}

void VarnLogger::Exception(const std::exception& error) {
    engine::Log::Write(engine::LogLevel::Error, std::string("exception: ") + error.what());
}

}  // namespace corvel
