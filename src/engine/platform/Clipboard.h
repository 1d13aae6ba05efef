#pragma once

#include <string>

namespace corvel::engine {

/// The system's clipboard while a window is open, and a clipboard of the program's own otherwise (tests,
/// no display), so that copy and paste behave the same everywhere.
class Clipboard {
public:
    std::string Get() const;
    void Set(const std::string& text);

private:
    std::string own;
};

}  // namespace corvel::engine
