/*
 * Drives the game with random clicks, drags and Escape presses, and records where it gets stuck.
 * Play alternates a move with a short random pause, and the watch for dead ends runs on the frames
 * of that pause. Moves and pauses draw on the one seeded generator, so adding or reordering a draw
 * changes the game that a seed plays.
 */
#include "support/RandomPlayer.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "support/GameDriver.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {

namespace {

glm::vec2 AnyPoint(engine::Random& random, glm::ivec2 screen) {
    return {random.Range(0.0f, float(screen.x - 1)), random.Range(0.0f, float(screen.y - 1))};
}

}  // namespace

void RandomPlayer::Play(int frames) {
    const auto start = driver.App().Time().frame;
    // Counts the application's own frames, so frames stepped inside a move count too. The limit is
    // checked between moves only: a pause of 11 begun at frame 98 of 100 runs on to 109.
    while (static_cast<int>(driver.App().Time().frame - start) < frames) {
        Move();
        const int pause = random.Range(1, 12);
        for (int i = 0; i < pause; ++i) {
            driver.Frame();
            Watch(static_cast<int>(driver.App().Time().frame - start));
        }
    }
}

void RandomPlayer::Move() {
    const glm::ivec2 screen = driver.Input().ScreenSize();
    const int roll = random.Range(0, 100);
    if (roll < 50) {
        // With no control in reach, a roll below 50 falls through to the click anywhere, so the
        // turn still makes a move.
        const auto controls = driver.ReachableControls();
        if (!controls.empty()) {
            const auto& control = controls[static_cast<std::size_t>(random.Range(0, int(controls.size())))];
            moves.push_back("click " + control.path);
            driver.ClickAt(control.point);
            return;
        }
    }
    if (roll < 75) {
        const glm::vec2 point = AnyPoint(random, screen);
        moves.push_back(fmt::format("click at {:.0f},{:.0f}", point.x, point.y));
        driver.ClickAt(point);
    } else if (roll < 90) {
        const glm::vec2 from = AnyPoint(random, screen);
        const glm::vec2 to = AnyPoint(random, screen);
        moves.push_back(fmt::format("drag {:.0f},{:.0f} to {:.0f},{:.0f}", from.x, from.y, to.x, to.y));
        driver.DragBetween(from, to, random.Range(2, 10));
    } else {
        moves.push_back("Escape");
        driver.Press(engine::Key::Escape);
    }
}

std::string RandomPlayer::ScreenState() const {
    std::string state;
    if (UIManager::InstanceExists()) {
        auto* manager = UIManager::Instance();
        if (const auto& scene = manager->CurrentScene()) state = scene->SceneName();
        // The counts make an opened or closed window show as a change even while the scene stays
        // the same.
        state += fmt::format(" windows {} errors {}", manager->FlattenedStack().size(),
                             manager->ErrorStack().Count());
    }
    if (LoadingScreen::InstanceExists() && LoadingScreen::IsShowing()) state += " loading";
    return state;
}

void RandomPlayer::Watch(int framesPlayed) {
    // Checked twice a second: reaching controls asks the event system about each of them.
    if (framesPlayed % 30 != 0) return;
    const std::string state = ScreenState();
    // A reachable control or a changed state restarts the stretch, so only an unbroken one can
    // grow long enough to report.
    if (!driver.ReachableControls().empty() || state != stuckState) {
        stuckState = state;
        stuckSince = framesPlayed;
        return;
    }
    // Frames count as sixtieths of a second: a stretch since frame 600 is reported at 2400, as
    // 1800 / 60 reaches 30. The start stays at -1 until a control or a non-empty state has been
    // seen, so the time before any UI is not reported.
    if (stuckSince < 0 || (framesPlayed - stuckSince) / 60.0 < DEAD_END_SECONDS) return;
    deadEnds.push_back(fmt::format("a dead end at frame {} in \"{}\" after {}", framesPlayed, state,
                                   moves.empty() ? std::string("no move") : moves.back()));
    stuckSince = framesPlayed;  // One report for each stretch.
}

}  // namespace corvel::testing
