#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace corvel::testing {

class GameDriver;

/// Plays the game at random through the driver: half of its moves are clicks on a control that a click
/// would reach, the rest clicks anywhere, drags and Escape. From one seed it plays the same game. It
/// watches for dead ends: a stretch in which no control can be reached by a click and nothing on the
/// screen changes, so that neither a click nor Escape leads anywhere.
class RandomPlayer {
public:
    /// How long a dead end lasts before it counts, in seconds of game time; longer than any request may
    /// keep the loading screen up before it times out.
    static constexpr double DEAD_END_SECONDS = 30;

    RandomPlayer(GameDriver& driver, std::uint64_t seed) : driver(driver), random(seed) {}

    /// Plays that many frames, or a few more to finish the last move.
    void Play(int frames);

    /// One line for each dead end met: where it was and what was on the screen.
    const std::vector<std::string>& DeadEnds() const { return deadEnds; }
    /// Every move made, in order, for reading a failing run back.
    const std::vector<std::string>& Moves() const { return moves; }

private:
    void Move();
    void Watch(int framesPlayed);
    std::string ScreenState() const;

    GameDriver& driver;
    engine::Random random;
    std::vector<std::string> deadEnds;
    std::vector<std::string> moves;
    std::string stuckState;
    int stuckSince = -1;
};

}  // namespace corvel::testing
