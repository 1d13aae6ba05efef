/*
 * Declares the functions through which the command families register their handlers in a shared
 * CommandTable, which lets the handlers themselves stay private to their source files.
 */
#pragma once

namespace corvel::standin {

// A forward declaration is enough, since the table is only passed by reference here; a file that
// calls members of the table includes game/CommandTable.h itself.
class CommandTable;

// One family of game commands each; MakeCommandTable adds them all.
void AddSessionCommands(CommandTable& table);
void AddContentCommands(CommandTable& table);
void AddCharacterCommands(CommandTable& table);
void AddDialogueCommands(CommandTable& table);
void AddItemCommands(CommandTable& table);
void AddAllyCommands(CommandTable& table);
void AddEquipmentCommands(CommandTable& table);
void AddMapCommands(CommandTable& table);
void AddDeveloperCommands(CommandTable& table);
void AddDailyLoginCommands(CommandTable& table);
void AddQuestCommands(CommandTable& table);
void AddTutorialCommands(CommandTable& table);
void AddInstanceCommands(CommandTable& table);
void AddGroupInstanceCommands(CommandTable& table);
void AddRaidCommands(CommandTable& table);
void AddBattleCommands(CommandTable& table);
void AddGuildCommands(CommandTable& table);
void AddMailCommands(CommandTable& table);
void AddShopCommands(CommandTable& table);

}  // namespace corvel::standin
