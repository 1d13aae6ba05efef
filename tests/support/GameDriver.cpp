#include "support/GameDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include <fmt/format.h>

#include "engine/EngineTypes.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "support/StandInServer.h"

namespace corvel::testing {

namespace {

std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? fmt::format("{}.{}", info->test_suite_name(), info->name()) : "outside-a-test";
}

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
    std::ofstream(root / "Config" / "app-info.json") << fmt::format(
        R"({{"gameName": "Corvel", "contentURL": "{0}/content/", "phpURL": "{0}/", "companyURL": "{0}/support",
  "serverURL": "{0}/server-config", "chatConfig": {{"hostname": "http://127.0.0.1", "port": {1}}},
  "forumURL": "{0}/support", "discordURL": "{0}/support"}})",
        url, port);
}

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

std::optional<ScreenRect> RectOnScreen(const engine::Node& node, glm::ivec2 screen) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::WorldCorners corners = rect->GetWorldCorners();
    std::array<glm::vec3, 4> points{corners.bottomLeft, corners.topLeft, corners.topRight,
                                    corners.bottomRight};
    auto* canvas = engine::Canvas::Of(node);
    const bool overlay = canvas && canvas->RootCanvas().Mode() == engine::CanvasMode::ScreenSpaceOverlay;
    if (!overlay) {
        // A world-space canvas is seen through the main camera.
        auto* camera = engine::CameraComponent::Main();
        if (!camera) return std::nullopt;
        const engine::Camera view = camera->View(screen);
        for (auto& point : points) point = view.WorldToScreenPoint(point);
    }
    ScreenRect result{glm::vec2(points[0]), glm::vec2(points[0])};
    for (const auto& point : points) {
        result.min = glm::min(result.min, glm::vec2(point));
        result.max = glm::max(result.max, glm::vec2(point));
    }
    return result;
}

/// Whether an ancestor with a clipping mask hides the whole node; such nodes are scrolled out of view.
bool ClippedAway(const engine::Node& node, const ScreenRect& rect, glm::ivec2 screen) {
    for (const engine::Node* parent = node.Parent(); parent; parent = parent->Parent()) {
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

}  // namespace

GameDriver::GameDriver(Options givenOptions)
    : options(std::move(givenOptions)),
      scratch(options.scratch.empty() ? MakeScratch() : options.scratch),
      keepScratch(!options.scratch.empty()) {
    std::filesystem::create_directories(scratch);
    sink = std::make_unique<engine::ScopedLogSink>(
        [this](engine::LogLevel level, std::string_view message) { Record(level, message); });

    const auto overrides = scratch / "package";
    if (options.standIn) {
        standin::Settings settings;
        settings.adminPassword = options.standInAdminPassword;
        if (options.standInFollowsGameClock) {
            serverClockStartMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
            serverClockMs = serverClockStartMs;
        }
        server = MakeStandIn(std::move(settings), 0);
        standInPort = server->Port();
        for (const auto& rule : options.faults) server->InjectFault(rule);
        WriteAppInfo(overrides, server->Url(), server->Port());
    }
    engine::Application::Options appOptions;
    appOptions.resourceRoots = {overrides, CORVEL_SOURCE_PACKAGE, CORVEL_BUILT_PACKAGE};
    appOptions.seed = options.seed;
    appOptions.virtualClock = true;
    app = std::make_unique<engine::Application>(appOptions);
    Input().SetScreenSize(options.screen);
    engine::RegisterEngineTypes(*app);
    engine::UISystem::Of(*app);
    engine::FrameRenderer::Of(*app);
    if (options.boot) options.boot(*app, *this);
    // A link that the test presses must not start the desktop's browser; "true" takes the address and ends.
    if (auto* services = app->FindService<engine::PlatformServices>())
        services->urls = std::make_shared<engine::UrlOpener>("true");
    Frame();  // Lays out what the boot made, so that the first click lands where it is drawn.
}

GameDriver::~GameDriver() {
    // The game goes first, so that what it logs while closing counts, and the server outlives its clients.
    app.reset();
    server.reset();
    sink.reset();
    CheckErrors();
    std::error_code ignored;
    if (!keepScratch) std::filesystem::remove_all(scratch, ignored);
}

engine::Input& GameDriver::Input() {
    return engine::EventSystem::Of(*app).GetInput();
}

std::string GameDriver::StandInUrl() const {
    return server ? server->Url() : std::string();
}

std::unique_ptr<StandInServer> GameDriver::MakeStandIn(standin::Settings settings, std::uint16_t port) {
    StandInServer::Setup setup;
    setup.port = port;
    setup.worldFolder = options.standInWorld;
    if (options.standInFollowsGameClock) setup.clock = [this] { return serverClockMs.load(); };
    return std::make_unique<StandInServer>(scratch / "standin", std::move(settings), std::move(setup));
}

void GameDriver::StopStandIn() {
    server.reset();
}

void GameDriver::StartStandIn() {
    if (server || !options.standIn) return;
    standin::Settings settings;
    settings.adminPassword = options.standInAdminPassword;
    server = MakeStandIn(std::move(settings), standInPort);
}

standin::StandIn* GameDriver::StandIn() {
    return server ? &server->StandIn() : nullptr;
}

void GameDriver::Step(double seconds) {
    app->Step(seconds);
    gameSeconds += seconds;
    if (options.standInFollowsGameClock)
        serverClockMs = serverClockStartMs + static_cast<std::int64_t>(gameSeconds * 1000.0);
}

void GameDriver::Frame() {
    Step(1.0 / 60);
}

void GameDriver::Frame(double seconds) {
    Step(seconds);
}

void GameDriver::PassTime(double seconds) {
    constexpr double STEP = 0.25;
    for (double passed = 0; passed < seconds; passed += STEP) {
        Step(STEP);
        if (server) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void GameDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

bool GameDriver::WaitUntil(const std::function<bool()>& condition, std::string_view what, int maxFrames) {
    for (int frame = 0; frame <= maxFrames; ++frame) {
        if (condition()) return true;
        // Answers from the stand-in arrive on real time; give its thread a moment between frames.
        if (server && frame > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    ADD_FAILURE() << "waited " << maxFrames << " frames for " << what;
    return false;
}

engine::Node* GameDriver::Find(std::string_view path) const {
    engine::Node* found = nullptr;
    app->VisitAllNodes(engine::Search::ActiveOnly, [&](const engine::Node& node) {
        if (!EndsWithPath(node.Path(), path)) return true;
        found = const_cast<engine::Node*>(&node);
        return false;
    });
    return found;
}

engine::Node* GameDriver::WaitFor(std::string_view path, int maxFrames) {
    engine::Node* node = nullptr;
    WaitUntil([&] { return (node = Find(path)) != nullptr; }, fmt::format("\"{}\" to appear", path),
              maxFrames);
    return node;
}

glm::vec2 GameDriver::ScreenPointOf(const engine::Node& node) const {
    const glm::ivec2 screen = engine::EventSystem::Of(*app).GetInput().ScreenSize();
    if (auto rect = RectOnScreen(node, screen)) return rect->Centre();
    if (auto* camera = engine::CameraComponent::Main())
        return glm::vec2(camera->View(screen).WorldToScreenPoint(node.WorldPosition()));
    ADD_FAILURE() << "\"" << node.Path() << "\" has no place on the screen";
    return glm::vec2(screen) * 0.5f;
}

void GameDriver::Click(std::string_view path) {
    if (!WaitFor(path)) return;
    Frame();  // What came in this frame is laid out only at its end.
    if (auto* node = Find(path)) ClickAt(ScreenPointOf(*node));
}

void GameDriver::ClickAt(glm::vec2 screenPoint) {
    Input().MovePointer(0, screenPoint);
    Input().PressPointer(0, screenPoint);
    Frame();
    Input().ReleasePointer(0, screenPoint);
    Frame();
}

void GameDriver::Drag(std::string_view from, std::string_view to, int steps) {
    auto* start = WaitFor(from);
    auto* end = WaitFor(to);
    if (start && end) DragBetween(ScreenPointOf(*start), ScreenPointOf(*end), steps);
}

void GameDriver::DragBetween(glm::vec2 from, glm::vec2 to, int steps) {
    Input().MovePointer(0, from);
    Input().PressPointer(0, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        Input().MovePointer(0, from + (to - from) * (float(i) / float(steps)));
        Frame();
    }
    Input().ReleasePointer(0, to);
    Frame();
}

void GameDriver::Scroll(std::string_view path, float amount) {
    if (auto* node = WaitFor(path)) {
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

void GameDriver::ExpectError(std::string text) {
    expected.push_back(std::move(text));
}

void GameDriver::Record(engine::LogLevel level, std::string_view message) {
    lines.emplace_back(message);
    if (level != engine::LogLevel::Error) return;
    errors.emplace_back(message);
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
    unexpected.clear();
    expected.clear();
}

void GameDriver::SetScreen(glm::ivec2 size) {
    options.screen = size;
    Input().SetScreenSize(size);
    device.reset();
    Frame();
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
        if (point.x < 0 || point.y < 0 || point.x >= float(screen.x) || point.y >= float(screen.y)) continue;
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
        if (std::regex_search(text->GetText(), placeholder))
            problems.push_back(fmt::format("\"{}\" shows a place holder: \"{}\"", path, text->GetText()));
        if (text->Layout().Overflows())
            problems.push_back(fmt::format("\"{}\" overflows its box: \"{}\"", path, text->GetText()));
    }
    for (auto* image : app->FindObjectsOfType<engine::Image>()) {
        if (!image->Enabled()) continue;
        const engine::Sprite* sprite = image->ActiveSprite();
        if (sprite && (sprite->Name() == "Error" || !sprite->SourceTexture()))
            problems.push_back(fmt::format("\"{}\" is missing its picture", image->Owner().Path()));
    }
    for (auto* control : app->FindObjectsOfType<engine::Selectable>()) {
        if (!control->Enabled()) continue;
        const auto rect = RectOnScreen(control->Owner(), screen);
        if (!rect || ClippedAway(control->Owner(), *rect, screen)) continue;
        const float slack = 1;
        if (rect->min.x < -slack || rect->min.y < -slack || rect->max.x > float(screen.x) + slack ||
            rect->max.y > float(screen.y) + slack)
            problems.push_back(fmt::format("\"{}\" lies outside the screen ({:.0f},{:.0f})-({:.0f},{:.0f})",
                                           control->Owner().Path(), rect->min.x, rect->min.y, rect->max.x,
                                           rect->max.y));
    }
    return problems;
}

std::vector<std::string> GameDriver::Snapshot(std::string_view name) {
    Frame();
    if (!device) device = engine::RenderDevice::Offscreen(options.screen.x, options.screen.y);
    auto& renderer = engine::FrameRenderer::Of(*app);
    device->Invalidate();
    device->DrawFrame(renderer.Frame(), renderer.Background());
    const auto folder = std::filesystem::path(CORVEL_SCREENS_DIR) / CurrentTestName();
    std::filesystem::create_directories(folder);
    const auto file = folder / fmt::format("{}-{}x{}.png", name, options.screen.x, options.screen.y);
    device->CaptureFrame()->SavePng(file);
    lastSnapshot = file;
    auto problems = Problems();
    for (const auto& problem : problems) ADD_FAILURE() << "snapshot " << name << ": " << problem;
    return problems;
}

}  // namespace corvel::testing
