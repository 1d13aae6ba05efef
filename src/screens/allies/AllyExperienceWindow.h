#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AllyExperienceContentData;
class AllyItem;
class Item;
class StandardCorvelButtonSpawnerBehaviour;

/// Feeds experience items to one held ally: its level and its bar towards the next, and one tile per kind
/// of experience item, in the order of the experience each gives, with what it gives, how many are held and
/// a button that uses one.
class AllyExperienceWindowUIAsset final : public WindowUIAsset<AllyExperienceWindowUIAsset> {
public:
    static constexpr const char* SCENE = "AllyExperienceWindow";

    explicit AllyExperienceWindowUIAsset(std::shared_ptr<corvel::AllyItem> allyItem)
        : allyItem(std::move(allyItem)) {}
    static std::shared_ptr<AllyExperienceWindowUIAsset> CreateAndShowInScene(
        std::shared_ptr<corvel::AllyItem> allyItem) {
        return Show(std::move(allyItem));
    }

    /// The inventory's own item: it shows the ally as each update leaves it.
    const std::shared_ptr<corvel::AllyItem>& AllyItem() const { return allyItem; }

private:
    std::shared_ptr<corvel::AllyItem> allyItem;
};

/// One kind of experience item: its icon, the experience it gives, the number held, and Use while any are.
class AllyExperienceTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<const corvel::AllyExperienceContentData> record);
    void UpdatedOwnedCount(const std::shared_ptr<Item>& item);
    void OnItemUpdated(const std::shared_ptr<Item>& item);
    bool CanUseItem() const;

    const std::shared_ptr<const corvel::AllyExperienceContentData>& AllyExperienceContentData() const {
        return record;
    }

    engine::Event<AllyExperienceTile&> OnClick;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Widget<engine::Image> icon{this, "IconBacking/Icon"};
    engine::Widget<engine::Text> expText{this, "Experience"};
    std::string expTextFormat;
    engine::Widget<engine::Text> ownedText{this, "Owned"};
    std::string ownedTextFormat;
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> useButton{this, "Use"};
    std::shared_ptr<const corvel::AllyExperienceContentData> record;
};

class AllyExperienceWindow final : public UIAssetRoot<AllyExperienceWindowUIAsset> {
public:
    void UpdateExperienceInfo();
    void OnUseExperience(AllyExperienceTile& tile);

protected:
    void OnSetup() override;

private:
    /// The tiles, copies of their template, under the scroll view's content.
    engine::Widget<engine::RowList> scrollRect{this, "Rows"};
    engine::Widget<engine::Text> levelText{this, "Level/Value"};
    engine::Widget<engine::Image> expBar{this, "Level/Fill"};
};

}  // namespace corvel
