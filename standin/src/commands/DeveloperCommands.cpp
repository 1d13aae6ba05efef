// Commands for the people who run the server. Each needs a right that the stand-in's settings grant.
#include <boost/json.hpp>

#include "PlayerStore.h"
#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/Settings.h"

namespace corvel::standin {

namespace {

bool HasDeveloperPermission(CommandContext& context) {
    const auto* flag = context.player.State().if_contains("developer");
    return context.settings.IsDeveloper(context.account.name) && flag && flag->is_bool() && flag->as_bool();
}

/// Toggles the account's developer permission, for accounts that the settings name.
VarnObject ToggleDeveloper(CommandContext& context, const VarnObject&) {
    VarnObject answer;
    if (!context.settings.IsDeveloper(context.account.name)) {
        answer.PutBool("suc", false);
        answer.PutUtfString("msg", "This account may not become a developer.");
        return answer;
    }
    const bool now = !HasDeveloperPermission(context);
    context.player.State()["developer"] = now;
    context.player.MarkChanged();
    answer.PutBool("suc", true);
    answer.PutUtfString("msg", now ? "You are a developer now." : "You are a player again.");
    return answer;
}

/// Opens or closes log-in to everyone but the developers.
VarnObject Maintenance(CommandContext& context, const VarnObject& parameters) {
    if (!HasDeveloperPermission(context))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "Only a developer may switch maintenance.");
    bool loginEnabled = true;
    try {
        loginEnabled = parameters.GetBool("serv2");
    } catch (const std::exception&) {
        throw CommandError(ErrorCodes::BAD_REQUEST, "\"serv2\" must be true or false.");
    }
    context.switches.loginEnabled = loginEnabled;
    return {};
}

}  // namespace

void AddDeveloperCommands(CommandTable& table) {
    table.Add("dev_0", ToggleDeveloper);
    table.Add("srvmaint", Maintenance);
}

}  // namespace corvel::standin
