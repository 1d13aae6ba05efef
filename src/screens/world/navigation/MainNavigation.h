#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Button;
class GridLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace corvel::engine

namespace corvel {

/// The slide-out strip of the nav bar: eight buttons that lead home, to the quest log, the allies, the
/// formations, the guild, the raids and the instances, under a caption that names where the player is.
/// The scene lays the strip out fully out; the slide button folds it away and back.
class MainNavigation final : public engine::Component {
public:
    enum class NavButtons : std::int32_t {
        Home = 0,
        Quests = 1,
        Allies = 2,
        Formations = 3,
        Guild = 4,
        Raids = 5,
        Instances = 6,
        SummonGroupInstance = 7,
    };

    void Describe(engine::Fields& fields) override;

    /// The last strip to wake; none once it is destroyed.
    static MainNavigation* Instance();

    void SetLocationText(const std::string& text);
    /// Unfolds the strip at once and lets the player fold it, or folds it at once and locks it.
    void EnableNavigation(bool enable);
    /// None for a value that names no button.
    engine::Button* GetButton(NavButtons navButton) const;
    void ToggleSlideBar();

    bool SlideOut() const { return slideOut; }
    float ExpansionAmount() const { return expansionAmount; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetExpansion(float expansion);
    /// What each button of the strip runs, named by the scene file.
    void DescribeActions(engine::Fields& fields);

    engine::Widget<engine::Button> homeButton{this, "Home"};

    engine::Widget<engine::Button> questsButton{this, "Quests"};

    engine::Widget<engine::Button> alliesButton{this, "Allies"};

    engine::Widget<engine::Button> formationsButton{this, "Formations"};

    engine::Widget<engine::Button> guildButton{this, "Guild"};

    engine::Widget<engine::Button> raidsButton{this, "Raids"};

    engine::Widget<engine::Button> trackerButton{this, "Instances"};

    engine::Widget<engine::Button> summonButton{this, "Summon"};
    engine::Widget<engine::Text> locationName{this, "Location"};
    engine::Widget<engine::RectTransform> slideEndRect{this, "EndCap"};
    engine::Widget<engine::Button> slideButton{this, "Slide"};
    engine::Widget<engine::Image> slideArrow{this, "Arrow"};
    engine::Widget<engine::GridLayoutGroup> slideBar{this, "Strip"};
    engine::Ref<engine::RectTransform> slideBarRect;
    engine::Widget<engine::GridLayoutGroup> slideBarBGDecor{this, "Decor"};
    float slideDuration = 0.1f;

    bool slideOut = true;
    glm::vec2 navButtonExpandedCellSize{0, 0};
    float slideOutExpandedXPos = 0;
    float expansionAmount = 1;
};

}  // namespace corvel
