#pragma once

#include <filesystem>
#include <memory>

namespace corvel {
class ClientViews;
class WebTransport;
}  // namespace corvel

namespace corvel::engine {
class Application;
}

namespace corvel::testing {

/// Makes the application the client core alone: the data and client types, the device's services in the
/// folder, the transport and views that the test gives, and an app configuration whose servers are the
/// test's own fakes.
void InstallClientCore(engine::Application& app, const std::filesystem::path& folder,
                       std::shared_ptr<WebTransport> transport, std::shared_ptr<ClientViews> views);

}  // namespace corvel::testing
