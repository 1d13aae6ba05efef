#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/toasts/ToastData.h"

namespace corvel {

/// The panel of one toast: it slides in from the right edge of its parent, shows its lines and an
/// item's icon, and slides back out.
class ToastSlideOut final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// The panel's width, by which it slides in.
    float Width() const;
    void Setup(const AbstractToastData& toastData);

    engine::Text* TitleLabel() const { return titleText.Get(); }
    engine::Text* FlavorLabel() const { return flavorText.Get(); }
    engine::Node* ItemHolder() const { return itemHolder.Get(); }

private:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> flavorText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Node> itemHolder;
    engine::Ref<engine::RectTransform> textHolder;
};

/// Shows queued toasts one at a time, in the order they were queued: each slides in, stays, slides out,
/// and the next starts a moment later. While a tutorial's hand is on show no toast is: the next waits for
/// the hand to go, and one on show when it comes slides away to be shown again afterwards. The first
/// controller that wakes is the one; later ones destroy their objects.
class ToastController final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    static ToastController* Instance();

    void ShowToast(std::shared_ptr<const AbstractToastData> toastData);
    void ShowToast(const std::vector<std::shared_ptr<const AbstractToastData>>& toastDatas);

    const std::shared_ptr<const AbstractToastData>& Current() const { return current; }
    std::size_t Queued() const { return queue.size(); }
    /// The panel on show, or null.
    ToastSlideOut* CurrentPanel() const { return panel.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Phase { In, Wait, Out, Pause };

    /// Queues a toast for a trouble with the settings file that the player has not been told of.
    void TellSettingsTrouble();
    void StartNext();
    static void PlaceToast(engine::Node& toast, glm::vec3 place);
    /// How far below its lane the toast must stand, slid in, to leave every window's close button that it
    /// would cover uncovered: a toast never hides a window's way out.
    static float DropClearOfCloseButtons(engine::Node& toast, float slidIn);
    void Step(float deltaTime);
    void BeginPhase(Phase next);

    engine::Ref<engine::RectTransform> spawnLocation;
    engine::Ref<ToastSlideOut> toastTemplate;
    float slideDuration = 0.75f;
    float waitDuration = 3;
    float nextDuration = 0.2f;
    std::deque<std::shared_ptr<const AbstractToastData>> queue;
    std::shared_ptr<const AbstractToastData> current;
    engine::Ref<ToastSlideOut> panel;
    Phase phase = Phase::In;
    float elapsed = 0;
    glm::vec3 from{0};
    glm::vec3 to{0};
};

}  // namespace corvel
