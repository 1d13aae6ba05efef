#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/quests/NPCRecords.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class Node;
class RowList;
class ScrollRect;
class Text;
}  // namespace corvel::engine

namespace corvel {

class NPCWindow;
class Quest;
class QuestContentData;
class ItemQtyRefTile;
class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// What the player sees on visiting an NPC: its figure before its background, and a tile for each of its
/// quests that shows here, with the buttons of the quest's phase.
class NPCWindowAsset final : public WindowUIAsset<NPCWindowAsset> {
public:
    static constexpr const char* SCENE = "NPCWindow";

    explicit NPCWindowAsset(std::shared_ptr<const corvel::NPCContentData> npc)
        : NPCContentData(std::move(npc)) {}
    static std::shared_ptr<NPCWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const corvel::NPCContentData> npc) {
        return Show(std::move(npc));
    }

    const std::shared_ptr<const corvel::NPCContentData> NPCContentData;
};

/// One quest of the NPC: its name, whom it is for, what to do, its rewards, and the buttons that fit its
/// phase (talk, accept, complete, go now).
class NPCQuestTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(NPCWindow& parentWindow, const std::string& questID,
               std::shared_ptr<const NPCContentData> npcContentData,
               const QuestDialogueData& questDialogueData);
    /// Shown while the quest is Unlocked, Started or Completed, with its buttons; hidden otherwise.
    void Refresh();
    const std::string& QuestID() const { return questID; }

    void OnClickMoreInfo();
    void OnClickAccept();
    void OnClickFinish();
    void OnClickGoNow();

private:
    void SetUpTexts(const QuestContentData& questContentData);
    void SetupRewards(const QuestContentData& questContentData);
    void SetupButtons(const Quest& quest);
    /// The dialogue Talk opens: the start dialogue while the quest waits to be accepted here, the
    /// in-progress one while it runs, none once it is completed.
    std::optional<std::string> GetMoreInfoDialogueLink() const;
    /// Whether the first model of the quest's phase of that kind names this NPC.
    template <class Progress>
    bool FirstModelNamesThisNPC() const;
    void OpenDialogue(const std::string& dialogueID) const;

    engine::Widget<engine::Text> questNameText{this, "QuestName"};

    engine::Widget<engine::Text> npcNameText{this, "NPCName"};

    engine::Widget<engine::Text> descriptionText{this, "Description"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> talkButton{this, "Talk"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> acceptButton{this, "Accept"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> finishButton{this, "Complete"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> goNowButton{this, "GoNow"};
    engine::Widget<engine::RowList> rewardsSection{this, "Rewards"};
    engine::Widget<ItemQtyRefTile> itemQtyRefTileSource{this, "Rewards/RewardTemplate"};
    std::string questID;
    engine::Ref<NPCWindow> parentWindow;
    std::shared_ptr<Quest> quest;
    std::shared_ptr<const QuestContentData> questContentData;
    std::shared_ptr<const NPCContentData> npcContentData;
    QuestDialogueData questDialogueData;
    std::optional<std::string> moreInfoDialogueLink;
};

class NPCWindow final : public UIAssetRoot<NPCWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    /// The tile of each quest shown so far, by quest id; a hidden tile stays.
    const std::map<std::string, engine::Ref<NPCQuestTile>>& QuestTiles() const { return questTiles; }
    void Close() { CloseWindow(); }

protected:
    void OnSetup() override;

private:
    void DisplayEnterDialogue();
    void SetupDisplayText();
    engine::Task<> SetupAssetAsync();
    engine::Task<> LoadFigure(std::shared_ptr<const NPCContentData> npc, std::shared_ptr<bool> shown);
    engine::Task<> LoadBackground(std::shared_ptr<const NPCContentData> npc, std::shared_ptr<bool> shown);
    void SetupScrollList();
    void TrackTalkToNPC();
    void RefreshOrCreateNPCQuestTile(const std::string& questID);
    void HandleQuestPhasesChanged(const std::shared_ptr<Quest>& quest, bool ignored);

    engine::Widget<engine::Image> backgroundImage{this, "Portrait/Picture"};
    engine::Widget<engine::Node> foregroundImage{this, "Portrait/Figure"};
    engine::Widget<NPCQuestTile> npcQuestTileSource{this, "Quests/Tiles/QuestTemplate"};
    engine::Widget<engine::Node> questListContentTransform{this, "Quests/Tiles"};
    engine::Widget<engine::ScrollRect> scroll{this, "Quests"};
    engine::Widget<WindowFrameSpawner> frame{this, "Frame"};
    std::map<std::string, engine::Ref<NPCQuestTile>> questTiles;
    std::uint64_t assetLoads = 0;
};

}  // namespace corvel
