#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel {

class ProgressGroupLoader;

/// The loading screen's bar: the mean progress of the downloads announced while it is up, with a little
/// noise so that it never looks stuck, never going back and full only once marked complete.
class LoadingBarDisplay final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Makes an empty progress group when there is none, then shows the bar.
    void Show();
    /// Hides the bar and forgets its group and what it showed.
    void Clear();
    void MarkComplete() { isMarkedComplete = true; }

    const std::shared_ptr<ProgressGroupLoader>& ProgressiveLoader() const { return progressiveLoader; }
    float Fill() const { return fill; }
    const std::string& Label() const { return label; }
    float ProgressNoise() const { return progressNoise; }

    /// The group's progress scaled by (n - 1) / n, so that one download alone shows only the noise; the
    /// noise pulls values above the middle down and pushes the others up. An empty group shows 0.
    float AddNoise(float progress) const;

protected:
    void Update() override;

private:
    void ShowFill();

    std::shared_ptr<ProgressGroupLoader> progressiveLoader;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> labelText;
    std::string label;
    float fill = 0;
    float progressNoise = 0.15f;
    float lastProgressValue = 0;
    bool isMarkedComplete = false;
};

}  // namespace corvel
