#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/world/MapRecords.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "screens/world/maps/MapPictureFit.h"
#include "screens/world/scenes/MapScenes.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class SpriteRenderer;
}

namespace corvel {

class Quest;
class TownButton;

/// The town screen: the town's picture with a button at each of its places. Buttons come at once; the
/// picture follows, and then the scene's creation strategy runs.
class Town final : public UIAssetRoot<TownScene> {
public:
    static constexpr std::string_view BACKGROUND_NAME = "Background";

    Town();
    void Describe(engine::Fields& fields) override;

    void SetData(std::shared_ptr<TownContentData> newData);
    const std::shared_ptr<TownContentData>& GetData() const { return data; }
    /// Destroys everything under the town and builds the background and the buttons again.
    void Reset();
    const std::vector<engine::Ref<TownButton>>& TownButtons() const { return townButtons; }
    /// Whether the town's picture is still loading (the town is hidden meanwhile).
    bool LoadingBackground() const { return loadingBackground; }

protected:
    void OnSetup() override;
    void LateUpdate() override;

private:
    engine::Task<> SetupBackground(std::uint64_t load);
    void SetupButtons();
    void UpdateTownButtons(const std::shared_ptr<Quest>& quest, bool ignored);
    void RunCreateStrategy();

    std::shared_ptr<TownContentData> data;
    engine::Ref<TownButton> buttonTemplate;
    engine::Ref<engine::SpriteRenderer> backgroundTemplate;
    std::vector<engine::Ref<TownButton>> townButtons;
    std::uint64_t backgroundLoads = 0;
    bool loadingBackground = false;
    MapPictureFit pictureFit;
};

}  // namespace corvel
