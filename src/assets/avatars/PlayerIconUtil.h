#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Image;
class Sprite;
class Texture;
}  // namespace corvel::engine

namespace corvel {

class AvatarDisplay;

/// Photographs player portraits on demand: a still paper doll of the look is dressed far from everything
/// else, its head rendered by an orthographic camera into a 256 x 256 picture, and the picture shown in a
/// UI image. The ten most recently used headshots are kept and reused for the same look and equipment,
/// each packed as a PNG file in memory, so that the renderer's copy is the only one of its pixels.
class PlayerIconUtil {
public:
    static constexpr int HISTORY_SIZE = 10;
    static constexpr int WIDTH = 256;
    static constexpr int HEIGHT = 256;
    static constexpr std::string_view HEADSHOT_TAG = "HeadshotImage";
    static constexpr glm::vec3 CAMERA_OFFSET{-0.1f, 1.88f, -2};
    static constexpr float ORTHAGRAPHIC_SIZE = 0.29f;

    /// One rendered headshot and the look it shows.
    class HistoricHeadshot {
    public:
        HistoricHeadshot(AppearanceData appearance, EquippableSlots equippable)
            : appearance(appearance), equippable(std::move(equippable)) {}

        bool Matches(const AppearanceData& otherAppearance, const EquippableSlots& otherEquippable) const {
            return appearance == otherAppearance && equippable == otherEquippable;
        }
        /// Shows the picture in the image, which holds it for as long as it shows it, so that dropping this
        /// headshot never blanks it. The picture never changes, so every image shows the one picture.
        void UpdateImage(engine::Image& target) const;
        void Destroy();

        AppearanceData appearance;
        /// A copy: the caller's slots may change afterwards.
        EquippableSlots equippable;
        std::shared_ptr<engine::Texture> Texture;
        std::shared_ptr<engine::Sprite> Sprite;
    };

    /// Renders the figure of a temporary object once it is dressed, then destroys the object. It gives up,
    /// leaving no headshot, when the figure cannot be dressed.
    class DelayedRendererAndDestroy final : public engine::Component {
    public:
        void Render(engine::Image* destImage, AppearanceData appearance, EquippableSlots equippable);

    private:
        engine::Routine RenderChain(engine::Ref<engine::Image> destImage,
                                    std::shared_ptr<HistoricHeadshot> headshot);
        engine::Routine DelayedRender(engine::Ref<engine::Image> destImage,
                                      std::shared_ptr<HistoricHeadshot> headshot);
        void MakeHistory(std::shared_ptr<HistoricHeadshot> headshot);

        engine::Ref<AvatarDisplay> display;
        engine::Task<> showing;
        bool rendered = false;
    };

    /// Shows the look's headshot in the image: at once from the history, else a few frames later.
    /// Nothing without an appearance.
    static void TryRequestAndDrawPortrait(std::optional<AppearanceData> appearance,
                                          EquippableSlots equippable, engine::Image* destImage);
    /// Drops a picture that was made here from the image and untags it.
    static void TryCleanup(engine::Image* image);
    /// Renders what stands at the position into the headshot and shows it in the image when it still exists.
    static void RenderHeadshot(engine::Image* destImage, glm::vec3 targetPosition,
                               HistoricHeadshot& headshot);

    /// Most recently used first.
    static const std::vector<std::shared_ptr<HistoricHeadshot>>& History();
    static int PositionCounter();
};

}  // namespace corvel
