#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace corvel::engine {
class Node;
class RenderDevice;
}  // namespace corvel::engine

namespace corvel::standin {
class StandIn;
struct Settings;
}  // namespace corvel::standin

namespace corvel::testing {

class StandInServer;

/// Plays the game the way a player does: it boots the application on a virtual clock beside a stand-in
/// server of its own on a loopback port, steps frames, and presses, drags and types with real pointer and
/// key events at the place where a named node is drawn. Any error in the log that the test did not
/// announce fails the test, and Snapshot saves the picture and fails on what a player would see as broken.
///
/// Every wait is bounded by real time, whatever the frames cost on a busy machine. While a transfer is on
/// its way the game's clock holds: the frame waits in real time for the answer, so that the client's
/// time-outs, which run on the game's clock, never fire sooner than a player would see them fire.
class GameDriver {
public:
    /// How long a wait lasts at most, in real time, unless the test gives its own: generous, since the
    /// machine may run other builds beside the test.
    static constexpr std::chrono::seconds WAIT{30};
    /// For what takes many answers, scene loads and pictures in a row: the start-up, a change of screen.
    static constexpr std::chrono::seconds LONG_WAIT{120};
    /// For a whole fight played out, or a road of several.
    static constexpr std::chrono::seconds BATTLE_WAIT{600};
    /// How long one frame waits in real time for a transfer on its way before it runs regardless, so that
    /// a server that never answers still lets the wait around it run out.
    static constexpr std::chrono::seconds TRANSFER_HOLD{10};
    /// Frames in a row that a screen must keep still, or a node in its place, to count as settled: a window
    /// that comes in, a panel that slides, moves in every frame until it is done.
    static constexpr int FRAMES_SETTLED = 3;

    struct Options {
        /// The screen in pixels; the canvas is 720 units high whatever its size.
        glm::ivec2 screen{1280, 720};
        std::uint64_t seed = 1;
        /// Whether to run a stand-in server; its address is in StandInUrl and in the app-info resource.
        bool standIn = true;
        /// The stand-in's administrator password, which lets the game make accounts; none refuses them.
        std::string standInAdminPassword;
        /// Whether the stand-in's clock runs with the game's virtual one, from the real time at the start,
        /// so that server time passes as the driver steps frames; else it is the system clock.
        bool standInFollowsGameClock = false;
        /// Where that clock starts, in milliseconds since 1970, in place of the real time: a later launch
        /// can so come back on the same server day or the next. Setting it makes the clock follow the game's.
        std::optional<std::int64_t> standInClockStartMs;
        /// The folder of the stand-in's world (its books and new player); the sample world when empty.
        std::filesystem::path standInWorld;
        /// Where the stand-in's new players start (a file of the world's starts/ folder, such as
        /// "character-step"); its new-player file when empty.
        std::string standInStart;
        /// A folder that a later launch in the same test reuses (its saves and the stand-in's); kept
        /// when the driver ends. By default each driver has a fresh folder of its own, removed at the end.
        std::filesystem::path scratch;
        /// User names whose players the stand-in's chat lets mute and unmute others.
        std::vector<std::string> standInChatModerators;
        /// Fault rules for the stand-in, in force from its first request (see StandInServer::InjectFault).
        std::vector<std::string> faults;
        /// Sets the application up after the driver's own services: registration and the start-up of
        /// what the test plays. The engine's types and the UI are registered before it runs.
        std::function<void(engine::Application&, GameDriver&)> boot;
    };

    explicit GameDriver(Options options);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    engine::Application& App() { return *app; }
    engine::Input& Input();
    /// "http://127.0.0.1:PORT" of the stand-in, or empty without one.
    std::string StandInUrl() const;
    /// The stand-in's server, for the faults that a test injects into its answers; null without one.
    StandInServer* Server() { return server.get(); }
    /// Stops the stand-in as a server that goes down would; what it saved stays in the scratch folder.
    void StopStandIn();
    /// Brings the stand-in back on its old port, from what it saved.
    void StartStandIn();
    /// The stand-in itself, for a test to change the server's side while the game runs; null without one.
    standin::StandIn* StandIn();
    /// A folder of the test's own that the run may write into (preferences, downloads, the stand-in's saves).
    const std::filesystem::path& Scratch() const { return scratch; }

    /// One frame of a sixtieth of a second of the game's time. A transfer on its way holds it first.
    void Frame();
    /// One frame that lasts the given seconds, as after a stall.
    void Frame(double seconds);
    /// Exactly so many frames, for a test whose point is a number of frames; to wait for something, wait
    /// for it.
    void Frames(int count);
    /// Lets the game's time pass in steps of a quarter of a second, for a span that is itself the point (a
    /// count-down, a timer) and that no animation needs to show frame by frame.
    void PassTime(double seconds);
    /// Steps frames until the condition holds. Once the real time given has passed it fails the test,
    /// naming what it waited for and what the screen showed, and returns false. Each frame lasts a
    /// sixtieth of a second of the game's time, or the seconds given: longer frames, as on a slow device,
    /// for a stretch of play whose outcome alone is looked at, such as the enemies' turns of a battle.
    bool WaitUntil(const std::function<bool()>& condition, std::string_view what,
                   std::chrono::duration<double> within = WAIT, double frameSeconds = 1.0 / 60);
    /// Waits until the screen stands still: nothing on its way from the server or the disk, no scene to
    /// load, the loading screen gone whole, and a frame that draws what the one before it drew. A window
    /// has then come in, its rows and pictures are in place, and what fades has faded.
    bool WaitUntilStill(std::string_view what, std::chrono::duration<double> within = WAIT);
    /// Whether the screen stands still now, as WaitUntilStill waits for it to.
    bool IsStill() const;
    /// Waits until the game has had nothing on its way for a few frames, as WaitUntilStill does, whatever
    /// moves on the screen: for a screen that never stands still, such as a battle whose figures breathe,
    /// and for a press that should bring nothing.
    bool WaitUntilIdle(std::string_view what, std::chrono::duration<double> within = WAIT);
    /// Whether nothing is on its way now: no transfer or request, no picture or archive loading, no change of
    /// screen, no window coming or going, no loading screen, and nothing laid out in the last frame.
    bool IsIdle() const;
    /// What the screen shows, in brief: the scenes, the windows, the loading screen, what the server is
    /// asked, and the texts.
    std::string DescribeScreen() const;

    /// The first active node whose path ends with the given one ("Camp/Rest" or "Rest"), or null.
    engine::Node* Find(std::string_view path) const;
    /// Waits until such a node is active, then returns it; null (and a failed test) if it never is.
    engine::Node* WaitFor(std::string_view path, std::chrono::duration<double> within = WAIT);
    /// Waits until no such node is active: a window closed, a box dismissed.
    bool WaitForGone(std::string_view path, std::chrono::duration<double> within = WAIT);
    /// Waits until a click at the centre of such a control would reach it: a button that has come in and
    /// takes presses, with nothing over it. Returns the node, or null (and a failed test).
    engine::Node* WaitUntilReachable(std::string_view path, std::chrono::duration<double> within = WAIT);
    /// Waits until such a node is active and has stood in the same place on the screen for a few frames: a
    /// panel slid in, a list come to rest. Returns the node, or null (and a failed test).
    engine::Node* WaitUntilAtRest(std::string_view path, std::chrono::duration<double> within = WAIT);
    /// The screen point, in pixels from the bottom left, at the centre of where the node is drawn.
    glm::vec2 ScreenPointOf(const engine::Node& node) const;

    /// Waits for the node, and for a control in it to take a press (enabled, on the screen, nothing over it),
    /// then presses and releases the pointer at its centre. A click near the last one waits first until the
    /// game would not take it for the second press of a double click, as a player's next deliberate click
    /// would; a test of a double click presses through Input() itself.
    void Click(std::string_view path);
    void ClickAt(glm::vec2 screenPoint);
    /// Two clicks at the point a frame apart, as a quick hand's double click.
    void DoubleClickAt(glm::vec2 screenPoint);
    /// Presses at the first node, moves in steps to the second and releases there.
    void Drag(std::string_view from, std::string_view to, int steps = 8);
    void DragBetween(glm::vec2 from, glm::vec2 to, int steps = 8);
    void Scroll(std::string_view path, float amount);
    void Press(engine::Key key);
    /// Types text into whatever has the keyboard.
    void Type(std::string_view text);

    /// Lets one logged error that contains the text pass; the test fails if it never comes.
    void ExpectError(std::string text);
    /// Lets every logged error pass, for a run that breaks the server's answers on purpose and in which
    /// the client rightly logs what it could not read. They are still in Errors.
    void AllowErrors() { allowErrors = true; }
    const std::vector<std::string>& Errors() const { return errors; }
    /// Every line that the run logged, at any level.
    const std::vector<std::string>& LogLines() const { return lines; }

    /// Resizes the screen and waits until everything is laid out at the new size.
    void SetScreen(glm::ivec2 size);
    /// Draws the present frame and saves it as build/screens/<test>/<name>.png. Fails the test on what a
    /// player would see as broken: text that overflows its box, a picture whose sprite is missing, a
    /// control outside the screen, a place holder such as {0} left in a text, controls or texts drawn over
    /// one another, or a window over the heads-up bars. Returns the problems.
    std::vector<std::string> Snapshot(std::string_view name);
    /// Whether a snapshot lets a map's places lie under the heads-up bars: once the player has zoomed into a
    /// map, the pan puts them wherever it likes, the bars' side too.
    void LetPlacesLieUnderTheBars(bool let) { placesMayLieUnderTheBars = let; }
    /// The file that the last Snapshot wrote.
    const std::filesystem::path& LastSnapshot() const { return lastSnapshot; }
    /// A control that a click at its centre would reach: enabled, interactable, on the screen and on top.
    struct Control {
        std::string path;
        glm::vec2 point{0};
    };
    std::vector<Control> ReachableControls() const;
    /// Whether a press at a control that is the node at the path, or lies in it, would reach it now.
    bool TakesAPress(std::string_view path) const;

    /// The problems that Snapshot would report, without drawing.
    std::vector<std::string> Problems() const;
    /// What covers something else on the screen, judged by where each is drawn: controls and texts of one
    /// canvas that share more than a pixel, unless the later drawn lies wholly on a control drawn before it
    /// (a card's texts and buttons, a button's label) or an overlay mark puts one over the other; and places
    /// of a town or a map that cover each other, their pictures, banners and names alike.
    std::vector<std::string> Overlaps() const;
    /// The places of the town or the map on the screen that cover one another, or that the heads-up bars
    /// cover.
    std::vector<std::string> CoveredPlaces() const;
    /// Framed windows drawn over what the currency bar or the nav bar shows.
    std::vector<std::string> CoveredBars() const;
    /// The texts at or below the node that are drawn on the screen, as a player sees them, with letters
    /// smaller than the size given in canvas units (the canvas is 720 units high): each with its path, its
    /// text and the size it is drawn at.
    std::vector<std::string> SmallTexts(const engine::Node& root, float smallest) const;

private:
    void Record(engine::LogLevel level, std::string_view message);
    std::unique_ptr<StandInServer> MakeStandIn(standin::Settings settings, std::uint16_t port);
    void Step(double seconds);
    /// Lets real time pass for a transfer on its way, up to TRANSFER_HOLD, before the game's clock moves.
    void HoldForTransfers();
    /// What the game has on its way, in words; empty when it is idle.
    std::string Busy() const;
    void CheckErrors();

    Options options;
    std::filesystem::path scratch;
    bool keepScratch = false;
    bool allowErrors = false;
    std::filesystem::path lastSnapshot;
    std::unique_ptr<StandInServer> server;
    std::uint16_t standInPort = 0;
    /// The stand-in's clock when it follows the game's: read on the server's thread.
    std::atomic<std::int64_t> serverClockMs = 0;
    std::int64_t serverClockStartMs = 0;
    double gameSeconds = 0;
    /// The frames in a row that drew what the frame before drew, and the picture's revision at the last.
    int stillFrames = 0;
    std::uint64_t lastPicture = 0;
    bool laidOutLastFrame = false;
    bool placesMayLieUnderTheBars = false;
    /// Where and when, on the game's clock, ClickAt last released the pointer.
    std::optional<glm::vec2> lastClickPoint;
    double lastClickSeconds = 0;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::ScopedLogSink> sink;
    std::vector<std::string> expected;
    std::vector<std::string> errors;
    std::vector<std::string> lines;
    std::vector<std::string> unexpected;
};

}  // namespace corvel::testing
