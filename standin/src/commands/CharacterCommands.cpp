// The hero: the profile, the name and look chosen at the start, spending gained experience, stat points and
// consumables.
#include <boost/json.hpp>
#include <optional>
#include <utility>

#include "PlayerStore.h"
#include "commands/Commands.h"
#include "commands/Guilds.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

constexpr std::string_view STAT_NAMES[] = {
    "Health",         "PhysicalAttack", "PhysicalDefense", "MagicAttack",     "MagicDefense",
    "Luck",           "PhysicalPierce", "MagicPierce",     "CritChance",      "CritDamage",
    "CritMitigation", "GlanceChance",   "GlanceDamage",    "GlanceMitigation"};
/// Stat points granted for each level the hero gains.
constexpr std::int64_t STAT_POINTS_PER_LEVEL = 5;
constexpr std::int64_t MAX_HERO_LEVEL = 100;

/// The experience that a hero of the level needs for the next one: the level times 14, 15 from level 499,
/// 16 from 999.
std::int64_t ExperienceForNextLevel(std::int64_t level) {
    const std::int64_t multiplier = level + 1 >= 1000 ? 16 : level + 1 >= 500 ? 15 : 14;
    return multiplier * level;
}

/// The price of the stat point that brings a stat to the value: one more for every 500, one less for every
/// 1000 hero levels, never below 1.
std::int64_t PriceOfPoint(std::int64_t value, std::int64_t level) {
    return std::max<std::int64_t>(1, value / 500 + 1 - level / 1000);
}

std::int64_t CostToRaise(std::int64_t from, std::int64_t to, std::int64_t level) {
    std::int64_t total = 0;
    while (from < to) {
        const auto bandEnd = std::min(to, from + 500 - (from + 1) % 500);
        total += (bandEnd - from) * PriceOfPoint(from + 1, level);
        from = bandEnd;
    }
    return total;
}

VarnObject Profile(CommandContext& context, const VarnObject&) {
    VarnObject answer;
    PutJson(answer, "char", context.player.Character());
    return answer;
}

/// What one player's profile shows of another: the fields of the character that "e_profile" answers with.
boost::json::object ExternalCharacter(const boost::json::object& character) {
    boost::json::object shown;
    shown["name"] = JsonText(character, "name");
    shown["level"] = JsonInt(character, "level");
    for (const auto* key : {"appearance", "equipmentSlots", "stats"})
        if (const auto* value = character.if_contains(key)) shown[key] = *value;
    return shown;
}

/// A member of a sample guild, who plays nowhere: their name and level as the sample lists them, in the
/// look that a new player starts with. None for anyone else.
std::optional<std::pair<boost::json::object, std::string>> SampleGuildMember(const World& world,
                                                                             std::string_view charID) {
    for (const auto& [id, sample] : world.SampleGuilds()) {
        const auto& guild = sample.as_object();
        for (const auto& member : guild.at("members").as_array()) {
            const auto& m = member.as_object();
            if (JsonText(m, "charID") != charID) continue;
            auto shown = ExternalCharacter(world.NewPlayer().at("character").as_object());
            shown["name"] = JsonText(m, "name");
            shown["level"] = JsonInt(m, "level");
            return std::pair{std::move(shown), std::string(JsonText(guild, "name"))};
        }
    }
    return std::nullopt;
}

VarnObject ExternalProfile(CommandContext& context, const VarnObject& parameters) {
    const auto charID = RequireText(parameters, "char01");
    std::optional<boost::json::object> shown;
    std::string guildName;
    if (charID == JsonText(context.player.Character(), "_id")) {
        shown = ExternalCharacter(context.player.Character());
    } else if (const auto record =
                   context.savedPlayers ? context.savedPlayers->FindById(charID) : std::nullopt) {
        boost::system::error_code error;
        const auto state = boost::json::parse(record->state, error);
        const auto* character = state.is_object() ? state.as_object().if_contains("character") : nullptr;
        if (!error && character && character->is_object()) shown = ExternalCharacter(character->as_object());
    } else if (auto sample = SampleGuildMember(context.player.Content(), charID)) {
        shown = std::move(sample->first);
        guildName = std::move(sample->second);
    }
    if (!shown) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such player.");
    // The guilds as last saved hold every member who joined, a sample guild's once it has been seeded.
    if (const auto guild = ChatGuildOf(context.shared.state, charID)) guildName = guild->name;
    if (!guildName.empty()) (*shown)["guildData"] = boost::json::object{{"name", guildName}};
    VarnObject answer;
    PutJson(answer, "char", *shown);
    return answer;
}

/// The limits of a hero's name, as the client checks them before it sends one.
constexpr std::size_t NAME_MIN_LENGTH = 3;
constexpr std::size_t NAME_MAX_LENGTH = 20;
/// The body types and pronouns a hero may have, by their JSON names; the first of each, None, is no choice.
constexpr std::string_view GENDER_NAMES[] = {"None", "Male", "Female", "Neutral"};
constexpr std::string_view PRONOUN_NAMES[] = {"None", "He", "She", "They"};
/// The sizes of the appearance tables that a look's ids index: skins, heads, hair colours, hair styles.
constexpr std::pair<std::string_view, std::int64_t> APPEARANCE_IDS[] = {
    {"skinID", 11}, {"headID", 5}, {"hairColorID", 12}, {"hairID", 9}};

/// The JSON name of an enumeration written as its name in any case or as its number; empty when it is
/// neither.
template <std::size_t N>
std::string_view EnumName(const boost::json::value& value, const std::string_view (&names)[N]) {
    if (value.is_string()) {
        const auto lower = Lower(value.as_string());
        for (const auto name : names)
            if (Lower(name) == lower) return name;
    } else if (value.is_int64() && value.as_int64() >= 0 && value.as_int64() < std::int64_t(N)) {
        return names[value.as_int64()];
    }
    return {};
}

/// Whether the name holds a word of the world's profanity list and none of its allowed words, compared in
/// lower case as the client compares them.
bool HasBannedWord(const World& world, std::string_view name) {
    const auto* filter = world.Book("ProfanityFilter");
    if (!filter) return false;
    const auto lower = Lower(name);
    const auto containsAny = [&](std::string_view key) {
        const auto* words = filter->if_contains(key);
        if (!words || !words->is_array()) return false;
        for (const auto& word : words->as_array())
            if (word.is_string() && !word.as_string().empty() &&
                lower.find(std::string_view(word.as_string())) != std::string::npos)
                return true;
        return false;
    };
    return !containsAny("allowed") && containsAny("words");
}

void CheckName(const World& world, const std::string& name) {
    const auto refuse = [](const std::string& reason) {
        throw CommandError(ErrorCodes::BAD_REQUEST, reason);
    };
    if (name.empty()) refuse("You need to enter a name.");
    if (name.size() > NAME_MAX_LENGTH)
        refuse("Name cannot be longer than " + std::to_string(NAME_MAX_LENGTH) + " characters.");
    if (name.size() < NAME_MIN_LENGTH)
        refuse("Name cannot be shorter than " + std::to_string(NAME_MIN_LENGTH) + " characters.");
    if (!std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }))
        refuse("Name can only contain letters and numbers.");
    if (HasBannedWord(world, name)) refuse("Invalid name entered.");
}

/// The look in the stand-in's own form, once its body type and every id are checked against the tables.
boost::json::object CheckedAppearance(const std::optional<boost::json::value>& sent) {
    if (!sent || !sent->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No appearance.");
    const auto& look = sent->as_object();
    const auto* gender = look.if_contains("gender");
    const auto genderName = gender ? EnumName(*gender, GENDER_NAMES) : std::string_view();
    if (genderName.empty() || genderName == GENDER_NAMES[0])
        throw CommandError(ErrorCodes::BAD_REQUEST, "Select a body type.");
    boost::json::object appearance{{"gender", genderName}};
    for (const auto& [key, count] : APPEARANCE_IDS) {
        const auto* id = look.if_contains(key);
        if (!id || !id->is_int64() || id->as_int64() < 0 || id->as_int64() >= count)
            throw CommandError(ErrorCodes::BAD_REQUEST,
                               "The appearance's " + std::string(key) + " is not one.");
        appearance[key] = id->as_int64();
    }
    return appearance;
}

VarnObject CustomizeCharacter(CommandContext& context, const VarnObject& parameters) {
    const auto* sentName = parameters.Find("char03");
    const auto name = sentName && sentName->HeldType() == VarnDataType::UtfString
                          ? parameters.GetUtfString("char03").value_or("")
                          : std::string();
    CheckName(context.player.Content(), name);
    const auto pronoun = GetJson(parameters, "char05");
    const auto pronounName = pronoun ? EnumName(*pronoun, PRONOUN_NAMES) : std::string_view();
    if (pronounName.empty() || pronounName == PRONOUN_NAMES[0])
        throw CommandError(ErrorCodes::BAD_REQUEST, "Select a pronoun.");
    auto appearance = CheckedAppearance(GetJson(parameters, "char02"));

    auto& character = context.player.Character();
    character["name"] = name;
    character["pronoun"] = pronounName;
    character["appearance"] = std::move(appearance);
    context.player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "char", character);
    return answer;
}

VarnObject UseExperience(CommandContext& context, const VarnObject&) {
    auto& player = context.player;
    auto& character = player.Character();
    const auto gained = player.Quantity("Currency", "exp");
    auto level = std::max<std::int64_t>(1, JsonInt(character, "level"));
    auto experience = JsonInt(character, "experience") + gained;
    std::int64_t levelsGained = 0;
    while (level < MAX_HERO_LEVEL && experience >= ExperienceForNextLevel(level)) {
        experience -= ExperienceForNextLevel(level);
        ++level;
        ++levelsGained;
    }
    character["level"] = level;
    character["experience"] = experience;
    // Both pools are emptied, or the client would ask again after every answer. The guild's share goes
    // to the player's guild; without one it is lost.
    if (gained != 0) player.Add("Currency", "exp", -gained);
    std::optional<GuildProgress> guild;
    if (const auto share = player.Quantity("Currency", "guild_exp"); share != 0) {
        player.Add("Currency", "guild_exp", -share);
        guild = AddGuildExperience(context, share);
    }
    if (levelsGained > 0) player.Add("Currency", "sp", levelsGained * STAT_POINTS_PER_LEVEL);
    player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    PutJson(answer, "char", character);
    if (guild) {
        answer.PutInt("guildlvl", static_cast<std::int32_t>(guild->level));
        answer.PutLong("guildexp", guild->totalXp);
    }
    return answer;
}

VarnObject SpendStatPoints(CommandContext& context, const VarnObject& parameters) {
    // Each raised stat comes with its new value, not the increase.
    const auto newValues = GetJson(parameters, "char04");
    if (!newValues || !newValues->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No stat values.");
    auto& player = context.player;
    auto& character = player.Character();
    auto& stats = character["stats"];
    if (!stats.is_object()) stats.emplace_object();
    const auto level = JsonInt(character, "level");
    std::int64_t cost = 0;
    for (const auto& [name, value] : newValues->as_object()) {
        if (std::find(std::begin(STAT_NAMES), std::end(STAT_NAMES), std::string_view(name)) ==
            std::end(STAT_NAMES))
            throw CommandError(ErrorCodes::BAD_REQUEST, "Unknown stat " + std::string(name) + ".");
        const auto from = JsonInt(stats.as_object(), name);
        const auto to = JsonInt(&value);
        if (to < from || to - from > 100000) throw CommandError(ErrorCodes::BAD_REQUEST, "Bad stat value.");
        cost += CostToRaise(from, to, level);
        stats.as_object()[name] = to;
    }
    const auto expected = parameters.Find("cur05") ? parameters.GetLong("cur05") : -1;
    if (expected != cost)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "Those stats cost " + std::to_string(cost) +
                                                         " stat points, not " + std::to_string(expected) +
                                                         ".");
    player.Spend({{"Currency", "sp", cost}});
    player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "char", character);
    PutJson(answer, "itm", player.Item("Currency", "sp"));
    return answer;
}

VarnObject UseConsumable(CommandContext& context, const VarnObject& parameters) {
    const auto id = RequireText(parameters, "cnsm01");
    const auto* content = context.player.Content().Item("PlayerConsumable", id);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such consumable.");
    const auto resource = std::string(JsonText(*content, "resourceType"));
    if (!context.player.Content().Item("Resource", resource))
        throw CommandError(ErrorCodes::NOT_FOUND, "The consumable refills nothing.");
    context.player.Spend({{"PlayerConsumable", id, 1}});
    context.player.Add("Resource", resource, JsonInt(*content, "valueToAdd"));
    VarnObject answer;
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

}  // namespace

void AddCharacterCommands(CommandTable& table) {
    table.Add("profile", Profile);
    table.Add("e_profile", ExternalProfile);
    table.Add("char_custom", CustomizeCharacter);
    table.Add("char_use_exp", UseExperience);
    table.Add("char_spn_stats", SpendStatPoints);
    table.Add("char_use_con", UseConsumable);
}

}  // namespace corvel::standin
