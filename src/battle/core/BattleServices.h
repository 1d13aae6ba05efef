#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/battle/FighterRecords.h"
#include "engine/core/Random.h"

namespace corvel {

/// What an ally's content record gives its fighter in battle.
struct AllyBattleLook {
    std::optional<std::string> battleAssetID;
    std::optional<std::string> displayName;
    FighterRace race = FighterRace::None;
};

/// What a battle needs from the rest of the program: the shared random generator, the real-time clock,
/// the content books and the player's id. The program passes its own; a test passes a seeded generator,
/// a clock it moves by hand and a few records.
struct BattleServices {
    engine::Random* random = nullptr;
    /// Seconds of real time since the program started.
    std::function<double()> realTime;
    std::function<std::optional<AllyBattleLook>(const std::string& allyID)> findAlly;
    std::function<std::shared_ptr<FighterTemplateData>(const std::string& templateID)> findFighterTemplate;
    /// The player's id, written into a cheat record.
    std::string playerID;

    /// Allies and fighter templates from the codex's books, looked up when a fighter is built.
    static BattleServices FromCodex(engine::Random& random, std::function<double()> realTime,
                                    std::string playerID);

    /// The program's own: its random generator and real-time clock, the codex and the player's id.
    static BattleServices ForProgram();

    engine::Random& Rng() const;
    double RealTime() const { return realTime ? realTime() : 0.0; }
};

}  // namespace corvel
