#pragma once

#include <memory>

#include "data/world/MapRecords.h"
#include "screens/world/maps/ScrollMapController.h"
#include "screens/world/maps/ScrollMapNode.h"

namespace corvel {

/// A solo instance, group instance or town on a territory's map.
class TerritoryNode final : public ScrollMapNode<TerritoryNodeData> {
public:
    void Setup(std::shared_ptr<engine::Sprite> sprite);
    void OnClick() override;
};

class TerritoryNodeFactory final : public IScrollMapNodeFactory<TerritoryNodeData> {
public:
    void Describe(engine::Fields& fields);
    std::shared_ptr<engine::Sprite> SpriteOf(const TerritoryNodeData& data) const;
    void CreateNode(const TerritoryNodeData& data, engine::Node& parent) override;

private:
    engine::Ref<TerritoryNode> nodeTemplate;
    engine::Ref<engine::Sprite> defaultSprite;
    engine::Ref<engine::Sprite> townSprite;
    engine::Ref<engine::Sprite> instanceSprite;
    engine::Ref<engine::Sprite> groupInstanceSprite;
};

/// The map of one territory, the last level before a town or an instance. Its nodes open only when the
/// whole territory is open in its province.
class Territory final : public ScrollMapController {
public:
    Territory();
    void Describe(engine::Fields& fields) override;

    ScrollMapData* GetScrollMapData() override { return data.get(); }
    const AssetBundleDefinition::PrefixedBundleName& GetPrefixedBundleName() const override;
    glm::vec2 ZoomRange() const override { return {3, 5}; }

    void SetData(std::shared_ptr<TerritoryContentData> newData);
    std::shared_ptr<TerritoryContentData> GetData() const;

protected:
    std::string_view MapName() const override { return "Territory"; }
    bool Setup() override;
    void SetupNodes() override;

private:
    std::shared_ptr<TerritoryContentData> data;
    TerritoryNodeFactory nodeFactory;
};

}  // namespace corvel
