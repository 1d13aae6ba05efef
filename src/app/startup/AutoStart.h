#pragma once

#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class LandingPage;
class ServerConnectionFlow;

/// The start-up object of the first scene: it fixes the platform, the back key and analytics, shows the
/// landing page and runs the log-in, from the archive manifest to the first game scene, one step after
/// another. A failed connection loads the first scene anew once the player has answered the box that
/// names the failure, so the whole start-up runs again; a build that the content server no longer
/// accepts, or a start bundle that cannot be read, stops with an error box over the landing page.
class AutoStart final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Task<> LoginFlow();
    /// A box that says the server could not be reached; done when the player answers it.
    engine::Task<> AskToCheckAgain();
    void OnAutoConnect(bool success);
    /// Loads the first scene anew once no error box is up.
    engine::Task<> StartAgainOnceAnswered();

    bool Connected() const { return connected; }
    LandingPage* GetLandingPage() const { return landingPage.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine GetAssetManifest();
    engine::Routine GetLoginInfo();
    engine::Routine PreloadAssetBundlesRoutine(std::vector<std::string> bundleNames);
    /// Brings the two bars in, the nav bar and the currency bar, side by side.
    static engine::Task<> LoadNavigation();
    engine::Task<> LoadLevel();
    static engine::Routine DisplayPendingUIResponses(std::shared_ptr<ServerConnectionFlow> connection);
    void UpdateStatus(const std::string& status);
    void ShowLandingPage();

    engine::Ref<LandingPage> landingPageTemplate;
    bool autoConnect = true;
    bool autoLoadLevel = true;
    /// Held shared so that its queue of start-up messages stays readable after the flow is cleared.
    std::shared_ptr<ServerConnectionFlow> serverConnection;
    bool connected = false;
    engine::Ref<LandingPage> landingPage;
};

}  // namespace corvel
