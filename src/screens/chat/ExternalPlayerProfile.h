#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/character/CharacterData.h"
#include "data/world/RaidRecords.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "foundation/util/DateTime.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/widgets/Rows.h"

namespace corvel {

namespace engine {
class Node;
class Text;
}  // namespace engine

class PlayerProfileDisplay;
class WindowFrameSpawner;

/// Another player's profile: name, power level, guild and figure, as the game server sent them.
class ExternalPlayerProfileUIAsset final : public WindowUIAsset<ExternalPlayerProfileUIAsset> {
public:
    static constexpr const char* SCENE = "ExternalPlayerProfile";

    explicit ExternalPlayerProfileUIAsset(std::shared_ptr<const ExternalCharacterData> data)
        : ExternalProfileData(std::move(data)) {}
    static std::shared_ptr<ExternalPlayerProfileUIAsset> CreateAndShowInScene(
        std::shared_ptr<const ExternalCharacterData> data) {
        return Show(std::move(data));
    }

    /// Asks the game server for the character's profile and opens it; a refusal shows the error box.
    static void LoadProfile(const std::string& charID);

    std::shared_ptr<const ExternalCharacterData> ExternalProfileData;
};

/// The root of "ExternalPlayerProfile".
class ExternalPlayerProfile final : public UIAssetRoot<ExternalPlayerProfileUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Awake() override;
    void OnSetup() override;

private:
    engine::Widget<WindowFrameSpawner> frame{this, "Frame"};
    engine::Widget<engine::Text> playerName{this, "Facts/Name/Value"};
    engine::Widget<engine::Text> powerLevel{this, "Facts/Power/Value"};
    engine::Widget<engine::Text> guildName{this, "Facts/Guild/Value"};
    engine::Widget<PlayerProfileDisplay> avatarAnchor{this, "FigureWell"};
    /// The parts of the layout that belong to the guild block.
    engine::Widget<engine::Node> guildElements{this, "Facts/Guild"};
    std::string powerLevelFormat;
};

/// A raid's best players and the player's own place.
class LeaderboardAsset final : public WindowUIAsset<LeaderboardAsset> {
public:
    static constexpr const char* SCENE = "Leaderboard";

    explicit LeaderboardAsset(corvel::LeaderboardData data) : LeaderboardData(std::move(data)) {}
    static std::shared_ptr<LeaderboardAsset> CreateAndShowInScene(corvel::LeaderboardData entries) {
        return Show(std::move(entries));
    }

    /// Asks for the leaderboard of the raid's run that started then and opens it, empty after a refusal.
    /// A call while an earlier one waits for its answer is dropped.
    static void LoadRaidLeaderboard(const std::string& raidContentID, DateTime startTime);
    static bool RequestPending() { return leaderboardRequestPending; }

    corvel::LeaderboardData LeaderboardData;

private:
    static inline bool leaderboardRequestPending = false;
};

/// The root of "Leaderboard": a row for each of the best, "<rank> : <name>" and the points, and the
/// player's own row below them; a row opens the profile of anyone but the player.
class Leaderboard final : public UIAssetRoot<LeaderboardAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void OpenProfile(const LeaderboardEntryData& entry);

    Rows<LeaderboardEntryData> content{this, "Rows"};
    Rows<LeaderboardEntryData> personalEntry{this, "Own/Entry"};
    engine::Widget<engine::Node> personalBlock{this, "Own"};
};

}  // namespace corvel
