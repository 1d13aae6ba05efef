#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// The formation editor, its ally picker, and the info windows of a formation and of a set of rewards.
void RegisterFormationScreenTypes(engine::Application& app);

}  // namespace corvel
