/*
 * Fills three lines of text: the client version at once, the server version at a log-in event, and
 * the status whenever UpdateStatus is called.
 */
#include "screens/world/start/LandingPage.h"

#include "client/root/AppInfo.h"
#include "client/server/Server.h"
#include "engine/scene/Fields.h"
#include "engine/ui/text/Text.h"

namespace corvel {

void LandingPage::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void LandingPage::Awake() {
    versionText->SetText("Ver: " + BuildInfo::Version);
    if (auto* server = Server::Instance()) server->OnLoginEvent.Add(this, &LandingPage::OnServerLogin);
    // Must be off before OnServerLogin writes the text, or tags in the version would act as
    // markup.
    serverText->SetRichTextEnabled(false);  // The server names its own version.
    serverText->SetText("");
    statusText->SetText("");
}

void LandingPage::UpdateStatus(const std::string& status) {
    statusText->SetText(status);
}

// Neither argument is used: the version is asked of the server at the event.
void LandingPage::OnServerLogin(bool, const std::string&) {
    if (auto* server = Server::Instance()) serverText->SetText("Server: " + server->ServerVersion());
}

}  // namespace corvel
