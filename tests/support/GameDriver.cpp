#include "support/GameDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <limits>
#include <regex>
#include <thread>
#include <tuple>

#include <fmt/format.h>

#include "BuildPaths.h"
#include "assets/archives/AssetManager.h"
#include "client/server/Server.h"
#include "engine/EngineTypes.h"
#include "engine/archive/DownloadCache.h"
#include "engine/core/SceneChanges.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/maps/ScrollMapNode.h"
#include "screens/world/navigation/PlayerNavBar.h"
#include "screens/world/town/TownButton.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/assets/AbstractUIAsset.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/templates/Overlay.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {

namespace {

// There is no current test while a suite or the environment is being set up, hence the fallback
// name.
std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? fmt::format("{}.{}", info->test_suite_name(), info->name()) : "outside-a-test";
}

// The counter separates several drivers made in one test, and the process id separates test
// programs running at once. An earlier process may have had the same id and left its folder
// behind, so the folder is emptied before use.
std::filesystem::path MakeScratch() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  fmt::format("corvel-{}-{}-{}", CurrentTestName(), getpid(), counter++);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// The game's configuration, pointing every address at the driver's own stand-in.
void WriteAppInfo(const std::filesystem::path& root, const std::string& url, std::uint16_t port) {
    std::filesystem::create_directories(root / "Config");
    // Doubled braces are fmt's way to write a literal one; {0} is the server's address and {1} its
    // port. The chat entry takes the port as a number of its own, so its host name goes without
    // one.
    std::ofstream(root / "Config" / "app-info.json") << fmt::format(
        R"({{"gameName": "Corvel", "contentURL": "{0}/content/", "phpURL": "{0}/", "companyURL": "{0}/support",
  "serverURL": "{0}/server-config", "chatConfig": {{"hostname": "http://127.0.0.1", "port": {1}}},
  "forumURL": "{0}/support", "discordURL": "{0}/support"}})",
        url, port);
}

// Matches whole path segments only. "Panel/Title" fits "Startup:Panel/Title", where a colon stands
// before it, but not "Startup:SidePanel/Title", where the character before it is an "e".
bool EndsWithPath(const std::string& path, std::string_view suffix) {
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // A path starts with its scene's name and a colon: "Startup:LandingPage/Status".
    const char before = path.size() == suffix.size() ? '/' : path[path.size() - suffix.size() - 1];
    return before == '/' || before == ':';
}

/// The rectangle a node covers on the screen, in pixels from the bottom left.
struct ScreenRect {
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
};

/// Where points on a node's plane fall on the screen: a world-space canvas is seen through the main camera.
std::optional<ScreenRect> ProjectToScreen(const engine::Node& node, std::array<glm::vec3, 4> points,
                                          glm::ivec2 screen) {
    auto* canvas = engine::Canvas::Of(node);
    // The root canvas decides the mode, since a nested canvas is drawn as part of its root.
    // Corners under an overlay canvas are used as pixels as they stand; anything else, a node
    // without a canvas included, needs the main camera, and without one there is no rectangle.
    const bool overlay = canvas && canvas->RootCanvas().Mode() == engine::CanvasMode::ScreenSpaceOverlay;
    if (!overlay) {
        auto* camera = engine::CameraComponent::Main();
        if (!camera) return std::nullopt;
        const engine::Camera view = camera->View(screen);
        for (auto& point : points) point = view.WorldToScreenPoint(point);
    }
    // Starts from the first point and grows around the others, so a rotated node gets the upright
    // box that encloses it.
    ScreenRect result{glm::vec2(points[0]), glm::vec2(points[0])};
    for (const auto& point : points) {
        result.min = glm::min(result.min, glm::vec2(point));
        result.max = glm::max(result.max, glm::vec2(point));
    }
    return result;
}

std::optional<ScreenRect> RectOnScreen(const engine::Node& node, glm::ivec2 screen) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::WorldCorners corners = rect->GetWorldCorners();
    return ProjectToScreen(node, {corners.bottomLeft, corners.topLeft, corners.topRight, corners.bottomRight},
                           screen);
}

/// Whether an ancestor with a clipping mask hides the whole node; such nodes are scrolled out of view.
bool ClippedAway(const engine::Node& node, const ScreenRect& rect, glm::ivec2 screen) {
    for (const engine::Node* parent = node.Parent(); parent; parent = parent->Parent()) {
        // The search ends at the nearest canvas above the node, before that canvas's own mask is
        // looked at, so masks from there upwards do not count. Unmasked follows the same rule, and
        // the two must stay alike.
        if (parent->GetComponent<engine::Canvas>()) break;
        if (!parent->GetComponent<engine::RectMask2D>()) continue;
        if (auto clip = RectOnScreen(*parent, screen)) {
            if (rect.max.x <= clip->min.x || rect.min.x >= clip->max.x || rect.max.y <= clip->min.y ||
                rect.min.y >= clip->max.y)
                return true;
        }
    }
    return false;
}

/// The part of the rectangle that the masks above the node let through; none when nothing of it shows.
std::optional<ScreenRect> Unmasked(const engine::Node& node, ScreenRect rect, glm::ivec2 screen) {
    for (const engine::Node* parent = node.Parent(); parent; parent = parent->Parent()) {
        if (parent->GetComponent<engine::Canvas>()) break;
        if (!parent->GetComponent<engine::RectMask2D>()) continue;
        if (auto clip = RectOnScreen(*parent, screen)) {
            // Each mask narrows the rectangle further. One that spans x 100 to 300 under masks of
            // 0 to 250 and 150 to 400 ends as 150 to 250. If a mask lies wholly beside it, the
            // minimum passes the maximum and the check after the loop returns none.
            rect.min = glm::max(rect.min, clip->min);
            rect.max = glm::min(rect.max, clip->max);
        }
    }
    if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) return std::nullopt;
    return rect;
}

/// Where a text's lines are drawn on the screen, which is often much less than its box; none for a text
/// that shows nothing.
std::optional<ScreenRect> TextOnScreen(engine::Text& text, glm::ivec2 screen) {
    const auto* rect = text.Owner().GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    // The limits start reversed, so that the first line with a width sets both. If no line has
    // one, high stays below low and the text counts as showing nothing.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto& line : text.Layout().Lines()) {
        if (line.width <= 0) continue;
        low = glm::min(low, glm::vec2(line.left, std::min(line.top, line.bottom)));
        high = glm::max(high, glm::vec2(line.left + line.width, std::max(line.top, line.bottom)));
    }
    const glm::vec2 size = rect->Size();
    if (high.x <= low.x || high.y <= low.y || size.x <= 0 || size.y <= 0) return std::nullopt;
    // The lines are laid out from the box's lower-left corner, in the box's units.
    const engine::WorldCorners corners = rect->GetWorldCorners();
    // Turns a point in the box's units into a share of its width and height and walks that share
    // along the box's edges. In a box of 200 by 50, the point (50, 25) lies a quarter along the
    // bottom edge and half way up the left one. The node's scale and rotation are thereby
    // included, as the corners already carry them.
    const auto at = [&](glm::vec2 point) {
        const glm::vec2 share = point / size;
        return corners.bottomLeft + share.x * (corners.bottomRight - corners.bottomLeft) +
               share.y * (corners.topLeft - corners.bottomLeft);
    };
    return ProjectToScreen(text.Owner(), {at(low), at({low.x, high.y}), at(high), at({high.x, low.y})},
                           screen);
}

/// How opaque the fade groups above the node leave it.
float GroupAlpha(const engine::Node& node) {
    // The groups multiply: 0.5 inside 0.8 leaves 0.4. A group that ignores its parents still
    // counts itself, but ends the walk.
    float alpha = 1;
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        const auto* group = at->GetComponent<engine::CanvasGroup>();
        if (!group) continue;
        alpha *= group->Alpha();
        if (group->IgnoreParentGroups()) break;
    }
    return alpha;
}

/// Whether two rectangles share more than a pixel's width each way: touching edges are no overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    // Layout seldom lands on whole pixels. Spans of 0 to 100 and 99.5 to 200 share half a pixel
    // and pass as neighbours; from 98 on they would share two and overlap.
    const float slack = 1;
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > slack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > slack;
}

/// Where two rectangles meet, for a message.
std::string Shared(const ScreenRect& a, const ScreenRect& b) {
    const glm::vec2 low = glm::max(a.min, b.min), high = glm::min(a.max, b.max);
    return fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", low.x, low.y, high.x, high.y);
}

/// Whether the inner rectangle lies within the outer one, give or take a pixel.
bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    const float slack = 1;
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

/// Whether the first node is drawn before the second: an ancestor before what it holds, and among
/// siblings the earlier first.
bool DrawnBefore(const engine::Node& first, const engine::Node& second) {
    // Both lines run from the root down to the node, so their common beginning is the ancestors
    // that the two share. The first place where they differ is a pair of siblings, whose order
    // decides. If nothing is shared, the two roots are compared by their sibling index instead.
    std::vector<const engine::Node*> firstLine, secondLine;
    for (const engine::Node* at = &first; at; at = at->Parent()) firstLine.insert(firstLine.begin(), at);
    for (const engine::Node* at = &second; at; at = at->Parent()) secondLine.insert(secondLine.begin(), at);
    std::size_t shared = 0;
    while (shared < firstLine.size() && shared < secondLine.size() && firstLine[shared] == secondLine[shared])
        ++shared;
    if (shared == firstLine.size()) return true;  // The first holds the second.
    if (shared == secondLine.size()) return false;
    return firstLine[shared]->SiblingIndex() < secondLine[shared]->SiblingIndex();
}

/// The nearest node at or above this one that is marked to lie over its neighbours, or null.
const engine::Node* OverlayAbove(const engine::Node& node) {
    for (const engine::Node* at = &node; at; at = at->Parent())
        if (at->GetComponent<Overlay>()) return at;
    return nullptr;
}

/// Whether a control draws nothing itself, as the cover that closes an open list when pressed beside it.
bool Transparent(const engine::Selectable& control) {
    // The target graphic may sit on another node than the control, so it is looked at as well;
    // finding it twice does no harm. A control with no graphic at all is not called transparent,
    // which keeps it in the overlap checks.
    std::vector<const engine::Graphic*> graphics;
    for (auto* graphic : control.Owner().GetComponents<engine::Graphic>()) graphics.push_back(graphic);
    if (auto* target = control.TargetGraphic()) graphics.push_back(target);
    return !graphics.empty() && std::ranges::all_of(graphics, [](const engine::Graphic* graphic) {
        return !graphic->Enabled() || graphic->GetColor().a * graphic->FadeColor().a <= 0;
    });
}

/// A control or a text as the player sees it.
struct Shown {
    // The pointers are borrowed from the scene, so a list of these is good only until the next
    // frame may destroy a node. The methods below build and use it without stepping the game in
    // between.
    const engine::Node* node;
    const engine::Canvas* canvas;
    ScreenRect rect;
    bool control = false;

    /// The enabled controls and texts that show something, each where it shows.
    static std::vector<Shown> Of(const std::vector<engine::Selectable*>& controls,
                                 const std::vector<engine::Text*>& texts, glm::ivec2 screen) {
        std::vector<Shown> shown;
        // Drops what has no canvas, no rectangle, no opacity left or nothing outside its masks.
        // The rectangle that is kept is the unmasked part, so a half-scrolled row is compared only
        // by what still shows of it.
        const auto add = [&](const engine::Node& node, std::optional<ScreenRect> rect, bool control) {
            auto* canvas = engine::Canvas::Of(node);
            if (!canvas || !rect || GroupAlpha(node) <= 0) return;
            if (auto visible = Unmasked(node, *rect, screen))
                shown.push_back({&node, canvas, *visible, control});
        };
        for (auto* control : controls)
            if (control->Enabled() && !Transparent(*control))
                add(control->Owner(), RectOnScreen(control->Owner(), screen), true);
        // A text cross-faded out, as a picture's line under the next one is, shows nothing.
        for (auto* text : texts)
            if (text->Enabled() && text->GetColor().a * text->FadeColor().a > 0)
                add(text->Owner(), TextOnScreen(*text, screen), false);
        return shown;
    }
};

/// Whether the player sees the two as one drawing: the later drawn lies wholly on a control drawn before it,
/// as a card's texts and buttons do on the card, and a button's label on the button. Anything else that
/// shares more than a pixel covers what is under it.
bool SeenAsOne(const Shown& a, const Shown& b) {
    // Only a control can carry something else. A label inside its button is one drawing with it,
    // but a label that sticks out by more than a pixel, or a text lying on another text, is an
    // overlap.
    const bool aFirst = DrawnBefore(*a.node, *b.node);
    const Shown& under = aFirst ? a : b;
    const Shown& over = aFirst ? b : a;
    return under.control && Contains(under.rect, over.rect);
}

/// Where a world renderer draws on the screen, seen through the main camera.
std::optional<ScreenRect> RendererOnScreen(const engine::Renderer& renderer, glm::ivec2 screen) {
    const auto bounds = renderer.Bounds();
    auto* camera = engine::CameraComponent::Main();
    if (!bounds || !camera) return std::nullopt;
    const engine::Camera view = camera->View(screen);
    ScreenRect rect{glm::vec2(std::numeric_limits<float>::max()),
                    glm::vec2(std::numeric_limits<float>::lowest())};
    for (const float x : {bounds->min.x, bounds->max.x})
        for (const float y : {bounds->min.y, bounds->max.y}) {
            // Projects the four corners at the lowest z of the bounds, so the depth of a renderer
            // does not widen its rectangle.
            const glm::vec2 point(view.WorldToScreenPoint({x, y, bounds->min.z}));
            rect.min = glm::min(rect.min, point);
            rect.max = glm::max(rect.max, point);
        }
    if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) return std::nullopt;
    return rect;
}

/// A place of a map or a town as it is drawn: its pictures, its banner and its name, each where it shows.
struct Place {
    const engine::Node* node;
    std::vector<std::pair<const engine::Node*, ScreenRect>> pieces;
    /// The name that the player reads on it.
    std::string name;

    static Place Of(const engine::Node& place, glm::ivec2 screen) {
        // The first text found below the place gives its name for messages; a place without one
        // goes by its path. The pieces are gathered as renderers, then images, then texts, and
        // CoveredPlaces probes the first of them to see whether the place is in view.
        const auto* label = place.GetComponentInChildren<engine::Text>();
        Place drawn{&place, {}, label ? label->GetText() : place.Path()};
        for (auto* renderer : place.GetComponentsInChildren<engine::Renderer>())
            if (renderer->Enabled())
                if (auto rect = RendererOnScreen(*renderer, screen))
                    drawn.pieces.emplace_back(&renderer->Owner(), *rect);
        for (auto* image : place.GetComponentsInChildren<engine::Image>())
            if (image->Enabled() && image->GetColor().a > 0 && GroupAlpha(image->Owner()) > 0)
                if (auto rect = RectOnScreen(image->Owner(), screen))
                    drawn.pieces.emplace_back(&image->Owner(), *rect);
        for (auto* text : place.GetComponentsInChildren<engine::Text>())
            if (text->Enabled() && text->GetColor().a > 0)
                if (auto rect = TextOnScreen(*text, screen)) drawn.pieces.emplace_back(&text->Owner(), *rect);
        return drawn;
    }
};

}  // namespace

// The initialisers read options and not givenOptions, which has been moved from by then. That
// relies on options being declared ahead of the other two members. A scratch folder named by the
// test is kept afterwards, so that a second driver can carry on from it; one made here is deleted.
GameDriver::GameDriver(Options givenOptions)
    : options(std::move(givenOptions)),
      scratch(options.scratch.empty() ? MakeScratch() : options.scratch),
      keepScratch(!options.scratch.empty()) {
    std::filesystem::create_directories(scratch);
    // Listens before the server and the game exist, so that errors logged while they start are
    // recorded too.
    sink = std::make_unique<engine::ScopedLogSink>(
        [this](engine::LogLevel level, std::string_view message) { Record(level, message); });

    const auto overrides = scratch / "package";
    if (options.standIn) {
        standin::Settings settings;
        settings.adminPassword = options.standInAdminPassword;
        settings.chatModerators.insert(options.standInChatModerators.begin(),
                                       options.standInChatModerators.end());
        // A given start time makes sense only on a clock that the driver controls, so it switches
        // the following on by itself. Without one, the present real time is the start, and only
        // game time is added to it from then on.
        if (options.standInClockStartMs) options.standInFollowsGameClock = true;
        if (options.standInFollowsGameClock) {
            serverClockStartMs =
                options.standInClockStartMs.value_or(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         std::chrono::system_clock::now().time_since_epoch())
                                                         .count());
            serverClockMs = serverClockStartMs;
        }
        // Port 0 lets the system choose a free port. The choice is remembered because the
        // configuration written below names it: StartStandIn must come back on that very port for
        // the running game to find the server again.
        server = MakeStandIn(std::move(settings), 0);
        standInPort = server->Port();
        for (const auto& rule : options.faults) server->InjectFault(rule);
        WriteAppInfo(overrides, server->Url(), server->Port());
    }
    engine::Application::Options appOptions;
    appOptions.resourceRoots = {overrides, corvel::build::SOURCE_PACKAGE, corvel::build::BUILT_PACKAGE};
    appOptions.seed = options.seed;
    appOptions.virtualClock = true;
    app = std::make_unique<engine::Application>(appOptions);
    // The screen's size is set before the boot, so that what the boot creates is laid out for it
    // from the first frame.
    Input().SetScreenSize(options.screen);
    engine::RegisterEngineTypes(*app);
    engine::UISystem::Of(*app);
    engine::FrameRenderer::Of(*app);
    if (options.boot) options.boot(*app, *this);
    // A link that the test presses must not start the desktop's browser; "true" takes the address and ends.
    if (auto* services = app->FindService<engine::PlatformServices>()) services->urls->SetLauncher("true");
    Frame();  // Lays out what the boot made, so that the first click lands where it is drawn.
}

GameDriver::~GameDriver() {
    // The game goes first, so that what it logs while closing counts, and the server outlives its clients.
    app.reset();
    server.reset();
    sink.reset();
    // By now nothing can log into the lists any more, so they are complete. The failures belong to
    // the running test, so a driver has to be destroyed before its test ends.
    CheckErrors();
    // The overload with an error code does not throw, which a destructor must not do when a folder
    // cannot be removed.
    std::error_code ignored;
    if (!keepScratch) std::filesystem::remove_all(scratch, ignored);
}

engine::Input& GameDriver::Input() {
    return engine::EventSystem::Of(*app).GetInput();
}

std::string GameDriver::StandInUrl() const {
    return server ? server->Url() : std::string();
}

// Shared by the constructor and StartStandIn. The folder is the same both times, so a restarted
// server is given the files of the one before. The clock function holds this driver and may be
// called from the server's thread, so it reads an atomic value, and the server must be gone before
// the driver is.
std::unique_ptr<StandInServer> GameDriver::MakeStandIn(standin::Settings settings, std::uint16_t port) {
    StandInServer::Setup setup;
    setup.port = port;
    setup.worldFolder = options.standInWorld;
    setup.start = options.standInStart;
    if (options.standInFollowsGameClock) setup.clock = [this] { return serverClockMs.load(); };
    return std::make_unique<StandInServer>(scratch / "standin", std::move(settings), std::move(setup));
}

void GameDriver::StopStandIn() {
    server.reset();
}

// Does nothing while a server runs or when the test asked for none. The settings are put together
// anew, since the first ones were moved into the earlier server. The rules in options.faults are
// handed over by the constructor alone.
void GameDriver::StartStandIn() {
    if (server || !options.standIn) return;
    standin::Settings settings;
    settings.adminPassword = options.standInAdminPassword;
    settings.chatModerators.insert(options.standInChatModerators.begin(),
                                   options.standInChatModerators.end());
    server = MakeStandIn(std::move(settings), standInPort);
}

standin::StandIn* GameDriver::StandIn() {
    return server ? &server->StandIn() : nullptr;
}

void GameDriver::Step(double seconds) {
    HoldForTransfers();
    // The rebuild count is compared across the step to learn whether this frame laid anything out.
    // Busy treats such a frame as unfinished, because one layout can bring about another in the
    // next frame.
    const std::uint64_t layouts = engine::UISystem::Of(*app).Layouts().RebuildCount();
    app->Step(seconds);
    laidOutLastFrame = engine::UISystem::Of(*app).Layouts().RebuildCount() != layouts;
    gameSeconds += seconds;
    // Computed from the total game time and not added up frame by frame, so the rounding to whole
    // milliseconds does not pile up. With a start of 1000000 and 2.5 seconds played, the server
    // reads 1002500.
    if (options.standInFollowsGameClock)
        serverClockMs = serverClockStartMs + static_cast<std::int64_t>(gameSeconds * 1000.0);
    const std::uint64_t picture = engine::SceneChanges::PictureRevision();
    // Counts the frames in a row that left the picture as it was; a single change sets it back to
    // zero.
    stillFrames = picture == lastPicture ? stillFrames + 1 : 0;
    lastPicture = picture;
}

void GameDriver::HoldForTransfers() {
    // The stand-in answers on its own thread in real time, and the client counts its time-outs on the
    // game's clock: were that clock to run on while the server works, a busy machine would time out
    // answers that a player would have had.
    auto* http = app->System<engine::HttpClient>();
    // Without a client, or with nothing in flight, the step costs no real time. Otherwise the hold
    // is limited, so an answer that never comes still lets the game's clock run on to its own
    // time-out.
    if (!http || http->InFlightCount() == 0) return;
    http->WaitUntil(std::chrono::steady_clock::now() + TRANSFER_HOLD);
}

void GameDriver::Frame() {
    Step(1.0 / 60);
}

void GameDriver::Frame(double seconds) {
    Step(seconds);
}

// Advances in steps of a quarter second and so rounds up: 0.6 seconds become three steps, or 0.75.
// Zero or less passes no time at all.
void GameDriver::PassTime(double seconds) {
    constexpr double STEP = 0.25;
    for (double passed = 0; passed < seconds; passed += STEP) Step(STEP);
}

void GameDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// The condition is tested before the deadline, so it runs at least once even with no time allowed,
// and then once after each step; callers that count frames inside their condition depend on that.
// The limit is real time, while each round moves the game by frameSeconds. Running out records a
// failure with a description of the screen but does not end the test, so callers have to heed the
// false.
bool GameDriver::WaitUntil(const std::function<bool()>& condition, std::string_view what,
                           std::chrono::duration<double> within, double frameSeconds) {
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(within);
    int frames = 0;
    for (;; ++frames) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) break;
        // What the stand-in pushes over its sockets comes in real time too; give its thread a moment.
        if (server && frames > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step(frameSeconds);
    }
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    ADD_FAILURE() << fmt::format("waited {:.1f} s ({} frames) for {}; {}", waited.count(), frames, what,
                                 DescribeScreen());
    return false;
}

// Names the first thing found that is still under way, and an empty text means idle. IsIdle rests
// on this text alone, so whatever a test should wait for has to be reported here. The managers are
// asked only after InstanceExists, since a test may boot just a part of the game.
std::string GameDriver::Busy() const {
    if (auto* http = app->System<engine::HttpClient>(); http && http->ActiveCount() > 0)
        return fmt::format("{} transfers on their way", http->ActiveCount());
    if (auto* cache = app->System<engine::DownloadCache>();
        cache && (cache->ActiveCount() > 0 || cache->HasWorkDue()))
        return "archives being read";
    if (Server::InstanceExists() && Server::Instance()->CurrentRequest())
        return fmt::format("the server asked \"{}\"", Server::Instance()->CurrentRequest()->Command());
    if (AssetManager::InstanceExists()) {
        const auto* assets = AssetManager::Instance();
        if (assets->IsActivelyLoadingBundles() || assets->PendingRequestCount() > 0)
            return fmt::format("{} pictures or sounds being loaded", assets->PendingRequestCount());
    }
    if (UIManager::InstanceExists()) {
        const auto* manager = UIManager::Instance();
        if (const auto goal = manager->GoalScene())
            return fmt::format("the way to \"{}\"", goal->SceneName());
        // Screens in the middle of a transition count as busy: their state differs from the state
        // they are heading for. Entries of the stack that are no AbstractUIAsset have no such
        // states and are passed over.
        for (const auto& asset : manager->FlattenedStack())
            if (const auto* steps = dynamic_cast<const AbstractUIAsset*>(asset.get());
                steps && steps->CurrentState() != steps->GoalState())
                return fmt::format("{} on its way from {} to {}", steps->TransitionHandler().Name(),
                                   engine::EnumName(steps->CurrentState()),
                                   engine::EnumName(steps->GoalState()));
    }
    if (LoadingScreen::InstanceExists() && LoadingScreen::Instance().Owner().ActiveInHierarchy())
        return "the loading screen";
    if (laidOutLastFrame || engine::UISystem::Of(*app).Layouts().PendingCount() > 0) return "the layout";
    return {};
}

bool GameDriver::IsIdle() const {
    return Busy().empty();
}

// Needs both: a picture unchanged for a while and nothing under way. An unchanged picture alone
// could just be waiting for the server, and an idle game may still be playing an animation.
bool GameDriver::IsStill() const {
    return stillFrames >= FRAMES_SETTLED && IsIdle();
}

bool GameDriver::WaitUntilIdle(std::string_view what, std::chrono::duration<double> within) {
    // One idle frame can fall between the end of a request and the start of the next, so the
    // idleness must last for more than FRAMES_SETTLED checks in a row. The picture is not looked
    // at, which makes this the wait for screens whose animations never stop.
    int idle = 0;
    return WaitUntil(
        [&] {
            idle = IsIdle() ? idle + 1 : 0;
            return idle > FRAMES_SETTLED;
        },
        fmt::format("{} (the game to have nothing more on its way)", what), within);
}

bool GameDriver::WaitUntilStill(std::string_view what, std::chrono::duration<double> within) {
    return WaitUntil([this] { return IsStill(); }, fmt::format("{} (the screen to stand still)", what),
                     within);
}

engine::Node* GameDriver::Find(std::string_view path) const {
    engine::Node* found = nullptr;
    app->VisitAllNodes(engine::Search::ActiveOnly, [&](const engine::Node& node) {
        // A path ends with the node's name, so most nodes are told apart by their name alone, without
        // putting together the path of each node of every scene.
        const std::string_view name = node.Name();
        // A cheap first test that may let too much through; EndsWithPath decides. Searching for
        // "Button" passes the name "OkButton" here and is turned down there, because a "k"
        // precedes it. The visit stops at the first match, so if several nodes fit, a longer path
        // is needed to pick out another.
        if (!(path.size() <= name.size() ? name.ends_with(path) : path.ends_with(name))) return true;
        if (!EndsWithPath(node.Path(), path)) return true;
        found = const_cast<engine::Node*>(&node);
        return false;
    });
    return found;
}

// Returns null after a time-out, with the failure already recorded. The node may be destroyed by
// any later frame, so it should be looked up again after stepping.
engine::Node* GameDriver::WaitFor(std::string_view path, std::chrono::duration<double> within) {
    engine::Node* node = nullptr;
    WaitUntil([&] { return (node = Find(path)) != nullptr; }, fmt::format("\"{}\" to appear", path), within);
    return node;
}

bool GameDriver::WaitForGone(std::string_view path, std::chrono::duration<double> within) {
    return WaitUntil([&] { return Find(path) == nullptr; }, fmt::format("\"{}\" to go", path), within);
}

engine::Node* GameDriver::WaitUntilReachable(std::string_view path, std::chrono::duration<double> within) {
    if (!WaitUntil([&] { return TakesAPress(path); }, fmt::format("\"{}\" to take a press", path), within))
        return nullptr;
    return Find(path);
}

bool GameDriver::TakesAPress(std::string_view path) const {
    // The control may be the node itself or lie inside it, as a spawned button's face does.
    const auto* node = Find(path);
    if (!node) return false;
    const std::string at = node->Path();
    // The added slash keeps "Shop" from being answered by a control in "Shop2", whose path merely
    // begins with the same letters.
    return std::ranges::any_of(ReachableControls(), [&](const Control& control) {
        return control.path == at || control.path.starts_with(at + "/");
    });
}

engine::Node* GameDriver::WaitUntilAtRest(std::string_view path, std::chrono::duration<double> within) {
    engine::Node* node = nullptr;
    std::optional<ScreenRect> last;
    int atRest = 0;
    WaitUntil(
        [&] {
            node = Find(path);
            const auto rect = node ? RectOnScreen(*node, options.screen) : std::nullopt;
            // The rectangles must be exactly equal, so even a slow slide counts as movement. The
            // first sighting has nothing to be compared with, and a node that vanishes sets the
            // count back to zero. Only the place is watched: a node whose picture changes can
            // still be at rest.
            const bool same = rect && last && rect->min == last->min && rect->max == last->max;
            atRest = same ? atRest + 1 : 0;
            last = rect;
            return atRest >= FRAMES_SETTLED;
        },
        fmt::format("\"{}\" to come to rest", path), within);
    return atRest >= FRAMES_SETTLED ? node : nullptr;
}

glm::vec2 GameDriver::ScreenPointOf(const engine::Node& node) const {
    const glm::ivec2 screen = engine::EventSystem::Of(*app).GetInput().ScreenSize();
    // A node with a rectangle is aimed at by its centre, and one in the world by its projected
    // position. If neither can be had, a failure is recorded and the middle of the screen
    // returned, so that the caller can go on with a valid point.
    if (auto rect = RectOnScreen(node, screen)) return rect->Centre();
    if (auto* camera = engine::CameraComponent::Main())
        return glm::vec2(camera->View(screen).WorldToScreenPoint(node.WorldPosition()));
    ADD_FAILURE() << "\"" << node.Path() << "\" has no place on the screen";
    return glm::vec2(screen) * 0.5f;
}

void GameDriver::Click(std::string_view path) {
    auto* node = WaitFor(path);
    if (!node) return;
    Frame();  // What came in this frame is laid out only at its end.
    // A control is pressed once a press would reach it, as a player presses what has come in; what holds no
    // control (a place on a map) is pressed where it is drawn.
    if (!(node = Find(path))) return;
    if (!node->GetComponentsInChildren<engine::Selectable>().empty()) {
        WaitUntil([&] { return TakesAPress(path); }, fmt::format("\"{}\" to take a press", path));
        // Waiting has run frames, in which a screen may have rebuilt its nodes, so the earlier
        // pointer cannot be trusted to be alive and the path is looked up once more.
        if (!(node = Find(path))) return;
    }
    ClickAt(ScreenPointOf(*node));
}

void GameDriver::ClickAt(glm::vec2 screenPoint) {
    using engine::EventSystem;
    // Two separate clicks on one spot would otherwise count as a double click, so enough game time
    // is let pass first. If the limit were 0.3 seconds, the last click at 10.0 and the clock at
    // 10.15, the wait would be 0.2, which PassTime makes one step of 0.25.
    if (lastClickPoint && glm::distance(*lastClickPoint, screenPoint) <= EventSystem::doubleClickDistance) {
        const double wait = lastClickSeconds + EventSystem::doubleClickSeconds + 0.05 - gameSeconds;
        if (wait > 0) PassTime(wait);
    }
    Input().MovePointer(0, screenPoint);
    // Press and release fall into separate frames, so the game sees the pointer held down for one
    // frame before it is let go.
    Input().PressPointer(0, screenPoint);
    Frame();
    Input().ReleasePointer(0, screenPoint);
    Frame();
    lastClickPoint = screenPoint;
    lastClickSeconds = gameSeconds;
}

void GameDriver::DoubleClickAt(glm::vec2 screenPoint) {
    // Forgetting the last point skips the wait in ClickAt, once for a click made earlier and once
    // between these two. The second click leaves its point behind, so a single click that follows
    // is kept apart again.
    lastClickPoint.reset();
    ClickAt(screenPoint);
    lastClickPoint.reset();
    ClickAt(screenPoint);
}

void GameDriver::Drag(std::string_view from, std::string_view to, int steps) {
    auto* start = WaitFor(from);
    auto* end = WaitFor(to);
    // The points are taken only after both waits, because waiting runs frames in which the start
    // may still move.
    if (start && end) DragBetween(ScreenPointOf(*start), ScreenPointOf(*end), steps);
}

void GameDriver::DragBetween(glm::vec2 from, glm::vec2 to, int steps) {
    Input().MovePointer(0, from);
    Input().PressPointer(0, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        // The last move lands exactly on the goal: four steps from x 0 to 100 go through 25, 50,
        // 75 and 100. Each has a frame of its own, so the game sees a movement and not a jump.
        Input().MovePointer(0, from + (to - from) * (float(i) / float(steps)));
        Frame();
    }
    Input().ReleasePointer(0, to);
    Frame();
}

void GameDriver::Scroll(std::string_view path, float amount) {
    if (auto* node = WaitFor(path)) {
        // The scroll itself carries no position, so the pointer is first put over the node that
        // should receive it.
        Input().MovePointer(0, ScreenPointOf(*node));
        Input().Scroll({0, amount});
        Frame();
    }
}

void GameDriver::Press(engine::Key key) {
    Input().PressKey(key);
    Frame();
}

void GameDriver::Type(std::string_view text) {
    Input().TypeText(std::string(text));
    Frame();
}

// Stands for one error that contains the text, so an error that comes twice has to be announced
// twice. It must be called before the error is logged; otherwise that error already counts as
// unexpected.
void GameDriver::ExpectError(std::string text) {
    expected.push_back(std::move(text));
}

void GameDriver::Record(engine::LogLevel level, std::string_view message) {
    lines.emplace_back(message);
    if (level != engine::LogLevel::Error) return;
    errors.emplace_back(message);
    // The earliest announced text that occurs in the message is used up by it. With "timeout"
    // announced once, a second message about a timeout is unexpected. Errors also go into their
    // own list whatever becomes of them here, even when errors are allowed.
    auto it = std::find_if(expected.begin(), expected.end(), [&](const std::string& text) {
        return message.find(text) != std::string_view::npos;
    });
    if (it != expected.end()) {
        expected.erase(it);
    } else if (!allowErrors) {
        unexpected.emplace_back(message);
    }
}

void GameDriver::CheckErrors() {
    for (const auto& message : unexpected) ADD_FAILURE() << "an error was logged: " << message;
    for (const auto& text : expected) ADD_FAILURE() << "the expected error never came: " << text;
    // Emptied after reporting, so that a test may check midway without the destructor reporting
    // the same messages again.
    unexpected.clear();
    expected.clear();
}

void GameDriver::SetScreen(glm::ivec2 size) {
    options.screen = size;
    Input().SetScreenSize(size);
    // The device was made for the old size; Snapshot creates a new one when it finds none.
    device.reset();
    // The canvases take the new size in the next frame, and what their new sizes mark in the frames after.
    Frame();
    WaitUntil(
        [this] { return !laidOutLastFrame && engine::UISystem::Of(*app).Layouts().PendingCount() == 0; },
        fmt::format("the screen to be laid out at {}x{}", size.x, size.y));
}

std::vector<GameDriver::Control> GameDriver::ReachableControls() const {
    std::vector<Control> controls;
    const glm::ivec2 screen = options.screen;
    auto& events = engine::EventSystem::Of(*app);
    for (auto* control : app->FindObjectsOfType<engine::Selectable>()) {
        if (!control->Enabled() || !control->IsInteractable()) continue;
        const auto rect = RectOnScreen(control->Owner(), screen);
        if (!rect || ClippedAway(control->Owner(), *rect, screen)) continue;
        const glm::vec2 point = rect->Centre();
        // The far edges are outside: on a screen 1280 wide, the last valid x lies just below 1280.
        if (point.x < 0 || point.y < 0 || point.x >= float(screen.x) || point.y >= float(screen.y)) continue;
        // Asks what a press at the centre would really hit, then climbs from there. A hit on a
        // button's label leads up to the button, which is therefore reachable; a hit on a window
        // lying over it never arrives at the button, so it is left out.
        const engine::Node* hit = events.Pick(point);
        while (hit && hit != &control->Owner()) hit = hit->Parent();
        if (hit) controls.push_back({control->Owner().Path(), point});
    }
    return controls;
}

std::vector<std::string> GameDriver::Problems() const {
    std::vector<std::string> problems;
    const glm::ivec2 screen = options.screen;
    static const std::regex placeholder(R"(\{[0-9]+\})");
    for (auto* text : app->FindObjectsOfType<engine::Text>()) {
        if (!text->Enabled()) continue;
        const std::string path = text->Owner().Path();
        // A mark such as "{0}" in a shown text means that its value was never filled in.
        if (std::regex_search(text->GetText(), placeholder))
            problems.push_back(fmt::format("\"{}\" shows a place holder: \"{}\"", path, text->GetText()));
        if (text->Layout().Overflows())
            problems.push_back(fmt::format("\"{}\" overflows its box: \"{}\"", path, text->GetText()));
    }
    for (auto* image : app->FindObjectsOfType<engine::Image>()) {
        if (!image->Enabled()) continue;
        const engine::Sprite* sprite = image->ActiveSprite();
        // An image without a sprite is a plain coloured area and no problem. One whose sprite is
        // called "Error" or has no texture is reported.
        if (sprite && (sprite->Name() == "Error" || !sprite->SourceTexture()))
            problems.push_back(fmt::format("\"{}\" is missing its picture", image->Owner().Path()));
    }
    for (auto* control : app->FindObjectsOfType<engine::Selectable>()) {
        if (!control->Enabled()) continue;
        const auto rect = RectOnScreen(control->Owner(), screen);
        if (!rect || ClippedAway(control->Owner(), *rect, screen)) continue;
        const float slack = 1;
        // Controls that a mask hides completely were skipped above, since a list may well reach
        // beyond the screen. What remains may stick out by a pixel, to allow for rounding.
        if (rect->min.x < -slack || rect->min.y < -slack || rect->max.x > float(screen.x) + slack ||
            rect->max.y > float(screen.y) + slack)
            problems.push_back(fmt::format("\"{}\" lies outside the screen ({:.0f},{:.0f})-({:.0f},{:.0f})",
                                           control->Owner().Path(), rect->min.x, rect->min.y, rect->max.x,
                                           rect->max.y));
    }
    // Overlaps already brings in the results of CoveredPlaces, so that is not called here as well.
    for (auto& problem : Overlaps()) problems.push_back(std::move(problem));
    for (auto& problem : CoveredBars()) problems.push_back(std::move(problem));
    return problems;
}

std::vector<std::string> GameDriver::Overlaps() const {
    const auto shown = Shown::Of(app->FindObjectsOfType<engine::Selectable>(),
                                 app->FindObjectsOfType<engine::Text>(), options.screen);
    std::vector<std::string> problems;
    // Starting the inner loop after the outer index compares each pair once and nothing with
    // itself.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            // What another canvas draws is another layer: a window over the screen that opened it.
            if (a.canvas != b.canvas || OverlayAbove(*a.node) != OverlayAbove(*b.node)) continue;
            if (!Overlap(a.rect, b.rect) || SeenAsOne(a, b)) continue;
            problems.push_back(fmt::format("\"{}\" and \"{}\" overlap at {}", a.node->Path(), b.node->Path(),
                                           Shared(a.rect, b.rect)));
        }
    }
    for (auto& problem : CoveredPlaces()) problems.push_back(std::move(problem));
    return problems;
}

// Works in three steps: it gathers the active places, drops those hidden behind something else,
// and then compares the rest with the heads-up bars and with each other. World renderers have no
// canvas, so Overlaps cannot see them through its list of controls and texts.
std::vector<std::string> GameDriver::CoveredPlaces() const {
    std::vector<const engine::Node*> shownPlaces;
    for (auto* town : app->FindObjectsOfType<TownButton>())
        if (town->Owner().ActiveInHierarchy()) shownPlaces.push_back(&town->Owner());
    for (auto* node : app->FindObjectsOfType<ScrollMapNodeBase>())
        if (node->Owner().ActiveInHierarchy()) shownPlaces.push_back(&node->Owner());
    const auto inPlaceOrBar = [&](const engine::Node* node) {
        for (; node; node = node->Parent())
            if (std::ranges::find(shownPlaces, node) != shownPlaces.end() ||
                node->GetComponent<CurrencyBar>() || node->GetComponent<PlayerNavBar>())
                return true;
        return false;
    };
    // A place behind a window that covers the map, as a dialogue's backdrop does, is not seen at all.
    auto& events = engine::EventSystem::Of(*app);
    std::vector<Place> places;
    for (const auto* node : shownPlaces) {
        auto place = Place::Of(*node, options.screen);
        if (place.pieces.empty()) continue;
        // The centre of the first piece stands for the whole place. A hit on nothing, on a place
        // or on a bar keeps it in the list; a place under a bar must stay, as that is just what is
        // reported below.
        const engine::Node* hit = events.Pick(place.pieces.front().second.Centre());
        if (hit && !inPlaceOrBar(hit)) continue;
        places.push_back(std::move(place));
    }
    std::vector<std::string> problems;
    // The heads-up bars stand over the map: a place under one of their controls or texts is hidden.
    std::vector<Shown> bars;
    const auto addBar = [&](const engine::Node& bar) {
        for (auto& shown : Shown::Of(bar.GetComponentsInChildren<engine::Selectable>(),
                                     bar.GetComponentsInChildren<engine::Text>(), options.screen))
            bars.push_back(shown);
    };
    for (auto* bar : app->FindObjectsOfType<CurrencyBar>()) addBar(bar->Owner());
    for (auto* bar : app->FindObjectsOfType<PlayerNavBar>()) addBar(bar->Owner());
    const ScreenRect screen{glm::vec2(0), glm::vec2(options.screen)};
    for (const auto& place : places) {
        // The permission covers the bars only: places that lie over each other are still looked
        // for afterwards.
        if (placesMayLieUnderTheBars) break;
        // A place that the screen's edge cuts is one the map has scrolled away: it is not laid out there.
        if (!std::ranges::all_of(place.pieces,
                                 [&](const auto& piece) { return Contains(screen, piece.second); }))
            continue;
        // One report for each place is enough, so the search ends at the first piece that a bar's
        // control or text overlaps.
        for (const auto& [piece, rect] : place.pieces) {
            const auto over =
                std::ranges::find_if(bars, [&](const Shown& bar) { return Overlap(rect, bar.rect); });
            if (over == bars.end()) continue;
            problems.push_back(fmt::format("\"{}\" of the heads-up bars covers the place \"{}\" ({}) at {}",
                                           over->node->Path(), place.name, piece->Name(),
                                           Shared(rect, over->rect)));
            break;
        }
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            // A place inside another is part of its drawing, so the two may share their area.
            if (places[i].node->IsChildOf(places[j].node) || places[j].node->IsChildOf(places[i].node))
                continue;
            for (const auto& [mine, rect] : places[i].pieces) {
                const auto covered = std::ranges::find_if(
                    places[j].pieces, [&](const auto& piece) { return Overlap(rect, piece.second); });
                if (covered == places[j].pieces.end()) continue;
                problems.push_back(fmt::format(
                    "the places \"{}\" ({}) and \"{}\" ({}) cover each other at {}", places[i].name,
                    mine->Name(), places[j].name, covered->first->Name(), Shared(rect, covered->second)));
                // Leaves after the first shared area, so a pair is reported once however many of
                // its pieces meet.
                break;
            }
        }
    }
    return problems;
}

std::vector<std::string> GameDriver::CoveredBars() const {
    const glm::ivec2 screen = options.screen;
    const auto within = [&](const engine::Node& root) {
        return Shown::Of(root.GetComponentsInChildren<engine::Selectable>(),
                         root.GetComponentsInChildren<engine::Text>(), screen);
    };
    // The bars are measured once, before the loop over the windows. They are kept as their
    // separate controls and texts, so a window may reach into the empty space between those.
    std::vector<std::pair<const engine::Node*, std::vector<Shown>>> bars;
    for (auto* bar : app->FindObjectsOfType<CurrencyBar>())
        bars.emplace_back(&bar->Owner(), within(bar->Owner()));
    for (auto* bar : app->FindObjectsOfType<PlayerNavBar>())
        bars.emplace_back(&bar->Owner(), within(bar->Owner()));

    std::vector<std::string> problems;
    for (auto* window : app->FindObjectsOfType<WindowFrameTemplate>()) {
        // The frame's rectangle and what it shows: its title plate stands out above it. The frame's
        // pictures reach further, with their shadows.
        auto frame = RectOnScreen(window->Owner(), screen);
        // A window without a rectangle, or one faded out completely, covers nothing.
        if (!frame || GroupAlpha(window->Owner()) <= 0) continue;
        for (const auto& piece : within(window->Owner())) {
            frame->min = glm::min(frame->min, piece.rect.min);
            frame->max = glm::max(frame->max, piece.rect.max);
        }
        for (const auto& [bar, pieces] : bars) {
            const auto covered =
                std::ranges::find_if(pieces, [&](const Shown& piece) { return Overlap(*frame, piece.rect); });
            if (covered == pieces.end()) continue;
            problems.push_back(fmt::format("\"{}\" covers \"{}\" of the heads-up bars at {}",
                                           window->Owner().Path(), covered->node->Path(),
                                           Shared(*frame, covered->rect)));
        }
    }
    return problems;
}

std::vector<std::string> GameDriver::SmallTexts(const engine::Node& root, float smallest) const {
    const glm::ivec2 screen = options.screen;
    // Sizes are compared in units of a screen 720 high, so one limit serves all resolutions: at a
    // height of 1440, a unit is two pixels.
    const float pixelsPerUnit = float(screen.y) / 720.0f;
    std::vector<std::string> problems;
    for (auto* text : root.GetComponentsInChildren<engine::Text>()) {
        if (!text->Enabled() || text->GetColor().a <= 0 || GroupAlpha(text->Owner()) <= 0) continue;
        const auto shown = TextOnScreen(*text, screen);
        // Texts that are masked away entirely are not judged, as nobody can read them where they
        // are.
        if (!shown || !Unmasked(text->Owner(), *shown, screen)) continue;
        const auto* rect = text->Owner().GetComponent<engine::RectTransform>();
        const auto box = RectOnScreen(text->Owner(), screen);
        if (!rect || !box || rect->Size().y <= 0) continue;
        // The box's height on the screen against its own gives what the nodes above it scale it by.
        const float scale = (box->max.y - box->min.y) / rect->Size().y;
        float least = std::numeric_limits<float>::max();
        for (const auto& glyph : text->Layout().Glyphs()) least = std::min(least, glyph.size);
        if (least == std::numeric_limits<float>::max()) continue;
        // If the smallest glyph is 20 and a box 50 high is drawn 60 pixels high, the scale is 1.2
        // and the glyph 24 pixels. On a screen 1440 high that makes 12 units.
        const float drawn = least * scale / pixelsPerUnit;
        // The small allowance absorbs rounding, so 11.96 still passes for a limit of 12.
        if (drawn < smallest - 0.05f)
            problems.push_back(fmt::format("\"{}\" is drawn at {:.1f}: \"{}\"",
                                           text->Owner().Path().substr(root.Path().size()), drawn,
                                           text->GetText()));
    }
    return problems;
}

// Supplies the text for a failed wait. It only reads and never steps the game, so it describes the
// very frame in which the wait gave up.
std::string GameDriver::DescribeScreen() const {
    std::vector<std::string> parts;
    std::vector<std::string> scenes;
    for (const auto* scene : app->LoadedScenes()) scenes.push_back(scene->Name());
    const auto current = UIManager::InstanceExists() ? UIManager::Instance()->CurrentScene() : nullptr;
    parts.push_back(fmt::format("the screen showed the scene \"{}\" (loaded: {})",
                                current ? current->SceneName() : std::string(), fmt::join(scenes, ", ")));

    std::vector<std::string> windows;
    // A window's frame is spawned into the node named for the window's place ("Frame"), under its root.
    for (auto* frame : app->FindObjectsOfType<WindowFrameSpawner>()) {
        if (GroupAlpha(frame->Owner()) <= 0) continue;
        const engine::Node* root = frame->Owner().Parent();
        windows.push_back(root ? root->Name() : frame->Owner().Name());
    }
    if (!windows.empty()) parts.push_back(fmt::format("the windows {}", fmt::join(windows, ", ")));
    if (LoadingScreen::InstanceExists() && LoadingScreen::Instance().Owner().ActiveInHierarchy())
        parts.push_back(fmt::format("the loading screen, held by {}",
                                    fmt::join(LoadingScreen::Instance().Requestors(), ", ")));
    if (const auto busy = Busy(); !busy.empty())
        parts.push_back("still on its way: " + busy);
    else if (stillFrames < FRAMES_SETTLED)
        parts.push_back(fmt::format("the picture changed {} frames ago", stillFrames));

    // The texts in reading order, each cut short: enough to tell one screen from another.
    constexpr std::size_t TEXTS_AT_MOST = 16;
    constexpr std::size_t TEXT_LENGTH = 40;
    auto texts = Shown::Of({}, app->FindObjectsOfType<engine::Text>(), options.screen);
    std::ranges::stable_sort(texts, [](const Shown& a, const Shown& b) {
        // The swapped sides sort by the upper edge from high to low and, for equal edges, from
        // left to right. A text whose top is at 700 precedes one at 650, as y grows upwards.
        return std::tie(b.rect.max.y, a.rect.min.x) < std::tie(a.rect.max.y, b.rect.min.x);
    });
    std::vector<std::string> quoted;
    for (const auto& text : texts) {
        if (quoted.size() == TEXTS_AT_MOST) break;
        std::string content = text.node->GetComponent<engine::Text>()->GetText();
        std::ranges::replace(content, '\n', ' ');
        if (content.empty()) continue;
        if (content.size() > TEXT_LENGTH) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to
            // where that character starts. If a two-byte letter fills bytes 39 and 40, the cut
            // goes from 40 to 39 and leaves the letter out whole.
            std::size_t cut = TEXT_LENGTH;
            while (cut > 0 && (static_cast<unsigned char>(content[cut]) & 0xC0) == 0x80) --cut;
            content = content.substr(0, cut) + "...";
        }
        quoted.push_back(fmt::format("\"{}\"", content));
    }
    if (!quoted.empty())
        parts.push_back(fmt::format("the texts {}{}", fmt::join(quoted, " "),
                                    texts.size() > quoted.size() ? " and more" : ""));
    return fmt::format("{}", fmt::join(parts, "; "));
}

std::vector<std::string> GameDriver::Snapshot(std::string_view name) {
    // Steps once, so that input or changes made since the last frame are in the picture.
    Frame();
    if (!device) device = engine::RenderDevice::Offscreen(options.screen.x, options.screen.y);
    auto& renderer = engine::FrameRenderer::Of(*app);
    device->Invalidate();
    device->DrawFrame(renderer.Frame(), renderer.Background());
    const auto folder = std::filesystem::path(corvel::build::SCREENS_DIR) / CurrentTestName();
    std::filesystem::create_directories(folder);
    // The name and the size make up the file name within the test's folder, so two snapshots of
    // one test at the same size need different names.
    const auto file = folder / fmt::format("{}-{}x{}.png", name, options.screen.x, options.screen.y);
    device->CaptureFrame()->SavePng(file);
    lastSnapshot = file;
    // The problems are recorded as failures and also returned, so taking a picture always checks
    // the layout too.
    auto problems = Problems();
    for (const auto& problem : problems) ADD_FAILURE() << "snapshot " << name << ": " << problem;
    return problems;
}

}  // namespace corvel::testing
