#pragma once

#include <memory>

#include "data/world/MapRecords.h"
#include "screens/world/maps/ScrollMapController.h"
#include "screens/world/maps/ScrollMapNode.h"

namespace corvel {

/// A province or raid entrance on the world map.
class WorldNode final : public ScrollMapNode<WorldNodeData> {
public:
    void Setup(std::shared_ptr<engine::Sprite> sprite, bool isGreyscale);
    void OnClick() override;
};

/// Dresses world nodes: provinces grey until they open, raids always in colour.
class WorldNodeFactory final : public IScrollMapNodeFactory<WorldNodeData> {
public:
    struct NodeVisualData {
        std::shared_ptr<engine::Sprite> sprite;
        bool isGreyscale = false;
    };

    void Describe(engine::Fields& fields);
    NodeVisualData VisualsOf(const WorldNodeData& data) const;
    void CreateNode(const WorldNodeData& data, engine::Node& parent) override;

private:
    engine::Ref<WorldNode> nodeTemplate;
    engine::Ref<engine::Sprite> defaultSprite;
    engine::Ref<engine::Sprite> provinceSprite;
    engine::Ref<engine::Sprite> raidSprite;
};

/// The map of the whole world, the top of the map levels. It opens on the highest province the player
/// has reached and rebuilds whenever the unlocked places change.
class World final : public ScrollMapController {
public:
    static constexpr std::int64_t MAP_SCALE = 3;

    World();
    void Describe(engine::Fields& fields) override;

    ScrollMapData* GetScrollMapData() override { return data.get(); }
    const AssetBundleDefinition::PrefixedBundleName& GetPrefixedBundleName() const override;
    glm::vec2 ZoomRange() const override { return {4, 15}; }

    /// Replaces the record and, when there is one, rebuilds.
    void SetData(std::shared_ptr<WorldContentData> newData);
    /// A copy of the record whose nodes are those on the map, where they now stand.
    std::shared_ptr<WorldContentData> GetData() const;

protected:
    void Awake() override;
    std::string_view MapName() const override { return "World"; }
    bool Setup() override;
    void SetupNodes() override;

private:
    std::shared_ptr<WorldContentData> data;
    WorldNodeFactory nodeFactory;
};

}  // namespace corvel
