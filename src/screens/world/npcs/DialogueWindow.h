#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/quests/NPCRecords.h"
#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class LayoutElement;
class Node;
class Sprite;
class Text;
}  // namespace corvel::engine

namespace corvel {

class Quest;
class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// Puts a town's picture into the image, covering its place at the picture's own shape.
void ShowTownPicture(engine::Image& image, const std::shared_ptr<engine::Sprite>& picture);

/// One dialogue played between an NPC and the player, node by node, beside the speaker's figure. It shows
/// only once the figures and backgrounds of everyone who speaks in it are loaded.
class DialogueWindowAsset final : public WindowUIAsset<DialogueWindowAsset> {
public:
    static constexpr const char* SCENE = "Dialogue";

    DialogueWindowAsset(std::shared_ptr<const NPCContentData> npc,
                        std::shared_ptr<const DialogueContentData> dialogue,
                        std::optional<std::string> questID)
        : NPCContentData(std::move(npc)),
          DialogueContentData(std::move(dialogue)),
          QuestID(std::move(questID)) {}

    /// Preloads behind the loading screen, then shows the window. A dialogue that is missing or has no
    /// node opens nothing: none is returned.
    static std::shared_ptr<DialogueWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const corvel::NPCContentData> npc,
        std::shared_ptr<const corvel::DialogueContentData> dialogue, std::optional<std::string> questID);
    /// The same for a dialogue of the dialogue book, by id.
    static std::shared_ptr<DialogueWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const corvel::NPCContentData> npc, const std::string& dialogueID,
        std::optional<std::string> questID);
    /// A preload that fails releases the loading screen and shows nothing.
    static engine::Task<> PreloadThenShowInScene(std::shared_ptr<DialogueWindowAsset> asset);
    /// Loads the figure and background of every NPC that speaks a node, behind the loading screen.
    engine::Task<> PreloadAsync();

    const std::shared_ptr<const corvel::NPCContentData> NPCContentData;
    const std::shared_ptr<const corvel::DialogueContentData> DialogueContentData;
    const std::optional<std::string> QuestID;
};

/// A link of a dialogue node as a button.
class DialogueButton final : public engine::Component {
public:
    DialogueButton();
    void Describe(engine::Fields& fields) override;

    /// Labels the button with the link's text, the player put in, and keeps the handler.
    void Setup(const YarnLink& link, std::function<void(const std::string&)> onClick);
    /// Runs the handler with the link's id.
    void CallOnClick();
    const YarnLink& Link() const { return yarnLink; }

private:
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> button{this, "."};
    YarnLink yarnLink;
    std::function<void(const std::string&)> OnClick;
};

class DialogueWindow final : public UIAssetRoot<DialogueWindowAsset> {
public:
    static constexpr std::string_view TOKEN_EXIT = "exit";
    static constexpr std::string_view TOKEN_ACCEPT_QUEST = "accept_quest";

    void Describe(engine::Fields& fields) override;

    /// Goes to the node of that title, or closes for "exit", or accepts the quest for "accept_quest". A
    /// title the dialogue does not hold changes nothing.
    void SetCurrentDialog(const std::string& title);
    const std::optional<std::string>& CurrentNPCID() const { return currentNPCID; }
    /// The buttons of the node shown.
    const std::vector<engine::Ref<DialogueButton>>& Buttons() const { return buttons; }

protected:
    void Awake() override;
    void OnSetup() override;
    void OnDestroy() override;

private:
    void AcceptQuest();
    void OnAcceptQuestReceived();
    void OnAcceptQuestError();
    void HandleQuestPhaseChanged(const std::shared_ptr<Quest>& quest, bool populating);
    /// Ends the wait for the acceptance: the loading screen goes and the window closes.
    void FinishAcceptance();
    void ReleaseAcceptance();
    void SetAssetForTag(const std::string& tags);
    engine::Task<> SetupAssets();
    engine::Task<> SetupAvatar(std::shared_ptr<const corvel::NPCContentData> npc);
    engine::Task<> SetupBackground(std::shared_ptr<const corvel::NPCContentData> npc);
    void AccomodateAvatarSize(float minX, float MaxX);
    void SetTitle(const std::string& speaker);

    std::vector<engine::Ref<engine::LayoutElement>> avatarSpacers;
    engine::Widget<WindowFrameSpawner> windowFrame{this, "Row/Text/Frame"};
    engine::Widget<engine::Text> dialogueTextField{this, "Line"};
    engine::Widget<DialogueButton> buttonTemplate{this, "Answers/AnswerTemplate"};
    engine::Widget<engine::Image> backgroundImage{this, "Backdrop/Picture"};
    engine::Widget<engine::Node> npcParent{this, "Speaker/Figure"};
    std::vector<engine::Ref<DialogueButton>> buttons;
    std::optional<std::string> currentNPCID;
    /// Bumped with each speaker, so that a figure or background of an earlier speaker arriving late is
    /// dropped.
    std::uint64_t speakerLoads = 0;
    /// Holds the loading screen while an acceptance waits for the server.
    std::shared_ptr<const void> acceptanceHold;
    /// The quest controller's and storage's events heard while the acceptance waits.
    engine::Lifetime acceptance;
};

}  // namespace corvel
