#pragma once

namespace corvel {

/// Says which enumerations of the battle records travel by name in JSON. Called by the data model's
/// registration, once per application.
void RegisterBattleDataTypes();

}  // namespace corvel
