#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/battle/FighterRecords.h"
#include "data/items/FighterTraits.h"
#include "data/items/ItemContentRecords.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class Node;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class IItemDisplay;
class VerticalItemsList;
class WindowFrameSpawner;

/// A formation seen as a reward: its name, its description and what each of its places accepts.
class FormationItemInfoWindowAsset final : public WindowUIAsset<FormationItemInfoWindowAsset> {
public:
    static constexpr const char* SCENE = "FormationItemInfo";

    explicit FormationItemInfoWindowAsset(std::shared_ptr<const FormationContentData> item)
        : FormationItem(std::move(item)) {}
    static std::shared_ptr<FormationItemInfoWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const FormationContentData> item) {
        return Show(std::move(item));
    }

    const std::shared_ptr<const FormationContentData> FormationItem;
};

/// What one place of a formation accepts: the portrait of the ally it requires, or an icon each for the
/// race, class, role and source it takes, the "any-" icon where it takes every value.
class FormationRestrictionTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Setup(const FormationRestriction& restriction);
    void SetupRestrictions(const FormationRestriction& restriction);
    void SetRace(FighterRace fighterRace);
    void SetClass(FighterClass fighterClass);
    void SetRole(FighterRole fighterRole);
    void SetSource(FighterSource fighterSource);

    /// The sprite names the four images show, in the order race, class, role, source.
    static std::string SpriteNameOf(FighterRace value);
    static std::string SpriteNameOf(FighterClass value);
    static std::string SpriteNameOf(FighterRole value);
    static std::string SpriteNameOf(FighterSource value);

private:
    engine::Widget<engine::Node> allyIconHolder{this, "Ally"};
    engine::Widget<engine::Image> allyPortrait{this, "Ally/Portrait"};
    engine::Widget<engine::Node> restrictionsHolder{this, "Traits"};
    engine::Widget<engine::Image> raceImage{this, "Traits/Race"};
    engine::Widget<engine::Image> classImage{this, "Traits/Class"};
    engine::Widget<engine::Image> roleImage{this, "Traits/Role"};
    engine::Widget<engine::Image> sourceImage{this, "Traits/Source"};
};

class FormationItemInfoWindow final : public UIAssetRoot<FormationItemInfoWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<WindowFrameSpawner> formationName{this, "Frame"};
    engine::Widget<engine::Text> formationDescription{this, "Description"};
    engine::Widget<engine::RowList> restrictionTileParent{this, "Places"};
};

/// The items that a set of rewards can give, under the set's name.
class ItemSetInfoWindowAsset final : public WindowUIAsset<ItemSetInfoWindowAsset> {
public:
    static constexpr const char* SCENE = "ItemSetInfo";

    ItemSetInfoWindowAsset(std::vector<std::shared_ptr<const IItemDisplay>> items, std::string title)
        : ItemDisplays(std::move(items)), Title(std::move(title)) {}
    static std::shared_ptr<ItemSetInfoWindowAsset> CreateAndShowInScene(
        std::vector<std::shared_ptr<const IItemDisplay>> items, std::string title) {
        return Show(std::move(items), std::move(title));
    }
    void OnClickClose() { Close(); }

    const std::vector<std::shared_ptr<const IItemDisplay>> ItemDisplays;
    const std::string Title;
};

class ItemSetInfoWindow final : public UIAssetRoot<ItemSetInfoWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<WindowFrameSpawner> setTitle{this, "Frame"};
    engine::Widget<VerticalItemsList> verticalItemsList{this, "Items"};
};

}  // namespace corvel
