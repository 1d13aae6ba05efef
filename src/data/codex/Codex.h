#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/codex/Books.h"
#include "engine/core/Event.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

/// A load of content that the codex refused: an unknown, duplicate or missing entry, or a bad element.
class CodexLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One element of the server's codex array, as the walk reads it.
struct CodexElement {
    std::string name;
    /// The entry's JSON text, already inflated.
    std::string json;
    std::optional<std::string> hash;
};

/// Shows a failed load to the player; the app installs one once its windows exist.
class ContentErrorPresenter {
public:
    virtual ~ContentErrorPresenter() = default;
    virtual void ShowSupportPromptError(const std::string& message) = 0;
};

/// The registry of the game's static content: 31 named books and pages that the server sends as packed
/// JSON with an opaque hash. There is one codex per application; its entry objects are made once, and a
/// load replaces only the content they hold.
class Codex {
public:
    Codex();
    Codex(const Codex&) = delete;
    Codex& operator=(const Codex&) = delete;

    static Codex& Instance();

    static corvel::AbilityBook& AbilityBook() { return Instance().abilities; }
    static corvel::FighterTemplateBook& FighterTemplateBook() { return Instance().fighterTemplates; }
    static corvel::AvatarBook& AvatarBook() { return Instance().avatars; }
    static corvel::SoloInstanceBook& SoloInstanceBook() { return Instance().soloInstances; }
    static corvel::GroupInstanceBook& GroupInstanceBook() { return Instance().groupInstances; }
    static corvel::GuildInstanceBook& GuildInstanceBook() { return Instance().guildInstances; }
    static corvel::WorldPage& WorldPage() { return Instance().world; }
    static corvel::ProvinceBook& ProvinceBook() { return Instance().provinces; }
    static corvel::TerritoryBook& TerritoryBook() { return Instance().territories; }
    static corvel::RaidBook& RaidBook() { return Instance().raids; }
    static corvel::QuestBook& QuestBook() { return Instance().quests; }
    static corvel::DialogueBook& DialogueBook() { return Instance().dialogues; }
    static corvel::DialogueConversionBook& DialogueConversionBook() { return Instance().dialogueConversions; }
    static corvel::NPCBook& NPCBook() { return Instance().npcs; }
    static corvel::ShopPackageBook& ShopPackageBook() { return Instance().shopPackages; }
    static corvel::GuildSettings& GuildSettings() { return Instance().guildSettings; }
    static corvel::ProfanityFilter& ProfanityFilter() { return Instance().profanityFilter; }
    static corvel::TownBook& TownBook() { return Instance().towns; }
    static corvel::InstanceConsumableBook& InstanceConsumableBook() { return Instance().instanceConsumables; }
    static corvel::CurrencyBook& CurrencyBook() { return Instance().currencies; }
    static corvel::EquipmentBook& EquipmentBook() { return Instance().equipment; }
    static corvel::AllyBook& AllyBook() { return Instance().allies; }
    static corvel::FormationBook& FormationBook() { return Instance().formations; }
    static corvel::ResourceBook& ResourceBook() { return Instance().resources; }
    static corvel::ShardBook& ShardBook() { return Instance().shards; }
    static corvel::SealBook& SealBook() { return Instance().seals; }
    static corvel::AllyExperienceBook& AllyExperienceBook() { return Instance().allyExperience; }
    static corvel::RuleBook& RuleBook() { return Instance().rules; }
    static corvel::RaidCalendarPage& RaidCalendar() { return Instance().raidCalendar; }
    static corvel::LootPoolBook& LootPoolBook() { return Instance().lootPools; }
    static corvel::PlayerConsumableBook& PlayerConsumableBook() { return Instance().playerConsumables; }

    /// The 31 entries in codex order.
    static std::span<CodexEntry* const> GetCodexEntries() { return Instance().entries; }
    static CodexEntry* FindEntry(std::string_view name);
    /// Each entry's name and hash, in codex order; none for an entry not loaded yet.
    static OrderedMap<std::string, std::optional<std::string>> ContentHashes();

    using ElementReader = std::function<CodexElement(std::size_t index)>;
    /// Loads every entry; all 31 must be present.
    static void Load(std::size_t count, const ElementReader& element);
    /// Loads the entries present.
    static void Update(std::size_t count, const ElementReader& element);
    /// Reads the elements in order, each taking effect when read: a failure stops the walk and leaves the
    /// failing entry and those after it as they were.
    static void SetupCodexEntriesFromServer(std::size_t count, const ElementReader& element, bool expectAll);
    /// The entry's content from the element, then its hash, only once the content has loaded.
    static void SetupCodexEntry(CodexEntry& entry, const CodexElement& element);

    /// The default subscriber of OnDataLoadFailure: the support box, once the app has a presenter.
    static void DisplayDataLoadError(const std::exception& error);
    static void SetErrorPresenter(std::shared_ptr<ContentErrorPresenter> presenter);

    /// Raised with the error before a failed load or update passes it on.
    engine::Event<const std::exception&> OnDataLoadFailure;

private:
    static void RunLoad(std::size_t count, const ElementReader& element, bool expectAll);

    corvel::AbilityBook abilities;
    corvel::SoloInstanceBook soloInstances;
    corvel::GroupInstanceBook groupInstances;
    corvel::GuildInstanceBook guildInstances;
    corvel::InstanceConsumableBook instanceConsumables;
    corvel::CurrencyBook currencies;
    corvel::EquipmentBook equipment;
    corvel::FighterTemplateBook fighterTemplates;
    corvel::WorldPage world;
    corvel::ProvinceBook provinces;
    corvel::TerritoryBook territories;
    corvel::AllyBook allies;
    corvel::FormationBook formations;
    corvel::ResourceBook resources;
    corvel::ShardBook shards;
    corvel::SealBook seals;
    corvel::AllyExperienceBook allyExperience;
    corvel::RuleBook rules;
    corvel::ShopPackageBook shopPackages;
    corvel::RaidBook raids;
    corvel::RaidCalendarPage raidCalendar;
    corvel::TownBook towns;
    corvel::DialogueBook dialogues;
    corvel::DialogueConversionBook dialogueConversions;
    corvel::NPCBook npcs;
    corvel::QuestBook quests;
    corvel::LootPoolBook lootPools;
    corvel::GuildSettings guildSettings;
    corvel::ProfanityFilter profanityFilter;
    corvel::PlayerConsumableBook playerConsumables;
    corvel::AvatarBook avatars;

    std::vector<CodexEntry*> entries;
    std::shared_ptr<ContentErrorPresenter> errorPresenter;
};

}  // namespace corvel
