#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/battle/Stats.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Button;
class Image;
class Object;
struct PointerEventData;
class RectTransform;
class Sprite;
class Text;
}  // namespace corvel::engine

namespace corvel {

class ClickListener;
class StatInfoAsset;

/// The stat's icon: the display table's, else the stat icon sheet's; none when neither has one.
std::shared_ptr<engine::Sprite> StatIconOf(const StatInfoAsset* table, corvel::StatType stat);

/// One stat of an ally or of the player: its icon, a header with its name and bonus, and optionally a
/// value line. A row with a button opens the stat's description when pressed.
class ProfileStat final : public engine::Component {
public:
    static constexpr const char* DEFAULT_HEADER_SYNTAX = "{0}: <color=green>{1}{2}</color>";
    static constexpr const char* DEFAULT_VALUE_SYNTAX = "{0} <color=green>{1}{2}</color>";

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    corvel::StatType StatType() const { return statType; }
    /// Shows the stat's icon and points the press at its description.
    void SetStatType(corvel::StatType value);
    void SetHeaderSyntax(std::string value) { headerSyntax = std::move(value); }
    void SetValues(std::int64_t value, std::int64_t bonusValue);
    /// The stat's name from the display table; its enumerator name when the table lacks it.
    std::string DisplayName() const;

    /// Reads a stat display table: <StatInfoAsset><StatInfo stat="Health" displayName="Health"/>...
    static std::shared_ptr<engine::Object> LoadStatInfo(const std::filesystem::path& file);

protected:
    void Awake() override;

private:
    void Refresh();
    void OpenDescription();

    engine::Widget<engine::Text> headerText{this, "Header"};
    engine::Widget<engine::Text> valueText{this, "Value", engine::OPTIONAL};
    engine::Widget<engine::Image> statIcon{this, "Icon", engine::OPTIONAL};
    engine::Widget<engine::Button> button{this, ".", engine::OPTIONAL};
    corvel::StatType statType = corvel::StatType::None;
    engine::Ref<StatInfoAsset> statTypeData;
    std::string headerSyntax = DEFAULT_HEADER_SYNTAX;
    std::string valueSyntax = DEFAULT_VALUE_SYNTAX;
};

/// The pop-up that explains one stat, placed beside the row that opened it; a tap closes it.
class StatDescriptionWindowAsset final : public WindowUIAsset<StatDescriptionWindowAsset> {
public:
    static constexpr const char* SCENE = "StatDescriptionWindow";

    StatDescriptionWindowAsset(corvel::StatType stat, glm::vec3 worldPosition, glm::vec2 anchoring)
        : stat(stat), worldPosition(worldPosition), anchoring(anchoring) {}
    static std::shared_ptr<StatDescriptionWindowAsset> CreateAndShowInScene(corvel::StatType stat,
                                                                            glm::vec3 worldPosition,
                                                                            glm::vec2 anchoring) {
        return Show(stat, worldPosition, anchoring);
    }
    bool NeedsClickBlocker() const override { return false; }

    corvel::StatType Stat() const { return stat; }
    glm::vec3 WorldPosition() const { return worldPosition; }
    glm::vec2 Anchoring() const { return anchoring; }

private:
    corvel::StatType stat;
    glm::vec3 worldPosition;
    glm::vec2 anchoring;
};

class StatDescriptionWindow final : public UIAssetRoot<StatDescriptionWindowAsset> {
public:
    struct StatDescription {
        corvel::StatType statType = corvel::StatType::None;
        std::string description;
        void Describe(engine::Fields& fields);
    };

    void Describe(engine::Fields& fields) override;
    std::string GetStatDescription(corvel::StatType stat) const;

protected:
    void OnSetup() override;
    void Update() override;

private:
    void OnClicked(engine::PointerEventData& event);

    engine::Widget<engine::RectTransform> windowTransform{this, "Plate"};
    engine::Widget<engine::Text> description{this, "Description"};
    engine::Widget<ClickListener> clickListener{this, "Catcher"};
    std::vector<StatDescription> statDescriptions;
};

}  // namespace corvel
