#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Url.h"

extern char** environ;

namespace corvel::engine {

UrlOpener::~UrlOpener() {
    Reap();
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
        return false;
    }
    running.push_back(child);
    return true;
}

void UrlOpener::Reap() {
    std::erase_if(running, [](int child) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        return done == child || done < 0;
    });
}

}  // namespace corvel::engine
