#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FramePace.h"
#include "engine/core/SceneChanges.h"

namespace corvel::engine {
namespace {

/// Counts the frames and records after which of them the loop asked to wait; ends the loop in the
/// fourth. Work is due after the frames listed in dueAfter; a scene is asked for in the frame loadIn. It also
/// records when each frame started: a frame that overran its time on a busy machine is rightly not waited
/// after, and the next one then starts a whole frame's time after it.
class FrameProbe final : public FrameSystem {
public:
    FrameProbe(Application& app, std::vector<int> dueAfter, int loadIn)
        : app(app), dueAfter(std::move(dueAfter)), loadIn(loadIn) {}

    void Poll() override {
        ++frames;
        starts.push_back(std::chrono::steady_clock::now());
    }
    void EndOfFrame() override {
        if (frames == loadIn) app.LoadScene("NoSuchScene");
        if (frames == 4) app.Quit();
    }
    bool HasWorkDue() const override {
        return std::find(dueAfter.begin(), dueAfter.end(), frames) != dueAfter.end();
    }
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) override {
        waitedAfter.push_back(frames);
        std::this_thread::sleep_until(deadline);
        return true;
    }

    std::vector<int> waitedAfter;
    std::vector<std::chrono::steady_clock::time_point> starts;

private:
    Application& app;
    std::vector<int> dueAfter;
    int loadIn;
    int frames = 0;
};

TEST(FrameLoop, TheNextFrameComesAtOnceWhenWorkIsDueAndOnItsTimeOtherwise) {
    const struct {
        const char* name;
        std::vector<int> dueAfter;
        int loadIn;
        std::vector<int> waitedAfter;
    } cases[] = {
        {"nothing due", {}, 0, {1, 2, 3, 4}},
        {"a system's work due after the second frame", {2}, 0, {1, 3, 4}},
        {"a scene asked for in the first frame", {}, 1, {2, 3, 4}},
    };
    for (const auto& row : cases) {
        Application app(Application::Options{{}, 1, false});
        auto probe = std::make_shared<FrameProbe>(app, row.dueAfter, row.loadIn);
        app.AddSystem(probe);
        app.Run();
        probe->starts.push_back(std::chrono::steady_clock::now());
        ASSERT_EQ(probe->starts.size(), 5u) << row.name;
        const auto contains = [](const std::vector<int>& frames, int frame) {
            return std::find(frames.begin(), frames.end(), frame) != frames.end();
        };
        for (int frame = 1; frame <= 4; ++frame) {
            const bool waited = contains(probe->waitedAfter, frame);
            const auto lasted = probe->starts[frame] - probe->starts[frame - 1];
            if (!contains(row.waitedAfter, frame))
                EXPECT_FALSE(waited) << row.name << ": waited after frame " << frame;
            else if (!waited)
                EXPECT_GE(lasted, std::chrono::milliseconds(16))
                    << row.name << ": the next frame came at once after frame " << frame;
        }
    }
}

/// Asks in its second frame for the next one within 8 ms, and records, after each frame, how long after the
/// frame's start the loop waits; ends the loop in the fourth. A frame that overran its deadline on a busy
/// machine is not waited after at all: its wait is recorded as missing.
class HurryProbe final : public FrameSystem {
public:
    explicit HurryProbe(Application& app) : app(app) {}

    void Poll() override {
        ++frames;
        waits.emplace_back();
        startedAt = std::chrono::steady_clock::now();
    }
    void EndOfFrame() override {
        if (frames == 2) app.StartNextFrameWithin(0.008);
        if (frames == 4) app.Quit();
    }
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) override {
        waits.back() = std::chrono::duration<double>(deadline - startedAt).count();
        return false;
    }

    std::vector<std::optional<double>> waits;

private:
    Application& app;
    int frames = 0;
    std::chrono::steady_clock::time_point startedAt;
};

TEST(FrameLoop, TheNextFrameComesByTheTimeAFrameAskedForAndAfterOnItsTick) {
    Application app(Application::Options{{}, 1, false});
    auto probe = std::make_shared<HurryProbe>(app);
    app.AddSystem(probe);
    app.Run();
    ASSERT_EQ(probe->waits.size(), 4u);
    const auto& waits = probe->waits;
    ASSERT_TRUE(waits[0] || waits[1] || waits[2]) << "no frame was waited after";
    if (waits[0]) EXPECT_GT(*waits[0], 0.010) << "the first frame waits for its tick";
    if (waits[1]) EXPECT_LE(*waits[1], 0.008) << "the second asked for the next within 8 ms of its start";
    if (waits[2]) EXPECT_GT(*waits[2], 0.010) << "the asking lasts one frame";
}

/// Changes what is drawn in the frames listed and records, after each frame, how long after the frame's
/// start the loop waits; ends the loop in the fifth. A frame that overran its deadline on a busy machine is
/// not waited after at all: its wait is recorded as missing.
class StillProbe final : public FrameSystem {
public:
    StillProbe(Application& app, std::vector<int> changeIn) : app(app), changeIn(std::move(changeIn)) {}

    void Poll() override {
        ++frames;
        waits.emplace_back();
        startedAt = std::chrono::steady_clock::now();
        if (std::find(changeIn.begin(), changeIn.end(), frames) != changeIn.end()) SceneChanges::Picture();
    }
    void EndOfFrame() override {
        if (frames == 5) app.Quit();
    }
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) override {
        waits.back() = std::chrono::duration<double>(deadline - startedAt).count();
        return false;
    }

    std::vector<std::optional<double>> waits;

private:
    Application& app;
    std::vector<int> changeIn;
    int frames = 0;
    std::chrono::steady_clock::time_point startedAt;
};

TEST(FrameLoop, AFrameThatChangedWhatIsDrawnIsFollowedOnTheNextTickAndAStillOneOnTheTickAfter) {
    Application app(Application::Options{{}, 1, false});
    auto probe = std::make_shared<StillProbe>(app, std::vector<int>{2, 3});
    app.AddSystem(probe);
    app.Run();
    ASSERT_EQ(probe->waits.size(), 5u);
    const bool changed[] = {false, true, true, false};
    int waited = 0;
    for (std::size_t frame = 0; frame < std::size(changed); ++frame) {
        const auto& wait = probe->waits[frame];
        if (!wait) continue;
        ++waited;
        if (changed[frame]) {
            EXPECT_GT(*wait, 0.010) << "frame " << frame + 1
                                    << " changed the picture: the next comes on its tick";
            EXPECT_LE(*wait, 0.0167) << "frame " << frame + 1
                                     << " changed the picture: the next comes on its tick";
        } else {
            EXPECT_GT(*wait, 0.0250) << "frame " << frame + 1 << " was still: the next comes a tick later";
            EXPECT_LE(*wait, 0.0334) << "frame " << frame + 1 << " was still: the next comes a tick later";
        }
    }
    EXPECT_GT(waited, 0) << "no frame was waited after";
}

TEST(FramePace, WaitsATickMoreAfterAStillFrameAndLongestOnceStillForASecondWhereInputEndsTheWait) {
    FramePace pace;
    FramePace blind;  // Where input cannot end the wait.
    pace.SetInputWait([](auto) { return true; });
    pace.BeginFrame();
    SceneChanges::Picture();
    EXPECT_EQ(pace.NextFrameWithin(), FramePace::FRAME) << "a frame that changed the picture";
    for (int still = 1; still <= FramePace::STILL_FRAMES_BEFORE_QUIET + 3; ++still) {
        pace.BeginFrame();
        blind.BeginFrame();
        EXPECT_EQ(pace.NextFrameWithin(), still <= FramePace::STILL_FRAMES_BEFORE_QUIET
                                              ? FramePace::STILL_FRAME
                                              : FramePace::QUIET_FRAME)
            << "still frame " << still;
        EXPECT_EQ(blind.NextFrameWithin(), FramePace::STILL_FRAME)
            << "still frame " << still << ", where input cannot end the wait";
    }
    pace.BeginFrame();
    SceneChanges::Picture();
    EXPECT_EQ(pace.NextFrameWithin(), FramePace::FRAME) << "a change ends the quiet at once";
    pace.BeginFrame();
    EXPECT_EQ(pace.NextFrameWithin(), FramePace::STILL_FRAME) << "the still frames are counted again";
}

/// Changes what is drawn in the frames listed; between frames it reports input at once, as a window does
/// that has events waiting. Records when each frame started and after which frames it was asked to wait
/// for input; ends the loop in the fifth.
class InputProbe final : public FrameSystem {
public:
    InputProbe(Application& app, std::vector<int> changeIn) : app(app), changeIn(std::move(changeIn)) {}

    void Poll() override {
        ++frames;
        starts.push_back(std::chrono::steady_clock::now());
        if (std::find(changeIn.begin(), changeIn.end(), frames) != changeIn.end()) SceneChanges::Picture();
    }
    void EndOfFrame() override {
        if (frames == 5) app.Quit();
    }
    bool WaitForInput() {
        askedAfter.push_back(frames);
        return true;
    }

    std::vector<int> askedAfter;
    std::vector<std::chrono::steady_clock::time_point> starts;

private:
    Application& app;
    std::vector<int> changeIn;
    int frames = 0;
};

TEST(FrameLoop, AStillFrameWaitsForInputAndTheNextComesNoSoonerThanATickWhenItCame) {
    Application app(Application::Options{{}, 1, false});
    auto probe = std::make_shared<InputProbe>(app, std::vector<int>{2, 3});
    app.AddSystem(probe);
    app.Service<FramePace>().SetInputWait([&](auto) { return probe->WaitForInput(); });
    app.Run();
    ASSERT_EQ(probe->starts.size(), 5u);
    // A frame that overran its time on a busy machine is rightly not waited after at all.
    EXPECT_FALSE(probe->askedAfter.empty()) << "no still frame was waited after";
    for (int frame : probe->askedAfter)
        EXPECT_TRUE(frame == 1 || frame == 4 || frame == 5)
            << "frame " << frame << " changed the picture: its next frame waits for no input";
    for (std::size_t frame = 1; frame < probe->starts.size(); ++frame)
        EXPECT_GE(probe->starts[frame] - probe->starts[frame - 1], std::chrono::milliseconds(16))
            << "frame " << frame + 1 << " came sooner than a tick after the one before";
}

}  // namespace
}  // namespace corvel::engine
