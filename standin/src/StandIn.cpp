/*
 * Answers the game client's HTTP requests from local data: JSON telling where the services are,
 * archive and picture files, a support page and the game commands. The constructor builds the
 * parts so that each finds what it needs, and joins the chat to guilds and group instances through
 * lookups in the saved shared state. A request enters at Handle, which first reloads the world if
 * asked, then goes through faults.Apply to Route. There the game endpoints and the support desk
 * are asked before the fixed GET paths.
 */
#include "StandIn.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

#include "PlayerStore.h"
#include "chat/ChatHub.h"
#include "chat/ChatService.h"
#include "commands/Guilds.h"
#include "game/GameEndpoints.h"
#include "game/World.h"
#include "support/SupportDesk.h"

namespace corvel::standin {

namespace {

/// A name that may become one part of a path: no separators, no "..", no control characters.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The cast keeps UTF-8 names usable: where char is signed, the byte 0xC3 is -61 and would
    // count as a control character without it.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

/// The name of a served picture: letters, digits, '_', '-' and '.', never leading with '.' nor holding
/// "..", so that it names one file of its folder and nothing else.
bool IsPictureName(std::string_view name) {
    constexpr std::size_t MAX_NAME_LENGTH = 128;
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.' ||
        name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// The result includes the quotes and escapes, so the format strings that take it must put no
// quotes around their placeholders.
std::string JsonText(std::string_view text) {
    return boost::json::serialize(boost::json::value(boost::json::string_view(text.data(), text.size())));
}

std::int64_t SystemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The parameter is moved into the member first, so everything after it must read this->options;
// the parameter is then empty or unspecified.
StandIn::StandIn(StandInOptions options)
    : options(std::move(options)),
      players(std::make_unique<PlayerStore>(this->options.dataFolder)),
      world(std::make_unique<corvel::standin::World>(WorldFolder(), this->options.start)),
      chat(std::make_unique<ChatHub>()) {
    // Filled in before the game endpoints and the chat service are made, since both are given the
    // clock.
    if (!this->options.clock) this->options.clock = SystemClockMs;
    game = std::make_unique<GameEndpoints>(*players, *world, this->options.settings, this->options.clock);
    support = std::make_unique<SupportDesk>(this->options.dataFolder);
    chatCommands = std::make_unique<ChatService>(*chat, *players, this->options.settings.chatModerators,
                                                 this->options.clock);
    // The chat's guild rooms follow the guilds as the game commands last saved them.
    chatCommands->SetGuildLookup(
        [store = players.get()](const std::string& charID) -> std::optional<ChatGuildInfo> {
            // The state is parsed anew at each call, so a guild change shows as soon as it is
            // saved. Text that is no JSON object counts as no guild. The captured store pointer
            // does not own the store, which must outlive the chat service.
            boost::system::error_code error;
            const auto shared = boost::json::parse(store->SharedState(), error);
            if (error || !shared.is_object()) return std::nullopt;
            return ChatGuildOf(shared.as_object(), charID);
        });
    // Invitations to a group instance are sent by the chat and reported with the instance alike.
    chatCommands->SetGroupInvites(game->Invites());
    chatCommands->SetGroupInstanceLookup(
        [store = players.get()](const std::string& mongoID) -> std::optional<std::string> {
            boost::system::error_code error;
            const auto shared = boost::json::parse(store->SharedState(), error);
            if (error || !shared.is_object()) return std::nullopt;
            // Follows groupInstances, then the instance's id, then contentID. A missing step or
            // one of the wrong type carries a null pointer onward, so the single test at the end
            // covers them all.
            const auto* groups = shared.as_object().if_contains("groupInstances");
            const auto* group =
                groups && groups->is_object() ? groups->as_object().if_contains(mongoID) : nullptr;
            const auto* content =
                group && group->is_object() ? group->as_object().if_contains("contentID") : nullptr;
            if (!content || !content->is_string()) return std::nullopt;
            return std::string(content->as_string());
        });
}

// Defined here, where the types behind the unique_ptr members are complete, as their deletion
// requires.
StandIn::~StandIn() = default;

std::string StandIn::BaseUrl() const {
    // Has no slash at the end, so whatever is appended must begin with one. The port is the one in
    // the options, which must therefore be the port really served.
    return fmt::format("http://{}:{}", options.host, options.port);
}

std::filesystem::path StandIn::ArchiveFolder() const {
    return options.archiveFolder.empty() ? options.contentFolder / "archives" : options.archiveFolder;
}

// Also called from the constructor's initialiser list, so options has to be declared before world.
std::filesystem::path StandIn::WorldFolder() const {
    return options.worldFolder.empty() ? options.contentFolder / "content" : options.worldFolder;
}

void StandIn::ReloadWorldIfAsked() {
    // Reads and clears the flag in one step: several asks before a request cause one reload, and
    // an ask made during a reload is kept for the next request.
    if (!reloadWorld.exchange(false)) return;
    try {
        // The world is replaced in place: the game commands hold it by reference.
        *world = corvel::standin::World(WorldFolder(), options.start);
    } catch (const std::exception& error) {
        std::cerr << "standin: the world was not reloaded: " << error.what() << "\n";
    }
}

HttpAnswer StandIn::Handle(const HttpRequest& request) {
    // Done before routing, so a request is never answered by two different worlds.
    ReloadWorldIfAsked();
    return faults.Apply(request, [this](const HttpRequest& each) { return Route(each); });
}

HttpAnswer StandIn::Route(const HttpRequest& request) {
    const std::string_view path = request.path;
    // An empty result means that the part does not know the request, and the next one is asked.
    if (auto answer = game->Handle(request)) return std::move(*answer);
    if (auto answer = support->Handle(request)) return std::move(*answer);
    if (request.method == "GET") {
        if (path == "/app-info.json") return AppInfo();
        if (path == "/server-config") return ServerConfiguration();
        if (path == "/content/version.json") return VersionList();
        if (path == "/support") return SupportPage();
        constexpr std::string_view SCROLL_PICTURES = "/content/images/scroll/";
        if (path.starts_with(SCROLL_PICTURES)) return ScrollPicture(path.substr(SCROLL_PICTURES.size()));
        constexpr std::string_view ARCHIVES = "/content/AssetBundles/";
        if (path.starts_with(ARCHIVES)) {
            // "1/units" gives platform "1" and name "units". Further slashes stay in the name,
            // which Archive then refuses with 400, while a rest with no slash at all is 404.
            const auto rest = path.substr(ARCHIVES.size());
            const auto slash = rest.find('/');
            if (slash == std::string_view::npos) return HttpAnswer::NotFound();
            return Archive(rest.substr(0, slash), rest.substr(slash + 1));
        }
    }
    return HttpAnswer::NotFound();
}

HttpAnswer StandIn::AppInfo() const {
    const std::string base = BaseUrl();
    // Doubled braces are fmt's way to write one literal brace; the single pairs take the values in
    // the order listed below.
    return HttpAnswer::Json(
        fmt::format(R"({{"gameName":"Corvel","contentURL":{},"phpURL":{},"companyURL":{},"serverURL":{},)"
                    R"("chatConfig":{{"hostname":{},"port":{}}},"forumURL":{},"discordURL":{}}})",
                    JsonText(base + "/content/"), JsonText(base + "/"), JsonText(base + "/support"),
                    JsonText(base + "/server-config"), JsonText("http://" + options.host), options.port,
                    JsonText(base + "/support"), JsonText(base + "/support")));
}

HttpAnswer StandIn::ServerConfiguration() const {
    // The host name carries the scheme; the client appends ":" and the port.
    return HttpAnswer::Json(
        fmt::format(R"({{"hostname":{},"port":{}}})", JsonText("http://" + options.host), options.port));
}

HttpAnswer StandIn::VersionList() const {
    // Platform 1 is the one the client reports as its own on the default platform, 10 the local log-in's.
    const std::string id = JsonText(options.clientVersion);
    // The index 0 in both placeholders puts the same version under both platforms, so the list
    // cannot name two different ones.
    return HttpAnswer::Json(
        fmt::format(R"([{{"version":[{{"id":{0},"platform":1}},{{"id":{0},"platform":10}}]}}])", id));
}

HttpAnswer StandIn::Archive(std::string_view platform, std::string_view name) const {
    // The path was decoded before routing, so an escaped slash is already a real one when this
    // check sees it.
    if (!IsPlainName(platform) || !IsPlainName(name)) return HttpAnswer::Text(400, "not an archive name");
    const auto file = ArchiveFolder() / std::string(platform) / std::string(name);
    // Binary mode keeps the bytes as they are on platforms that translate line ends. The whole
    // file is then read into memory, as HttpAnswer holds its body as one string.
    std::ifstream in(file, std::ios::binary);
    if (!in) return HttpAnswer::NotFound();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return HttpAnswer{200, "application/octet-stream", bytes.str()};
}

HttpAnswer StandIn::ScrollPicture(std::string_view name) const {
    if (!IsPictureName(name)) return HttpAnswer::Text(400, "not a picture name");
    const auto file = ArchiveFolder() / "images" / "scroll" / std::string(name);
    std::error_code error;
    // Some platforms let a folder be opened as a stream, so only regular files go on. With the
    // error_code argument a failed lookup gives false and does not throw.
    if (!std::filesystem::is_regular_file(file, error)) return HttpAnswer::NotFound();
    std::ifstream in(file, std::ios::binary);
    if (!in) return HttpAnswer::NotFound();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The test is case-sensitive: "a.png" is sent as an image, "a.PNG" as plain bytes.
    return HttpAnswer{200, name.ends_with(".png") ? "image/png" : "application/octet-stream", bytes.str()};
}

HttpAnswer StandIn::SupportPage() const {
    return HttpAnswer{200, "text/html; charset=utf-8",
                      "<!doctype html><title>Corvel support</title><h1>Corvel support</h1>"
                      "<p>This local server answers for the game while you play offline.</p>"};
}

}  // namespace corvel::standin
