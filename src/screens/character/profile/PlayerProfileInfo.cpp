/*
 * Fills the profile's Info tab from the hero, the inventory and the guild cache. Awake subscribes
 * to the hero's and the inventory's changes, and OnEnable runs both handlers by hand so that the
 * tab is current each time it is shown. The hero's handler writes stats, levels and guild; the
 * inventory's writes only the stat points, which are held as a currency. ShowHeroStats keeps no
 * state, so other windows can use it for their own rows.
 */
#include "screens/character/profile/PlayerProfileInfo.h"

#include <string>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/codex/ItemBook.h"
#include "data/formulas/PowerLevel.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "screens/character/profile/PlayerProfileSubWindows.h"
#include "screens/character/profile/StatPointDistributor.h"
#include "screens/character/stats/ProfileStat.h"
#include "social/guild/GuildCache.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {
namespace {

constexpr const char* NO_GUILD = "None";

/// The rank of the hero's own record among the guild's members; None when the record is missing.
GuildRank OwnRank(const Guild& guild, const std::string& characterID) {
    for (const auto& member : guild.Members)
        if (member.charID == characterID) return member.rank;
    return GuildRank::None;
}

}  // namespace

void ShowHeroStats(const std::vector<engine::Ref<ProfileStat>>& rows) {
    const auto& character = Corvel2::Instance().character();
    // Fetched once and shared by all the rows.
    const auto lookup = ItemBook::Equipment();
    for (const auto& row : rows) {
        if (!row) continue;
        const auto found = character.Stats.find(row->StatType());
        const std::int64_t value = found == character.Stats.end() ? 0 : found->second;
        // The hero's value and the gear's bonus go to the row as two numbers and are not added up
        // here: 12 with a bonus of 5 is passed as 12 and 5.
        row->SetValues(value, character.EquipmentSlots().GetEquipmentStat(row->StatType(), lookup));
    }
}

void PlayerProfileInfo::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("stats", stats);
    fields.Action("Bonuses", [] { PlayerProfileBonusesUIAsset::CreateAndShowInScene(); });
    fields.Action("Achievements", [] { PlayerProfileAchievmentsUIAsset::CreateAndShowInScene(); });
    fields.Action("SpendStatPoints", [] { StatPointDistributorUIAsset::CreateAndShowInScene(); });
    fields.Action("AllStats", [] { PlayerProfileAllStatsUIAsset::CreateAndShowInScene(); });
}

void PlayerProfileInfo::Awake() {
    auto& root = Corvel2::Instance();
    root.character().OnChanged.Add(this, &PlayerProfileInfo::OnCharacterChanged);
    root.inventory().OnItemUpdated.Add(this, &PlayerProfileInfo::OnItemUpdated);
    // These texts must be set here, because OnCharacterChanged leaves both labels alone while the
    // hero has no guild.
    playerGuild->SetText(NO_GUILD);
    guildRank->SetText(NO_GUILD);
}

void PlayerProfileInfo::OnEnable() {
    OnCharacterChanged();
    // The handler ignores which item changed and reads the currency afresh, so null will do.
    OnItemUpdated(nullptr);
}

void PlayerProfileInfo::OnCharacterChanged() {
    const auto& character = Corvel2::Instance().character();
    ShowHeroStats(stats);
    playerLevel->SetText(std::to_string(character.Level()));
    powerLevel->SetText(std::to_string(PowerLevel::CalculatePowerLevelForCharacterVisual(character)));
    const auto guilds = GuildCache::Current();
    // Only the guild labels may follow this return; a value meant for heroes without a guild has
    // to be written above it.
    if (!guilds || !guilds->IsInGuild()) return;
    const auto& guild = guilds->cachedGuild;
    // The guild's name is another player's text: shown as written.
    playerGuild->SetText(engine::RichText::Escape(guild.Name));
    guildRank->SetText(std::string(engine::EnumName(OwnRank(guild, character.ID.value_or(std::string())))));
}

void PlayerProfileInfo::OnItemUpdated(const std::shared_ptr<Item>&) {
    spAvailible->SetText(std::to_string(Corvel2::Instance().inventory().GetCurrency("sp")));
}

}  // namespace corvel
