/*
 * Sets up the game data model in one pass: two types go into the application's type registry, and
 * a table of enumerations gets the form each one takes in JSON. The registry calls work on the
 * application passed in, while the enum forms go through JsonUtilFacade without it. JSON read or
 * written before this has run does not follow these forms. The table must stay in step with the
 * content, since a form decides whether a value appears as a name, a number or a wrapped name.
 */
#include "data/DataTypes.h"

#include "data/battle/AbilityRecords.h"
#include "data/battle/BattleRecords.h"
#include "data/battle/FighterRecords.h"
#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "data/codex/ContentUpdateTimer.h"
#include "data/items/FighterTraits.h"
#include "data/items/ItemType.h"
#include "data/shop/ShopContent.h"
#include "data/social/ChatRecords.h"
#include "data/social/GuildRecords.h"
#include "data/social/MailRecords.h"
#include "data/world/InstanceContentData.h"
#include "data/world/InstanceRef.h"
#include "data/world/MapRecords.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

void RegisterDataTypes(engine::Application& app) {
    app.Types().Register<ContentUpdateTimer>();
    app.Types().Register<ContentDataLoader>();

    // Enumerations written by name; the others travel as numbers.
    JsonUtilFacade::SetEnumForm<ItemType>(JsonEnumForm::Name);
    // With the Name form the enumerator's spelling is part of the data format, so renaming one
    // changes which JSON can be read.
    JsonUtilFacade::SetEnumForm<FighterClass>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<FighterRole>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<FighterSource>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<FighterRace>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<CachedFighterType>(JsonEnumForm::Name);
    // The stat, slot, buff, effect and modifier enumerations from here on appear with the same
    // form in RegisterBattleDataTypes; a change to one list has to be made in the other.
    JsonUtilFacade::SetEnumForm<StatType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<EquipmentSlotType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<BuffType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<EffectType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<VisualTarget>(JsonEnumForm::Name);
    // As an example, DamageModType::Defender travels as "Defender" and not as 1.
    JsonUtilFacade::SetEnumForm<DamageModType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<ModifierImplementor>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<BattleResultType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<ProvinceNodeType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<TerritoryNodeType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<WorldNodeType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<ShopCalendarBannerFlag>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<CurrencyShopDisplaySection>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<TownShopDisplaySection>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<SealType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<Gender>(JsonEnumForm::Name);
    // A null or unknown pronoun reads as None.
    JsonUtilFacade::SetEnumForm<Pronoun>(JsonEnumForm::NameOrZero);
    JsonUtilFacade::SetEnumForm<InstanceType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<GroupInstancePhase>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<InstanceNodeType>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<GuildRank>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<GuildPermission>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<MailType>(JsonEnumForm::Name);
    // The chat server sends statuses as {"_itemName": name}.
    JsonUtilFacade::SetEnumForm<UserStatus>(JsonEnumForm::ItemNameObject);
    // Chat statuses use the same wrapped form as user statuses; a bare name is a different form.
    JsonUtilFacade::SetEnumForm<ChatStatus>(JsonEnumForm::ItemNameObject);
}

}  // namespace corvel
