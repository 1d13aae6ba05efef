#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "assets/archives/AssetBundleDefinition.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "screens/world/maps/MapPictureFit.h"

namespace corvel::engine {
class CameraComponent;
class SpriteRenderer;
}  // namespace corvel::engine

namespace corvel {

struct ScrollMapData;
class BoundedCanvasViewer;

/// A map the player pans and zooms over: one large background picture fitted to the screen, and
/// clickable nodes at the positions of the map's record. The world, province and territory maps supply
/// their record, the archive family of their pictures, their zoom range, and how they fetch their data
/// and build their nodes. The map owns every child of its node and rebuilds them all at each Reset.
class ScrollMapController : public engine::Component {
public:
    static constexpr std::string_view BACKGROUND_NAME = "Background";

    void Describe(engine::Fields& fields) override;

    virtual ScrollMapData* GetScrollMapData() = 0;
    virtual const AssetBundleDefinition::PrefixedBundleName& GetPrefixedBundleName() const = 0;
    /// Minimum and maximum orthographic size; (0, 0) keeps the viewer's own range.
    virtual glm::vec2 ZoomRange() const = 0;

    /// Rebuilds the whole map from the current record.
    void Reset();
    /// Scales a background renderer to fill the screen's width (its height on a portrait screen),
    /// times MapScale.
    void UpdateSize(engine::SpriteRenderer& renderer) const;

    std::int64_t MapScale() const { return mapScale; }
    void SetMapScale(std::int64_t value) { mapScale = value; }
    glm::vec2 MapStartPosition() const { return mapStartPosition; }
    void SetMapStartPosition(glm::vec2 value) { mapStartPosition = value; }

    /// Whether the latest background load is still under way (the map is hidden meanwhile).
    bool LoadingBackground() const { return loadingBackground; }

    /// Whether a content asset id may name an archive: no separator and no "..".
    static bool IsSafeAssetID(std::string_view assetID);
    /// The width and height that the camera shows, in world units.
    static glm::vec2 ScreenSizeInUnits(const engine::CameraComponent& camera);

protected:
    /// Runs Setup and reports a map that has nothing to show.
    void Awake() override;
    /// The map's name in messages: World, Province or Territory.
    virtual std::string_view MapName() const = 0;
    /// Starts loading the map's data; false when there is none.
    virtual bool Setup() = 0;
    virtual void SetupNodes() = 0;
    void LateUpdate() override;

    /// The parent of the nodes and the background: the map's own node.
    engine::Node& MapRoot() const { return Owner(); }

private:
    engine::Task<> SetupMapAsync();
    engine::Task<> PlaceBackground(std::uint64_t load);

    engine::Ref<engine::SpriteRenderer> backgroundTemplate;
    std::int64_t mapScale = 1;
    glm::vec2 mapStartPosition{0, 0};
    /// Counts the background loads; only the latest may place its picture.
    std::uint64_t backgroundLoads = 0;
    bool loadingBackground = false;
    MapPictureFit pictureFit;
};

}  // namespace corvel
