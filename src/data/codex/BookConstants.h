/*
 * Holds the names that tie a codex element from the server to the object that stores it. Each
 * constant is used twice: as the template argument that names a book or page type, and as a member
 * of the list against which a load checks what arrived. Names are compared as whole strings with
 * letter case, so a value must equal the server's text exactly.
 */
#pragma once

#include <array>
#include <string_view>

namespace corvel {

/// The names of the codex's 31 entries, as the server sends them.
struct BookConstants {
    // NamedBook and NamedPage take these constants by reference as template arguments, which works
    // because static members have static storage. A string literal could not be passed there.
    static constexpr std::string_view AbilityBook = "Abilities";
    static constexpr std::string_view SoloInstanceBook = "SoloInstances";
    static constexpr std::string_view GroupInstanceBook = "GroupInstances";
    static constexpr std::string_view GuildInstanceBook = "GuildInstances";
    static constexpr std::string_view InstanceConsumableBook = "InstanceConsumables";
    static constexpr std::string_view CurrencyBook = "Currencies";
    // The values follow no single plural rule: this one stays "Equipment" while CurrencyBook gives
    // "Currencies". Take a new value from the server's data, not from the constant's name.
    static constexpr std::string_view EquipmentBook = "Equipment";
    static constexpr std::string_view FighterTemplateBook = "FighterTemplates";
    // An entry with a single record rather than a map of ids; its type derives from NamedPage.
    static constexpr std::string_view WorldPage = "World";
    static constexpr std::string_view ProvinceBook = "Provinces";
    static constexpr std::string_view TerritoryBook = "Territories";
    static constexpr std::string_view AllyBook = "Allies";
    static constexpr std::string_view FormationBook = "Formations";
    static constexpr std::string_view ResourceBook = "Resources";
    static constexpr std::string_view ShardBook = "Shards";
    static constexpr std::string_view SealBook = "Seals";
    static constexpr std::string_view AllyExperienceBook = "AllyExperience";
    static constexpr std::string_view RuleBook = "Rules";
    static constexpr std::string_view ShopPackageBook = "ShopPackages";
    static constexpr std::string_view RaidBook = "Raids";
    // The suffix belongs to the constant only; the name looked up is "RaidCalendar".
    static constexpr std::string_view RaidCalendarPage = "RaidCalendar";
    static constexpr std::string_view TownBook = "Towns";
    static constexpr std::string_view DialogueBook = "Dialogues";
    static constexpr std::string_view DialogueConversionBook = "DialogueConversions";
    static constexpr std::string_view NPCBook = "NPCs";
    static constexpr std::string_view QuestBook = "Quests";
    static constexpr std::string_view LootPoolBook = "LootPools";
    // This entry and the next are pages too, though their constants lack the suffix.
    static constexpr std::string_view GuildSettings = "GuildSettings";
    static constexpr std::string_view ProfanityFilter = "ProfanityFilter";
    static constexpr std::string_view PlayerConsumableBook = "PlayerConsumables";
    // A further entry needs its constant here, a place in the array below with its size raised,
    // and a member in Codex that is listed in the constructor's entries.
    static constexpr std::string_view AvatarBook = "Avatars";

    /// Every name, in codex order.
    static constexpr std::array<std::string_view, 31> All{
        AbilityBook,
        SoloInstanceBook,
        GroupInstanceBook,
        GuildInstanceBook,
        InstanceConsumableBook,
        CurrencyBook,
        EquipmentBook,
        FighterTemplateBook,
        WorldPage,
        ProvinceBook,
        TerritoryBook,
        AllyBook,
        FormationBook,
        ResourceBook,
        ShardBook,
        SealBook,
        AllyExperienceBook,
        RuleBook,
        ShopPackageBook,
        RaidBook,
        RaidCalendarPage,
        TownBook,
        DialogueBook,
        DialogueConversionBook,
        NPCBook,
        QuestBook,
        LootPoolBook,
        GuildSettings,
        ProfanityFilter,
        PlayerConsumableBook,
        AvatarBook,
    };
};

}  // namespace corvel
