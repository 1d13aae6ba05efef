#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/world/MapRecords.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Node;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace corvel::engine

namespace corvel {

class NPCContentData;

/// The picture of a town place. An NPC's place shows only while a quest involves the NPC, with a quest
/// note when the NPC is the one to talk to next.
class TownIcon final : public engine::Component {
public:
    /// The icon every NPC shows until its own headshot arrives, or when it has none.
    static constexpr std::string_view NPC_ICON = "iconNPC";

    void Describe(engine::Fields& fields) override;

    /// Chooses the picture from the icon folder, or the NPC's headshot, and works out Visible.
    void SetUp(const TownButtonInfoData& buttonInfoData, const std::string& iconFolder);
    /// 0 is full colour, 1 grey.
    void SetGreyscaleFactor(float greyscale);
    bool Visible() const { return visible; }

    struct NPCVisibility {
        bool visible = false;
        bool isQuestProgressor = false;
    };
    /// Whether an open quest shows the NPC, and whether some quest waits for the player to talk to it.
    static NPCVisibility CalculateVisibility(const NPCContentData* npcContentData);

protected:
    void Awake() override;

private:
    void SetUpNPC(const std::string& npcID, const std::string& iconFolder);
    engine::Task<> ShowHeadshot(std::string bundleName, std::string assetName,
                                std::shared_ptr<engine::Sprite> fallback);
    void Show(std::shared_ptr<engine::Sprite> sprite);

    engine::Widget<engine::SpriteRenderer> icon{this, "."};
    engine::Widget<engine::Node> questNoteOverlay{this, "QuestNote", engine::OPTIONAL};
    bool visible = false;
    float greyscale = 0;
    std::uint64_t headshotLoads = 0;
};

/// A clickable place in a town: it follows its record's navigation link.
class TownButton final : public engine::Component, public engine::IPointerClickHandler {
public:
    TownButton();
    void Describe(engine::Fields& fields) override;

    void SetUp(const TownButtonInfoData& buttonInfoData);
    /// Sets up again with the current record, so that quest-bound places follow the quests.
    void Reset();
    /// A disabled button is grey and takes no clicks.
    void Enable(bool enable);
    const std::optional<TownButtonInfoData>& Data() const { return buttonInfoData; }
    TownIcon* Icon() const { return townIcon.Get(); }

    void OnPointerClick(engine::PointerEventData& event) override;

    engine::Event<TownButton&> OnClick;

private:
    engine::Widget<TownIcon> townIcon{this, "Icon"};
    engine::Widget<engine::Text> displayName{this, "Name"};
    /// The folder of the town's icon sprites, each named as a record's icon.
    std::string icons = "UI/Icons";
    std::optional<TownButtonInfoData> buttonInfoData;
};

/// The sprite named in a folder of the package, or none for a name that is not a plain file name.
std::shared_ptr<engine::Sprite> FindIconSprite(const std::string& folder, const std::string& name);

}  // namespace corvel
