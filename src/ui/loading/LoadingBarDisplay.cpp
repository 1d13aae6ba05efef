/*
 * Turns the progress of a download group into a bar fill and a label on each update. Show makes
 * the group that downloads are added to, Update reads it through AddNoise and hands the result to
 * ShowFill, and Clear drops it. Without a group Update changes nothing, so Show has to come first.
 */
#include "ui/loading/LoadingBarDisplay.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "ui/loading/ProgressGroupLoader.h"

namespace corvel {

void LoadingBarDisplay::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("progressNoise", progressNoise);
    fields.Optional("progressBar", progressBar);
    fields.Optional("labelText", labelText);
}

void LoadingBarDisplay::ShowFill() {
    if (auto* image = progressBar.Get()) image->SetFillAmount(fill);
    // Download descriptions name archives from the content server: shown as written.
    if (auto* text = labelText.Get(); text && text->GetText() != label) {
        text->SetRichTextEnabled(false);
        text->SetText(label);
    }
}

void LoadingBarDisplay::Show() {
    if (!progressiveLoader) progressiveLoader = std::make_shared<ProgressGroupLoader>();
    Owner().SetActive(true);
}

void LoadingBarDisplay::Clear() {
    Owner().SetActive(false);
    progressiveLoader.reset();
    lastProgressValue = 0;
    fill = 0;
    isMarkedComplete = false;
}

float LoadingBarDisplay::AddNoise(float progress) const {
    const std::size_t count = progressiveLoader ? progressiveLoader->Count() : 0;
    if (count == 0) return 0;
    const float n = static_cast<float>(count);
    // Four downloads at a mean of 0.8 give a base of 0.6, which the default noise of 0.15 pulls to
    // between 0.45 and 0.6.
    const float base = (n - 1) * progress / n;
    const float noise = engine::Application::Current().Rng().Range(0.0f, progressNoise);
    return base > 0.5f ? base - noise : base + noise;
}

void LoadingBarDisplay::Update() {
    if (!progressiveLoader) return;
    if (isMarkedComplete) {
        fill = 1;
        label = "Finished!";
        ShowFill();
        return;
    }
    // The noise is drawn anew each time and a download added late can lower the mean; the maximum
    // keeps the fill from going back.
    lastProgressValue = std::max(lastProgressValue, AddNoise(progressiveLoader->Progress()));
    fill = lastProgressValue;
    label = progressiveLoader->Description();
    ShowFill();
}

}  // namespace corvel
