#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/archives/AssetCollection.h"
#include "data/battle/BattleRecords.h"
#include "data/world/MapRecords.h"
#include "engine/core/Object.h"
#include "quests/tutorial/TutorialRequests.h"

namespace corvel::engine {
class Node;
}

namespace corvel {

class AllyContentData;
class TutorialCinematic;
class TutorialPointer;
class TutorialText;

/// The tutorials' texts and templates: the screen pop-ups' texts by kind, the pointing hand, and the
/// Small and Large pop-ups.
class TutorialAsset final : public engine::Object {
public:
    /// A JSON object whose keys are the kinds' names and whose values their texts.
    std::string triggeredTutorial;
    std::shared_ptr<engine::Node> pointerTemplate;
    std::shared_ptr<engine::Node> tutorialTextTemplate;
    std::shared_ptr<engine::Node> triggeredTutorialTemplate;

    /// The kind's text, read anew from the JSON each time; none when it has no entry.
    std::optional<std::string> GetTriggeredTutorialText(TriggeredTutorialType kind) const;
    /// A copy of the style's pop-up on the current scene's overlay.
    TutorialText& InstantiateTutorialTextPopup(TutorialTextPopupStyle style) const;
    /// A copy of the hand under the parent, or on the current scene's overlay without one.
    TutorialPointer& InstantiatePointer(engine::Node* parent = nullptr) const;
};

/// What the first battle and the tutorial town are made of: the lent allies, the battle's content and
/// state, the town's record, the cinematic and the red dragon with its mouth and fire.
class FTUETutorialAsset final : public engine::Object {
public:
    std::vector<std::string> allies;
    std::string battleContent;
    std::string battleState;
    std::string townContent;
    std::shared_ptr<engine::Node> tutorialCinematic;
    std::shared_ptr<engine::Node> redDragon;
    std::shared_ptr<engine::Node> redDragonMouth;
    std::shared_ptr<engine::Node> redDragonFire;

    /// Each reader parses its text anew; a text that does not read throws.
    std::vector<std::shared_ptr<AllyContentData>> GetAllies() const;
    BattleContentData GetBattleContent() const;
    BattleStateData GetBattleState() const;
    TownContentData GetTownContent() const;
    /// A copy of the cinematic on the current scene's overlay.
    TutorialCinematic& InstantiateCinematic() const;
};

/// The two tutorial assets, each loaded on first use and kept for the rest of the run: their archive never
/// expires.
class TutorialAssets {
public:
    static LazyAsyncAsset<TutorialAsset>& TutorialAssetAsync();
    static LazyAsyncAsset<FTUETutorialAsset>& FTUETutorialAssetAsync();
    /// Done at once for a character whose guided tutorial is complete; otherwise loads both assets and is
    /// done once both are in. A failed load ends it with that error.
    static engine::Task<> PreloadIfNeeded();
};

}  // namespace corvel
