#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/rules/RaidCalendar.h"
#include "data/world/RaidRecords.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "foundation/util/DateTime.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"

namespace corvel {

namespace engine {
class Image;
class RowList;
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// The raids of one type that run now in the provinces the player has opened: a listing each, from
/// which the player reads the raid's loot tiers and leaderboard or joins it.
class RaidListWindowUIAsset final : public WindowUIAsset<RaidListWindowUIAsset> {
public:
    static constexpr const char* SCENE = "RaidList";

    explicit RaidListWindowUIAsset(corvel::RaidType type) : raidType(type) {}
    static std::shared_ptr<RaidListWindowUIAsset> CreateAndShowInScene(corvel::RaidType type) {
        return Show(type);
    }

    corvel::RaidType RaidType() const { return raidType; }

    /// Enters the raid's battle with the records of the server's entry answer.
    static void StartRaid(const std::shared_ptr<RaidPlayerData>& raidPlayerData,
                          const std::shared_ptr<FirstTimeRaidPlayerData>& firstTimeRaidPlayerData);

private:
    corvel::RaidType raidType;
};

/// The root of "RaidList". The listings are made at each set-up and stay as they are while the window
/// is open; only their times count on.
class RaidListWindow final : public TrackedPageUIAssetRoot<RaidListWindowUIAsset> {
public:
    /// The calendar's entries that are listed for the type, in calendar order: running now, of a raid
    /// that the book knows and of that type, on the map of a province the player has opened.
    static std::vector<RaidCalendarEntry> ListedEntries(corvel::RaidType type);
    /// Whether some opened province has a map node of that id.
    static bool IsUnlocked(const std::string& raidContentID);

protected:
    void OnSetup() override;

private:
    void Clear();
    void Populate();

    engine::Widget<engine::RowList> listingHolder{this, "Rows"};
    std::vector<RaidCalendarEntry> raidCalendarEntries;
};

/// One running raid: its boss, its name, since when it runs and until when, counting each second, and its
/// loot tiers, leaderboard and Join.
class RaidListing final : public engine::Component {
public:
    static constexpr float TEXT_INTERVAL = 1.0f;

    using StartRaid = std::function<void(const std::shared_ptr<RaidPlayerData>&,
                                         const std::shared_ptr<FirstTimeRaidPlayerData>&)>;

    void Describe(engine::Fields& fields) override;
    void Setup(const RaidCalendarEntry& raidCalendarEntry);
    void SetStartRaid(StartRaid callback) { startRaid = std::move(callback); }
    void UpdateStartEndText();

    /// "Started: ... ago" for a start behind, else "Starts in: ...".
    static std::string StartText(DateTime now, DateTime start);
    /// "Ended: ... ago" for an end behind, else "Ends in: ...".
    static std::string EndText(DateTime now, DateTime end);

protected:
    void Update() override;

private:
    void OnClick();
    void OnLeaderboardClick();
    void OnRaidLootTiers();

    engine::Widget<engine::Image> raidPic{this, "Portrait"};
    engine::Widget<engine::Text> raidName{this, "RaidName"};
    engine::Widget<engine::Text> startText{this, "Started"};
    engine::Widget<engine::Text> endText{this, "Ends"};
    std::optional<RaidCalendarEntry> raidCalendarEntry;
    std::shared_ptr<const RaidContentData> raidContentData;
    float elapsedTime = 0;
    StartRaid startRaid;
};

}  // namespace corvel
