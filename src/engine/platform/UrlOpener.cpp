#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Url.h"

extern char** environ;

namespace corvel::engine {

UrlOpener::~UrlOpener() {
    // Those still running are collected by whoever takes them over once this program ends; the ones that
    // have ended go now. Nobody is told any more.
    for (const auto& launch : running) ::waitpid(launch.child, nullptr, WNOHANG);
}

bool UrlOpener::OpenUrl(std::string_view url) {
    Reap();
    if (!IsHttpUrl(url)) {
        // The address is not echoed: it may carry anything, control characters included.
        Log::Error("Refused to open an address that is not http or https");
        return false;
    }
    std::string address(url);
    std::string program = launcher;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("Could not start {} to open an address: {}", launcher, std::strerror(error));
        OnCannotOpen.Raise(address);
        return false;
    }
    running.push_back({child, std::move(address)});
    return true;
}

void UrlOpener::Poll() {
    if (!running.empty()) Reap();
}

void UrlOpener::Reap() {
    std::vector<std::string> failed;
    std::erase_if(running, [&](const Launch& launch) {
        int status = 0;
        const pid_t done = ::waitpid(launch.child, &status, WNOHANG);
        if (done == launch.child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Log::Warning("{} could not open an address (it ended with status {})", launcher,
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            failed.push_back(launch.url);
        }
        return done == launch.child || done < 0;
    });
    for (const auto& url : failed) OnCannotOpen.Raise(url);
}

}  // namespace corvel::engine
