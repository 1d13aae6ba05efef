/*
 * Builds the least application in which client code can run without the game's screens. Types are
 * registered first, then the services, transport and views are installed, and last the
 * configuration is added as a text resource, so no configuration file is needed on the disk. A
 * test that wants to reach its transport or views later must keep its own shared pointer, as both
 * are moved in here.
 */
#include "support/ClientCore.h"

#include "client/ClientTypes.h"
#include "client/ClientViews.h"
#include "client/server/WebTransport.h"
#include "data/DataTypes.h"
#include "engine/core/Application.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/ResourceStore.h"

namespace corvel::testing {

void InstallClientCore(engine::Application& app, const std::filesystem::path& folder,
                       std::shared_ptr<WebTransport> transport, std::shared_ptr<ClientViews> views) {
    RegisterDataTypes(app);
    RegisterClientTypes(app);
    engine::PlatformServices::Install(app, folder);
    WebTransport::Install(app, std::move(transport));
    ClientViews::Install(app, std::move(views));
    app.Resources().AddText("Config/app-info",
                            R"({"gameName":"Corvel","contentURL":"http://content.test/","phpURL":"",
                                "companyURL":"","serverURL":"http://config.test/server.json",
                                "chatConfig":{"hostname":"http://chat.test","port":1},
                                "forumURL":"","discordURL":""})");
}

}  // namespace corvel::testing
