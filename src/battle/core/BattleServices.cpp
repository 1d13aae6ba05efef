/*
 * Binds a battle's outside needs to the running program: ForProgram gathers the application's
 * generator, clock and player id and hands them to FromCodex, which adds the codex lookups and
 * keeps only a pointer to the generator, so the generator must outlive the struct.
 */
#include "battle/core/BattleServices.h"

#include <stdexcept>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"

namespace corvel {

BattleServices BattleServices::FromCodex(engine::Random& random, std::function<double()> realTime,
                                         std::string playerID) {
    BattleServices services;
    services.random = &random;
    services.realTime = std::move(realTime);
    services.playerID = std::move(playerID);
    services.findAlly = [](const std::string& allyID) -> std::optional<AllyBattleLook> {
        const auto ally = Codex::AllyBook().Lookup(allyID);
        if (!ally) return std::nullopt;
        return AllyBattleLook{ally->battleAssetID, ally->displayName, ally->race};
    };
    services.findFighterTemplate = [](const std::string& templateID) {
        return Codex::FighterTemplateBook().Lookup(templateID);
    };
    return services;
}

BattleServices BattleServices::ForProgram() {
    auto& app = engine::Application::Current();
    std::string playerID;
    // Without a client instance or a known id the player's id stays empty, and the services are
    // built all the same.
    if (Corvel2::InstanceExists()) playerID = Corvel2::Instance().character().PlayerID.value_or("");
    return FromCodex(
        app.Rng(), [] { return engine::Application::Current().Time().realTime; }, std::move(playerID));
}

engine::Random& BattleServices::Rng() const {
    // A missing generator throws here, while a missing clock makes RealTime answer 0.
    if (!random) throw std::logic_error("The battle has no random generator.");
    return *random;
}

}  // namespace corvel
