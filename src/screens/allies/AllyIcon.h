#pragma once

#include <functional>
#include <memory>

#include "data/battle/FighterRecords.h"
#include "data/items/FighterTraits.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Button;
class Image;
class Material;
class Node;
class RawImage;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AllyContentData;
class AllyItem;
class AllyStateData;
class Item;
class ItemContentData;
class StandardCorvelButtonSpawnerBehaviour;

/// An ally's headshot with its name, its power level and the icons of its race, class, role and source. It
/// can be greyed and raises OnClick when pressed; a held ally's power level follows the inventory.
class AllyIcon : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Setup(const std::shared_ptr<const AllyContentData>& ally);
    void SetClass(FighterClass fighterClass);
    void SetRace(FighterRace race);
    void SetRole(FighterRole role);
    void SetSource(FighterSource source);
    /// The portrait, name and power level; none shows no portrait, no name and "PL: 0".
    virtual void SetAllyAsset(const std::shared_ptr<const AllyContentData>& ally);
    /// Greys this icon's portrait alone: the first call gives it a material of its own.
    void GreyscalePortait(bool grey);
    /// Greys the portrait for good and stops answering presses.
    void Disable();
    void HandleInventoryUpdate(const std::shared_ptr<Item>& item);

    bool Greyscale() const { return greyscale; }
    const std::shared_ptr<AllyItem>& HeldAlly() const { return allyItem; }

    engine::Event<> OnClick;

protected:
    void Awake() override;
    void OnDestroy() override;

    engine::Widget<engine::Text> nameText{this, "Name"};
    engine::Widget<engine::Text> powerLevelText{this, "PowerLevel"};

private:
    void Pressed();
    void ShowPowerLevel(std::int64_t powerLevel);

    engine::Widget<engine::Button> button{this, "."};
    engine::Widget<engine::Image> allyPortrait{this, "Well/Portrait"};
    engine::Widget<engine::Image> raceImage{this, "Traits/Race"};
    engine::Widget<engine::Image> classImage{this, "Traits/Class"};
    engine::Widget<engine::Image> roleImage{this, "Traits/Role"};
    engine::Widget<engine::Image> sourceImage{this, "Traits/Source"};
    std::shared_ptr<AllyItem> allyItem;
    std::shared_ptr<engine::Material> materialCopy;
    bool greyscale = false;
    /// The press handler, until Disable.
    engine::Lifetime pressing;
};

/// The tile of an ally the player holds, in the roster: its icon, whose press reports the ally.
class AllyTile final : public engine::Component {
public:
    bool NeedsRect() const override { return true; }

    /// The ally that the state's item names; a state that names no ally is an error.
    void PopulateFromStateData(const AllyStateData& state);
    void OnClick();

    const std::shared_ptr<const AllyContentData>& AllyContent() const { return allyContentData; }
    AllyIcon* Icon() const { return allyIcon.Get(); }

    std::function<void(const std::shared_ptr<const AllyContentData>&)> OnClickTile;

private:
    engine::Widget<AllyIcon> allyIcon{this, "Icon"};
    std::shared_ptr<const AllyContentData> allyContentData;
};

/// The tile of an ally still to summon: its greyed icon and shard icon, and the shards gathered against the
/// shards needed with a filling bar, or, once they are all there, a summon button.
class UnknownAllyTile final : public engine::Component {
public:
    bool NeedsRect() const override { return true; }

    void PopulateFromContentData(const std::shared_ptr<const AllyContentData>& ally);
    void SetShardProgress(std::int64_t current, std::int64_t needed);
    void OnClickIcon();
    void OnClickSummon();

    const std::shared_ptr<const AllyContentData>& AllyContent() const { return allyContent; }
    AllyIcon* Icon() const { return allyIcon.Get(); }

    std::function<void(const std::shared_ptr<const AllyContentData>&)> OnClickTile;
    std::function<void(const std::shared_ptr<const AllyContentData>&)> OnSummon;

protected:
    void OnDestroy() override;

private:
    engine::Widget<AllyIcon> allyIcon{this, "Icon"};
    engine::Widget<engine::Node> progressSection{this, "Progress"};
    engine::Widget<engine::Text> progressTxt{this, "Progress/Count"};
    engine::Widget<engine::Image> filled{this, "Progress/Fill"};
    engine::Widget<engine::Image> shardIcon{this, "ShardIcon"};
    engine::Widget<engine::Node> summonSection{this, "Summon"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> summonButton{this, "Summon/Button"};
    std::shared_ptr<const AllyContentData> allyContent;
    engine::Lifetime summoning;
};

/// An ally's large art, its headshot's picture or its full-length one, in a raw image.
class AllyPortrait final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void SetAlly(std::shared_ptr<const AllyContentData> ally);
    /// Shows allyContent; the image stays off without one, and shows as soon as the art is asked for.
    void SetupAllyAsset();

    std::shared_ptr<const AllyContentData> allyContent;

private:
    engine::Widget<engine::RawImage> portraitImage{this, "."};
    bool isFullLength = false;
};

/// The shard item of an ally, as the icons know it: its item id and asset id are the ally's.
std::shared_ptr<ItemContentData> ShardContentOf(const AllyContentData& ally);

}  // namespace corvel
