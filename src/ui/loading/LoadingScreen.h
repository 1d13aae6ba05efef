#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

class LoadingBarDisplay;
class IProgressiveLoader;

/// Where the asset manager announces each download that it starts, so that the loading screen can show
/// it on its bar; the asset manager raises it, the framework only listens.
struct DownloadAnnouncements {
    engine::Event<std::shared_ptr<IProgressiveLoader>> OnRequestLoadEvent;
    static DownloadAnnouncements& Current();
};

/// The one cover over the whole interface: it fades to solid black while any requestor holds it, shows a
/// spinner once black, and carries a loading bar fed by the downloads that start meanwhile. It fades out
/// when the last requestor lets go, or at once on Hide, which ends everybody's hold.
class LoadingScreen final : public engine::Component {
public:
    /// A requestor made only to hold the screen, with a description for the requestor list.
    class Token {
    public:
        explicit Token(std::string description) : description(std::move(description)) {}
        static std::shared_ptr<Token> CreateNew(std::string description) {
            return std::make_shared<Token>(std::move(description));
        }
        std::string ToString() const { return "Token(" + description + ")"; }

    private:
        std::string description;
    };

    static constexpr std::string_view TEMPLATE_PATH = "Prefab/UI/LoadingScreen";

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// The screen: the one already made, else one found in the scenes, else a switched-off copy of the
    /// template (a bare screen when there is none).
    static LoadingScreen& Instance();
    static bool InstanceExists();

    static void Show();
    template <class T>
    static void Show(const std::shared_ptr<T>& requestor) {
        Instance().AddRequestor(requestor, TextOf(*requestor));
        Show();
    }
    /// Lets go of the requestor's hold; with nobody left, hides.
    template <class T>
    static void Release(const std::shared_ptr<T>& requestor) {
        LoadingScreen& screen = Instance();
        screen.requestors.erase(std::weak_ptr<const void>(requestor));
        if (screen.requestors.empty()) Hide();
    }
    template <class T>
    static bool IsHeldBy(const std::shared_ptr<T>& requestor) {
        return Instance().requestors.contains(std::weak_ptr<const void>(requestor));
    }
    /// Ends every hold and starts the fade-out.
    static void Hide();
    static bool IsShowing() { return Instance().visible; }
    /// Shows, runs the action once solid black, and hides again.
    static void ShowDoHide(std::function<void()> action);

    void OnReachedSolidBlack(std::function<void()> callback);
    void OnLeaveSolidBlack(std::function<void()> callback);
    bool IsSolidBlack() const { return bgTime >= 1; }
    float BGTime() const { return bgTime; }
    void SetBGTime(float value);
    float SpinnerTime() const { return spinnerTime; }
    void SetSpinnerTime(float value);
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    std::vector<std::string> Requestors() const;

    // What the cover shows; the fade groups and the vignette read them.
    float VignetteGamma() const { return vignetteGamma; }
    void SetVignetteAlpha(float alpha) {
        if (auto* group = vignetteGroup.Get()) group->SetAlpha(alpha);
    }
    float FillAlpha() const { return fillAlpha; }
    float SpinnerAlpha() const { return spinnerAlpha; }
    float SpinnerCoverAlpha() const { return spinnerCoverAlpha; }
    LoadingBarDisplay* LoadingBar() const { return loadingBarDisplay.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class T>
    static std::string TextOf(const T& requestor) {
        if constexpr (requires { requestor.ToString(); }) {
            return requestor.ToString();
        } else {
            return engine::TypeRegistry::Demangle(typeid(requestor).name());
        }
    }
    void AddRequestor(const std::shared_ptr<const void>& requestor, std::string text);
    void SetSpinnerAlpha(float alpha);
    void OnDownloadStarted(std::shared_ptr<IProgressiveLoader> download);
    static void RunAll(std::vector<std::function<void()>>& callbacks);

    void ApplyLook();
    /// Asks the screen's device to let go of the backdrop's copy once the cover is off the screen.
    void LetGoOfBackdrop();
    /// Asks for the next frame at the moment the cover's fade ends, when that comes before the next tick.
    void AskForTheFadesEnd(float backgroundRate) const;

    engine::Ref<engine::Image> vignetteImage;
    engine::Ref<engine::Image> backdrop;
    std::shared_ptr<engine::Material> vignetteMaterial;
    engine::Ref<engine::CanvasGroup> vignetteGroup;
    engine::Ref<engine::CanvasGroup> fillGroup;
    engine::Ref<engine::CanvasGroup> spinnerCoverGroup;
    engine::Ref<engine::Node> spinner;
    engine::Ref<LoadingBarDisplay> loadingBarDisplay;
    std::map<std::weak_ptr<const void>, std::string, std::owner_less<>> requestors;
    std::vector<std::function<void()>> onReachedSolidBlackAction;
    std::vector<std::function<void()>> onLeaveSolidBlackAction;
    float speed = 1;
    float bgTime = 0;
    float spinnerTime = 0;
    float vignetteGamma = 1;
    float fillAlpha = 0;
    float spinnerAlpha = 0;
    float spinnerCoverAlpha = 1;
    bool visible = false;
    int downloadSubscription = 0;
};

}  // namespace corvel
