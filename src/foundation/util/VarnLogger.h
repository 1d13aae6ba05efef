#pragma once

#include <exception>
#include <string_view>

namespace corvel {

/// The game's four log levels over the engine's log.
struct VarnLogger {
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    /// Logs the error's message at error level.
    static void Exception(const std::exception& error);
};

}  // namespace corvel
