#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Text;
}

namespace corvel {

/// What the player sees while the game starts: the client's version, the server's once logged in, and
/// the step of the log-in under way.
class LandingPage final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void UpdateStatus(const std::string& status);

protected:
    void Awake() override;

private:
    void OnServerLogin(bool success, const std::string& reason);

    engine::Widget<engine::Text> versionText{this, "Version"};
    engine::Widget<engine::Text> serverText{this, "Server"};
    engine::Widget<engine::Text> statusText{this, "Status"};
};

}  // namespace corvel
