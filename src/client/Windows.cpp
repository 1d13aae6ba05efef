/*
 * Keeps one registry of window openers per application, found by name and checked against the
 * key's argument types. When no opener fits, the caller either only logs that or also tells the
 * player through the installed view.
 */
#include "client/Windows.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace corvel {

Windows& Windows::Of(engine::Application& app) {
    return app.Service<Windows>();
}

Windows& Windows::Current() {
    return Of(engine::Application::Current());
}

engine::Application& Windows::CurrentApp() {
    return engine::Application::Current();
}

void Windows::SetNotOfferedView(engine::Application& app, std::function<void(const std::string& text)> view) {
    app.Service<Windows>().notOfferedView = std::move(view);
}

std::string Windows::NotOfferedText(std::string_view name) {
    return fmt::format("The {} is not available yet.", name);
}

const std::any* Windows::Find(std::string_view name, std::type_index type) const {
    const auto found = openers.find(name);
    if (found == openers.end()) return nullptr;
    if (found->second.type != type) {
        // Two keys of one name with other arguments: a mistake in the code, never the player's.
        engine::Log::Error("The {} is registered with other arguments than it is opened with", name);
        // Null sends the caller down its not-offered path; handing out the opener would make the
        // any_cast in OpenerOf throw.
        return nullptr;
    }
    return &found->second.open;
}

void Windows::SayNotOffered(std::string_view name) {
    LogNotOffered(name);
    if (notOfferedView) notOfferedView(NotOfferedText(name));
}

void Windows::LogNotOffered(std::string_view name) {
    // The insertion succeeds only for a new name, so repeats log nothing, though SayNotOffered
    // still calls the view.
    if (logged.emplace(name).second) engine::Log::Info("{}", NotOfferedText(name));
}

}  // namespace corvel
