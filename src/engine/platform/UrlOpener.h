#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Event.h"

namespace corvel::engine {

/// Opens web addresses in the desktop's browser. Only http and https addresses are opened, and the
/// address reaches the launcher as one argument, never through a shell. Run as part of the frame, it
/// collects the launchers that have ended and tells of an address that none could open.
class UrlOpener final : public FrameSystem {
public:
    /// The launcher is a program found on PATH (or a path), run as `launcher <url>`.
    explicit UrlOpener(std::string launcher = "xdg-open") : launcher(std::move(launcher)) {}
    ~UrlOpener() override;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Starts the launcher with the address. Returns false, with a logged error, for an address that is
    /// not http or https, or when the launcher cannot be started.
    bool OpenUrl(std::string_view url);
    /// Runs another launcher from now on (a test's, in place of the desktop's browser).
    void SetLauncher(std::string program) { launcher = std::move(program); }

    void Poll() override;
    /// Whether a launcher that was started has yet to end.
    bool Launching() const { return !running.empty(); }

    /// Raised with an http or https address that could not be opened: the launcher could not be started,
    /// or it ended in failure (as it does on a desktop with no browser), so that the player can be shown it.
    Event<std::string> OnCannotOpen;

private:
    struct Launch {
        int child;
        std::string url;
    };

    /// Collects launchers that have ended, so that none lingers as a zombie.
    void Reap();

    std::string launcher;
    std::vector<Launch> running;
};

}  // namespace corvel::engine
