/*
 * Builds the table of game commands by passing one CommandTable through the Add function of each
 * command family in turn. A family's commands are in the returned table because its function is
 * called here, so a new family needs its own call.
 */
#include "commands/Commands.h"

#include "game/CommandTable.h"

namespace corvel::standin {

CommandTable MakeCommandTable() {
    CommandTable table;
    AddSessionCommands(table);
    AddContentCommands(table);
    AddCharacterCommands(table);
    AddDialogueCommands(table);
    AddItemCommands(table);
    AddAllyCommands(table);
    AddEquipmentCommands(table);
    AddMapCommands(table);
    AddDeveloperCommands(table);
    AddDailyLoginCommands(table);
    AddQuestCommands(table);
    AddTutorialCommands(table);
    AddInstanceCommands(table);
    AddGroupInstanceCommands(table);
    AddRaidCommands(table);
    AddBattleCommands(table);
    AddGuildCommands(table);
    AddMailCommands(table);
    AddShopCommands(table);
    return table;
}

}  // namespace corvel::standin
