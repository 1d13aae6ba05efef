#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers guilds and mail with the application: the guild and mail caches in every root object, the
/// start bundle's "guild_gt" part and the mail timer. Call once per application, after
/// RegisterClientTypes.
void RegisterGuildTypes(engine::Application& app);

}  // namespace corvel
