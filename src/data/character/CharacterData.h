#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/character/Appearance.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// The one view through which avatars, portraits and power levels read any character.
class ICharacterVisualData {
public:
    virtual ~ICharacterVisualData() = default;
    virtual std::string GetName() const = 0;
    virtual std::int32_t GetLevel() const = 0;
    virtual std::optional<AppearanceData> GetAppearance() const = 0;
};

/// The hero's own record, as the server sends it under "char".
class CharacterData final : public ICharacterVisualData {
public:
    void Describe(engine::Fields& fields);

    std::string GetName() const override { return name.value_or(std::string()); }
    std::int32_t GetLevel() const override { return level; }
    std::optional<AppearanceData> GetAppearance() const override { return appearance; }

    std::optional<std::string> id;
    std::optional<std::string> userID;
    DateTime dateCreated;
    DateTime lastLogin;
    std::optional<std::string> playerID;
    std::optional<std::string> name;
    std::int64_t experience = 0;
    std::int32_t level = 0;
    Pronoun pronoun = Pronoun::None;
    std::optional<AppearanceData> appearance;
    std::optional<std::vector<std::string>> playerAbilities;
    std::int32_t dailyLoginCount = 0;
    DateTime lastLoginRewards;
};

/// The guild name of another player's profile.
struct ExternalCharacterGuildData {
    std::string name;

    void Describe(engine::Fields& fields);
};

/// Another player's character, as chat profiles show it.
class ExternalCharacterData final : public ICharacterVisualData {
public:
    void Describe(engine::Fields& fields);

    std::string GetName() const override { return name; }
    std::int32_t GetLevel() const override { return level; }
    std::optional<AppearanceData> GetAppearance() const override { return appearance; }

    std::string name;
    std::optional<AppearanceData> appearance;
    std::int32_t level = 0;
    /// None for a player without a guild.
    std::optional<ExternalCharacterGuildData> GuildData;
};

}  // namespace corvel
