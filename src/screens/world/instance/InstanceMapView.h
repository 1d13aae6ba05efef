#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel {

struct ViewBox;

/// The pannable view of the instance map: its picture, loaded from the map archives, and the camera
/// kept over the instance's bounds.
class InstanceMapView final : public engine::Component {
public:
    static constexpr std::string_view BACKGROUND_NAME = "Background";

    /// Drops the old picture, bounds the camera and loads the instance's picture; the view is hidden
    /// while it loads.
    void Setup(const std::string& backgroundAssetID, const ViewBox& viewBounds);
    void CenterOn(glm::vec2 position);

    const std::string& BackgroundAssetID() const { return backgroundAssetID; }
    engine::Node* Background() const { return background.Get(); }
    bool LoadingBackground() const { return loadingBackground; }

protected:
    /// A screen of another shape narrows or widens the zoom so that the map's sides stay out of view.
    void LateUpdate() override;

private:
    static glm::ivec2 ScreenSize();
    void FitZoomRange();
    float MapScale() const;
    glm::vec3 ToWorld(glm::vec2 mapPoint) const;
    BoundedCanvasViewer* Viewer();
    engine::Task<> LoadBackground(std::string assetID, std::uint64_t load);

    engine::Ref<engine::Node> background;
    std::string backgroundAssetID;
    engine::Ref<BoundedCanvasViewer> viewer;
    /// Counts the loads; only the latest may place its picture.
    std::uint64_t backgroundLoads = 0;
    bool loadingBackground = false;
    /// The viewer's range as the scene set it, before the map narrowed it to its width.
    glm::vec2 configuredZoomRange{0};
    bool zoomRangeSet = false;
    glm::ivec2 fittedScreen{0};
    float fittedScale = 1;
    /// The instance's bounds in map units, around the view's origin.
    WorldBox mapBounds;
    /// The map point that the view was last centred on.
    std::optional<glm::vec2> centred;
};

}  // namespace corvel
