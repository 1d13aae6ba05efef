#include "ui/loading/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "ui/loading/LoadingBarDisplay.h"
#include "ui/loading/ProgressGroupLoader.h"

namespace corvel {

using engine::Application;

namespace {
struct LoadingScreenState {
    engine::Ref<LoadingScreen> instance;
};

constexpr float BACKGROUND_RATE = 4;
constexpr float SPINNER_IN_RATE = 0.5f;
constexpr float SPINNER_OUT_RATE = 4;
// A long frame must not jump the cover: the background never moves by more than a tenth of a second's worth.
constexpr float LONGEST_BACKGROUND_STEP = 0.1f;
}  // namespace

DownloadAnnouncements& DownloadAnnouncements::Current() {
    return Application::Current().Service<DownloadAnnouncements>();
}

void LoadingScreen::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("vignetteImage", vignetteImage);
    fields.Optional("backdrop", backdrop);
    fields.Optional("vignetteGroup", vignetteGroup);
    fields.Optional("fillGroup", fillGroup);
    fields.Optional("spinnerCoverGroup", spinnerCoverGroup);
    fields.Optional("spinner", spinner);
    fields.Optional("loadingBarDisplay", loadingBarDisplay);
    fields.Optional("speed", speed);
}

bool LoadingScreen::InstanceExists() {
    if (!Application::HasCurrent()) return false;
    auto* state = Application::Current().FindService<LoadingScreenState>();
    return state && state->instance;
}

LoadingScreen& LoadingScreen::Instance() {
    auto& app = Application::Current();
    auto& state = app.Service<LoadingScreenState>();
    if (auto* cached = state.instance.Get()) return *cached;
    if (auto* found = app.FindObjectOfType<LoadingScreen>(engine::Search::IncludeInactive)) {
        state.instance = engine::Ref<LoadingScreen>(found);
        return *found;
    }
    std::shared_ptr<engine::Node> made;
    if (auto original = app.Resources().Template(TEMPLATE_PATH)) {
        original->SetActive(false);
        made = engine::Instantiate(*original, nullptr);
    } else {
        engine::Node& bare = app.CreateNode("LoadingScreen");
        bare.SetActive(false);
        bare.AddComponent<engine::RectTransform>();
        bare.AddComponent<LoadingScreen>();
        made = std::static_pointer_cast<engine::Node>(bare.shared_from_this());
    }
    made->SetActive(false);
    app.KeepAcrossLoads(*made->Root());
    auto* screen = made->GetComponentInChildren<LoadingScreen>(engine::Search::IncludeInactive);
    if (!screen) throw std::runtime_error("the loading screen template has no LoadingScreen");
    state.instance = engine::Ref<LoadingScreen>(screen);
    return *screen;
}

void LoadingScreen::Awake() {
    // A copy of its own, so that the gamma changes no other picture drawn with the shared material.
    if (auto* image = vignetteImage.Get()) {
        auto* shared = image->GetMaterial();
        vignetteMaterial = shared ? shared->Copy() : engine::Material::Create();
        image->SetMaterial(vignetteMaterial);
    }
    if (Owner().Parent() == nullptr) Application::Current().KeepAcrossLoads(Owner());
}

void LoadingScreen::OnEnable() {
    bgTime = 0;
    spinnerTime = 0;
    downloadSubscription = DownloadAnnouncements::Current().OnRequestLoadEvent.Add(
        [this](std::shared_ptr<IProgressiveLoader> download) { OnDownloadStarted(std::move(download)); });
}

void LoadingScreen::OnDisable() {
    visible = false;
    bgTime = 0;
    spinnerTime = 0;
    if (auto* announcements = Application::Current().FindService<DownloadAnnouncements>())
        announcements->OnRequestLoadEvent.Remove(downloadSubscription);
}

void LoadingScreen::OnDownloadStarted(std::shared_ptr<IProgressiveLoader> download) {
    auto* bar = loadingBarDisplay.Get();
    if (!bar) return;
    bar->Show();
    bar->ProgressiveLoader()->AddProgressLoader(std::move(download));
}

void LoadingScreen::Show() {
    LoadingScreen& screen = Instance();
    if (screen.visible) return;
    if (auto* rect = screen.Owner().Rect()) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({0, 0});
        // One unit past the parent's edges, so that no seam shows at any scale.
        rect->SetOffsetMin({-1, -1});
        rect->SetOffsetMax({1, 1});
    }
    if (auto* bar = screen.loadingBarDisplay.Get()) bar->Clear();
    screen.Owner().SetActive(true);
    screen.onLeaveSolidBlackAction.clear();
    screen.visible = true;
}

void LoadingScreen::AddRequestor(const std::shared_ptr<const void>& requestor, std::string text) {
    requestors.emplace(requestor, std::move(text));
}

void LoadingScreen::Hide() {
    LoadingScreen& screen = Instance();
    if (auto* bar = screen.loadingBarDisplay.Get()) bar->MarkComplete();
    screen.requestors.clear();
    screen.onReachedSolidBlackAction.clear();
    screen.visible = false;
}

void LoadingScreen::ShowDoHide(std::function<void()> action) {
    Show();
    LoadingScreen& screen = Instance();
    screen.OnReachedSolidBlack(std::move(action));
    screen.OnReachedSolidBlack([] { Hide(); });
}

void LoadingScreen::OnReachedSolidBlack(std::function<void()> callback) {
    if (!callback) return;
    if (bgTime >= 1)
        callback();
    else
        onReachedSolidBlackAction.push_back(std::move(callback));
}

void LoadingScreen::OnLeaveSolidBlack(std::function<void()> callback) {
    if (!callback) return;
    if (bgTime >= 1)
        onLeaveSolidBlackAction.push_back(std::move(callback));
    else
        callback();
}

void LoadingScreen::RunAll(std::vector<std::function<void()>>& callbacks) {
    auto running = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : running) callback();
}

void LoadingScreen::SetBGTime(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    const float old = bgTime;
    bgTime = value;
    if (value >= 1 && old < 1) RunAll(onReachedSolidBlackAction);
    if (value < 1 && old >= 1) RunAll(onLeaveSolidBlackAction);
    fillAlpha = std::min(1.0f, (1.25f * bgTime) * (1.25f * bgTime));
    vignetteGamma = 1 - bgTime * bgTime;
    ApplyLook();
}

void LoadingScreen::ApplyLook() {
    if (vignetteMaterial) vignetteMaterial->SetGamma(vignetteGamma);
    if (auto* group = fillGroup.Get()) group->SetAlpha(fillAlpha);
    if (auto* group = spinnerCoverGroup.Get()) group->SetAlpha(spinnerCoverAlpha);
}

void LoadingScreen::SetSpinnerTime(float value) {
    spinnerTime = std::clamp(value, 0.0f, 1.0f);
    SetSpinnerAlpha(spinnerTime);
}

void LoadingScreen::SetSpinnerAlpha(float alpha) {
    spinnerAlpha = alpha;
    if (auto* node = spinner.Get()) node->SetActive(alpha > 0);
    spinnerCoverAlpha = 1 - alpha;
    ApplyLook();
}

std::vector<std::string> LoadingScreen::Requestors() const {
    std::vector<std::string> texts;
    for (const auto& [requestor, text] : requestors) texts.push_back(text);
    return texts;
}

void LoadingScreen::Update() {
    float backgroundRate = 0;
    float spinnerRate = 0;
    if (visible) {
        if (bgTime < 1)
            backgroundRate = BACKGROUND_RATE;
        else
            spinnerRate = SPINNER_IN_RATE;
    } else if (spinnerTime > 0) {
        spinnerRate = -SPINNER_OUT_RATE;
    } else {
        backgroundRate = -BACKGROUND_RATE;
    }
    // The cover and its spinner tell the player that the game waits, so they run on real time.
    const float frame = Application::Current().Time().unscaledDeltaTime;
    float backgroundFrame = frame;
    // Once let go, the spinner fades out before the background does; what is left of the frame in which
    // the spinner goes already uncovers, so that that frame does not stand still.
    if (!visible && spinnerTime > 0 && speed > 0) {
        const float spinnerLeft = spinnerTime / (SPINNER_OUT_RATE * speed);
        if (spinnerLeft < frame) {
            backgroundRate = -BACKGROUND_RATE;
            backgroundFrame = frame - spinnerLeft;
        }
    }
    SetBGTime(bgTime + backgroundRate * std::min(backgroundFrame, LONGEST_BACKGROUND_STEP) * speed);
    AskForTheFadesEnd(backgroundRate);
    SetSpinnerTime(spinnerTime + spinnerRate * frame * speed);
    SetSpinnerAlpha(spinnerTime * 1.1f - 0.1f);
    if (!visible && bgTime <= 0) {
        Owner().SetActive(false);
        LetGoOfBackdrop();
    }
}

void LoadingScreen::AskForTheFadesEnd(float backgroundRate) const {
    // The cover ends its fade in the frame whose time reaches the end, so at a 60 Hz tick it would stay up
    // to a frame past its quarter of a second. The next frame comes when the fade is due to end, a little
    // after, so that its time surely reaches it and no frame is spent on a last sliver.
    constexpr double FRAME_SECONDS = 1.0 / 60;
    constexpr double MARGIN_SECONDS = 0.0005;
    if (backgroundRate == 0 || !(speed > 0) || bgTime <= 0 || bgTime >= 1) return;
    const double left = (backgroundRate > 0 ? 1 - bgTime : bgTime) / (std::abs(backgroundRate) * speed);
    if (left + MARGIN_SECONDS < FRAME_SECONDS)
        Application::Current().StartNextFrameWithin(left + MARGIN_SECONDS);
}

void LoadingScreen::LetGoOfBackdrop() {
    // The picture covers the whole screen and shows again only at the next load, which is seconds away at
    // the least; it is decoded again then. Held meanwhile, it stood on top of the next screen's pictures.
    const auto* image = backdrop.Get();
    const auto* sprite = image ? image->GetSprite() : nullptr;
    auto* device = engine::FrameRenderer::Of(Application::Current()).Device();
    if (sprite && sprite->SourceTexture() && device) device->LetGoOnceHidden(*sprite->SourceTexture());
}

}  // namespace corvel
