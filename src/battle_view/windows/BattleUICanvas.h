#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/battle/BattleRecords.h"
#include "engine/async/Routine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Button;
class Image;
class Node;
class ScrollRect;
}  // namespace corvel::engine

namespace corvel {

class Ability;
class Battle;
class BattleController;
class BattleSceneController;
class DiscardButton;
class BattleLog;
class ItemQtyRef;

/// The battle's heads-up canvas: back, discard, settings and log buttons, the chat ticker, a slide-out
/// log of the battle's events and of the discarded abilities, and the fade to black at the end.
class BattleUICanvas final : public engine::Component {
public:
    /// The slide-out log: one line per logged event, one per discarded ability, made from one template.
    struct BattleLogSlideOut {
        engine::Ref<engine::Node> logContent;
        engine::Ref<engine::Node> discardContent;
        engine::Ref<engine::Node> entry;

        void Describe(engine::Fields& fields);
        void AddLog(const std::string& text);
        void AddDiscard(const std::string& text);
        /// Brings the lists whose reader was at the end when they grew back to their end, once for all
        /// the lines of the frame: each scroll lays the whole list out first.
        void FollowEnds();

    private:
        void Add(engine::Node* content, const std::string& text);

        std::vector<engine::Ref<engine::ScrollRect>> following;
    };

    static constexpr float FADE_SECONDS = 0.5f;
    /// How dark the battle stays under a window that stands over its end, and how soon it gets there.
    static constexpr float DIMMED_ALPHA = 0.6f;
    static constexpr float DIM_SECONDS = 0.3f;

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Binds the buttons and the log to the scene's battle.
    void Setup(BattleSceneController* battleSceneController);
    /// Shows or hides the back, discard, settings and log buttons together.
    void EnableUI(bool visible);
    void EnableChatBar(bool visible);
    engine::Routine FadeOut();
    /// Once the fade-out is black, lets the battle show through it again, dimmed, under a window that
    /// stands over the battle's end.
    engine::Routine DimUnderWindow();
    /// Asks to give the battle up; nothing once it has ended.
    void QuitBattle();
    /// The tip of the discard area, centred on its button.
    void DisplayDiscardDescription();
    void AddBattleLog(const std::shared_ptr<BattleLog>& log);
    void AddDiscardLog(Ability* ability);

    corvel::DiscardButton* DiscardButton() const { return discardButton.Get(); }
    const BattleLogSlideOut& BattleLog() const { return battleLog; }
    engine::Image* Fade() const { return fade.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void OnBattleControllerSetupComplete();
    void OnBattleWon(const std::vector<ItemQtyRef>& loot, const std::vector<ItemQtyRef>& rewards);
    void OnBattleLost(BattleResultType result);
    void RemoveListeners();
    void OpenOptions();

    engine::Ref<BattleController> battleController;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Image> fade;
    engine::Ref<engine::Node> chatBar;
    engine::Ref<corvel::DiscardButton> discardButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> logButton;
    BattleLogSlideOut battleLog;
    engine::Ref<BattleSceneController> battleSceneController;
    std::weak_ptr<Battle> battle;
    std::weak_ptr<Battle> battleModel;
    /// From the set-up to the battle's end: the settings button and the log.
    engine::Lifetime untilTheEnd;
};

}  // namespace corvel
