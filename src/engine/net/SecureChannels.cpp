#include "engine/net/SecureChannels.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace corvel::engine {

SecureChannels& SecureChannels::Load() {
    // Kept loaded until the program ends: the channels that it made may outlive whoever asked for them. A
    // failure is not kept, so that the next secure address tries again.
    static SecureChannels* const loaded = [] {
        std::error_code noProgram;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", noProgram);
        const auto file = program.parent_path() / SECURE_CHANNELS_LIBRARY;
        void* handle = noProgram ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            throw std::runtime_error(fmt::format("The library for secure connections cannot be loaded: {}",
                                                 noProgram ? noProgram.message() : dlerror()));
        }
        auto* entry = reinterpret_cast<SecureChannels* (*)()>(dlsym(handle, SECURE_CHANNELS_ENTRY));
        if (!entry) {
            dlclose(handle);
            throw std::runtime_error("The library for secure connections is not the game's own");
        }
        Log::Info("Loaded the library for secure connections");
        return entry();
    }();
    return *loaded;
}

}  // namespace corvel::engine
