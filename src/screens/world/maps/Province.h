#pragma once

#include <memory>

#include "data/world/MapRecords.h"
#include "screens/world/maps/ScrollMapController.h"
#include "screens/world/maps/ScrollMapNode.h"

namespace corvel {

/// A territory or raid entrance on a province's map.
class ProvinceNode final : public ScrollMapNode<ProvinceNodeData> {
public:
    void Setup(std::shared_ptr<engine::Sprite> sprite);
    void OnClick() override;
};

/// Dresses province nodes: open and locked territories differ by sprite; raids show only while they run.
class ProvinceNodeFactory final : public IScrollMapNodeFactory<ProvinceNodeData> {
public:
    void Describe(engine::Fields& fields);
    std::shared_ptr<engine::Sprite> SpriteOf(const ProvinceNodeData& data) const;
    void CreateNode(const ProvinceNodeData& data, engine::Node& parent) override;

private:
    engine::Ref<ProvinceNode> nodeTemplate;
    engine::Ref<engine::Sprite> defaultSprite;
    engine::Ref<engine::Sprite> territorySprite;
    engine::Ref<engine::Sprite> lockedTerritorySprite;
    engine::Ref<engine::Sprite> raidSprite;
};

/// The map of one province: its territories and the raids that are on now. It rebuilds whenever a
/// province state is stored, as a territory unlock does.
class Province final : public ScrollMapController {
public:
    Province();
    void Describe(engine::Fields& fields) override;

    ScrollMapData* GetScrollMapData() override { return data.get(); }
    const AssetBundleDefinition::PrefixedBundleName& GetPrefixedBundleName() const override;
    glm::vec2 ZoomRange() const override { return {3, 5}; }

    void SetData(std::shared_ptr<ProvinceContentData> newData);
    std::shared_ptr<ProvinceContentData> GetData() const;

protected:
    std::string_view MapName() const override { return "Province"; }
    bool Setup() override;
    void SetupNodes() override;

private:
    std::shared_ptr<ProvinceContentData> data;
    ProvinceNodeFactory nodeFactory;
};

}  // namespace corvel
