/*
 * Sets the battle enumerations that appear by name in JSON, through the same facade as
 * RegisterDataTypes and with the same form for each. It has to run before battle records are read
 * from JSON.
 */
#include "data/battle/BattleDataTypes.h"

#include "data/battle/AbilityRecords.h"
#include "data/battle/BattleRecords.h"
#include "data/battle/FighterRecords.h"
#include "data/battle/Stats.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

void RegisterBattleDataTypes() {
    // A team target and a deck kind travel as numbers, as the server reads them.
    JsonUtilFacade::SetEnumForm<CachedFighterType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<FighterRace>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<StatType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<EquipmentSlotType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<BattleResultType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<EffectType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<BuffType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<VisualTarget>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<DamageModType>(JsonEnumForm::Name);
    // These names match the modifier classes' type tags, but the two are looked up separately.
    JsonUtilFacade::SetEnumForm<ModifierImplementor>(JsonEnumForm::Name);
}

}  // namespace corvel
