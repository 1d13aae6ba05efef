#pragma once

#include <functional>
#include <memory>

#include "data/battle/FighterRecords.h"
#include "data/items/FighterTraits.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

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

private:
    void Pressed();
    void ShowPowerLevel(std::int64_t powerLevel);

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> allyPortrait;
    engine::Ref<engine::Image> raceImage, classImage, roleImage, sourceImage;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> powerLevelText;
    std::shared_ptr<AllyItem> allyItem;
    std::shared_ptr<engine::Material> materialCopy;
    bool greyscale = false;
    /// The press handler, until Disable.
    engine::Lifetime pressing;
};

/// The tile of an ally the player holds, in the roster: its icon, whose press reports the ally.
class AllyTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// The ally that the state's item names; a state that names no ally is an error.
    void PopulateFromStateData(const AllyStateData& state);
    void OnClick();

    const std::shared_ptr<const AllyContentData>& AllyContent() const { return allyContentData; }
    AllyIcon* Icon() const { return allyIcon.Get(); }

    std::function<void(const std::shared_ptr<const AllyContentData>&)> OnClickTile;

private:
    engine::Ref<AllyIcon> allyIcon;
    std::shared_ptr<const AllyContentData> allyContentData;
};

/// The tile of an ally still to summon: its greyed icon and shard icon, and the shards gathered against the
/// shards needed with a filling bar, or, once they are all there, a summon button.
class UnknownAllyTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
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
    engine::Ref<AllyIcon> allyIcon;
    engine::Ref<engine::Node> progressSection;
    engine::Ref<engine::Text> progressTxt;
    engine::Ref<engine::Image> filled;
    engine::Ref<engine::Image> shardIcon;
    engine::Ref<engine::Node> summonSection;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> summonButton;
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
    engine::Ref<engine::RawImage> portraitImage;
    bool isFullLength = false;
};

/// The shard item of an ally, as the icons know it: its item id and asset id are the ally's.
std::shared_ptr<ItemContentData> ShardContentOf(const AllyContentData& ally);

}  // namespace corvel
