#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvel::engine {

/// Opens web addresses in the desktop's browser. Only http and https addresses are opened, and the
/// address reaches the launcher as one argument, never through a shell.
class UrlOpener {
public:
    /// The launcher is a program found on PATH (or a path), run as `launcher <url>`.
    explicit UrlOpener(std::string launcher = "xdg-open") : launcher(std::move(launcher)) {}
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Starts the launcher with the address. Returns false, with a logged error, for an address that is
    /// not http or https, or when the launcher cannot be started.
    bool OpenUrl(std::string_view url);

private:
    /// Collects launchers that have ended, so that none lingers as a zombie.
    void Reap();

    std::string launcher;
    std::vector<int> running;
};

}  // namespace corvel::engine
