#pragma once

#include <cstdint>
#include <string>

#include "Http.h"
#include "standin/GameClient.h"

namespace corvel::testing {

/// One request to the server on a loopback port, over a connection of its own, as another device would
/// send it. Throws when nothing listens there.
standin::HttpAnswer SendOverLoopback(std::uint16_t port, const standin::HttpRequest& request);

/// A player of its own on the server at "http://127.0.0.1:PORT", beside the one that the test plays.
standin::testing::GameClient LoopbackPlayer(const std::string& url);

}  // namespace corvel::testing
