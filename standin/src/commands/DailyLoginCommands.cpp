// Daily log-in rewards. The sample world offers none yet, so every day's answer is that there are no more
// to give, which the client takes quietly.
#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"

namespace corvel::standin {

namespace {

VarnObject GetLoginRewards(CommandContext&, const VarnObject&) {
    throw CommandError(ErrorCodes::OUT_OF_LOGIN_REWARDS, "There are no log-in rewards to collect.");
}

}  // namespace

void AddDailyLoginCommands(CommandTable& table) {
    table.Add("lgn_rw_get", GetLoginRewards);
}

}  // namespace corvel::standin
