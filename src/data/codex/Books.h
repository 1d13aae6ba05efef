#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/battle/FighterRecords.h"
#include "data/character/CharacterData.h"
#include "data/codex/Book.h"
#include "data/codex/BookConstants.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/LootPool.h"
#include "data/quests/NPCRecords.h"
#include "data/quests/QuestRecords.h"
#include "data/rules/RaidCalendar.h"
#include "data/rules/RuleContentData.h"
#include "data/shop/ShopContent.h"
#include "data/social/SocialContent.h"
#include "data/world/InstanceContentData.h"
#include "data/world/MapRecords.h"
#include "data/world/RaidRecords.h"

namespace corvel {

// The codex's books and pages, each with its fixed name.

template <class T, const std::string_view& Name>
class NamedBook : public Book<T> {
public:
    NamedBook() : Book<T>(Name) {}
};

template <class T, const std::string_view& Name>
class NamedPage : public Page<T> {
public:
    NamedPage() : Page<T>(Name) {}
};

class AbilityBook final : public NamedBook<AbilityContentData, BookConstants::AbilityBook> {};
class FighterTemplateBook final : public NamedBook<FighterTemplateData, BookConstants::FighterTemplateBook> {
};
class AvatarBook final : public NamedBook<AvatarContentData, BookConstants::AvatarBook> {};
class SoloInstanceBook final : public NamedBook<SoloInstanceContentData, BookConstants::SoloInstanceBook> {};
class GroupInstanceBook final : public NamedBook<GroupInstanceContentData, BookConstants::GroupInstanceBook> {
};
class GuildInstanceBook final : public NamedBook<GuildInstanceContentData, BookConstants::GuildInstanceBook> {
};
class WorldPage final : public NamedPage<WorldContentData, BookConstants::WorldPage> {};
class ProvinceBook final : public NamedBook<ProvinceContentData, BookConstants::ProvinceBook> {};
class TerritoryBook final : public NamedBook<TerritoryContentData, BookConstants::TerritoryBook> {};
class RaidBook final : public NamedBook<RaidContentData, BookConstants::RaidBook> {};
class QuestBook final : public NamedBook<QuestContentData, BookConstants::QuestBook> {};
class DialogueBook final : public NamedBook<DialogueContentData, BookConstants::DialogueBook> {};
class DialogueConversionBook final
    : public NamedBook<DialogueConversionContentData, BookConstants::DialogueConversionBook> {};
class NPCBook final : public NamedBook<NPCContentData, BookConstants::NPCBook> {};
class ShopPackageBook final : public NamedBook<ShopPackageContentData, BookConstants::ShopPackageBook> {};
class GuildSettings final : public NamedPage<GuildSettingsData, BookConstants::GuildSettings> {};
class ProfanityFilter final : public NamedPage<ProfanityFilterData, BookConstants::ProfanityFilter> {};
class TownBook final : public NamedBook<TownContentData, BookConstants::TownBook> {};
class InstanceConsumableBook final
    : public NamedBook<InstanceConsumableContentData, BookConstants::InstanceConsumableBook> {};
class CurrencyBook final : public NamedBook<CurrencyContentData, BookConstants::CurrencyBook> {};
class EquipmentBook final : public NamedBook<EquipmentContentData, BookConstants::EquipmentBook> {};
class AllyBook final : public NamedBook<AllyContentData, BookConstants::AllyBook> {};
class FormationBook final : public NamedBook<FormationContentData, BookConstants::FormationBook> {};
class ResourceBook final : public NamedBook<ResourceContentData, BookConstants::ResourceBook> {};
class ShardBook final : public NamedBook<ShardContentData, BookConstants::ShardBook> {};
class SealBook final : public NamedBook<SealContentData, BookConstants::SealBook> {};
class AllyExperienceBook final
    : public NamedBook<AllyExperienceContentData, BookConstants::AllyExperienceBook> {};
class LootPoolBook final : public NamedBook<LootPoolContentData, BookConstants::LootPoolBook> {};

/// The rules of the game by rule id, with typed access to the four rules that the client reads.
class RuleBook final : public NamedBook<RuleContentData, BookConstants::RuleBook> {
public:
    /// A rule of one kind under a fixed id; always read from the codex's current rule book.
    template <class T>
    struct TypedRule {
        std::string id;
        /// The rule when one of kind T is stored under the id; none otherwise or before the first load.
        std::shared_ptr<T> GetContentData() const;
    };

    const TypedRule<ShardRankContentData> ShardRank{"shard_rank"};
    const TypedRule<TrainingRankContentData> TrainingRank{"train_rank"};
    const TypedRule<AllyLevelContentData> AllyLevel{"ally_level"};
    const TypedRule<IAPInfoContentData> IAPInfo{"iap_info"};
};

/// The calendar of raid occurrences.
class RaidCalendarPage final : public NamedPage<RaidCalendarContentData, BookConstants::RaidCalendarPage> {
public:
    /// The entries, in calendar order, that started strictly before now and end strictly after it.
    static std::vector<RaidCalendarEntry> GetActiveRaids();
    static std::optional<RaidCalendarEntry> GetActiveRaidByRaidID(std::string_view raidID);
};

class PlayerConsumableBook final
    : public NamedBook<PlayerConsumableContentData, BookConstants::PlayerConsumableBook> {
public:
    /// The consumables, in book order, that refill exactly that resource id (letter case counts).
    std::vector<std::shared_ptr<const PlayerConsumableContentData>> GetContentForResourceType(
        std::string_view resourceType) const;
};

}  // namespace corvel
