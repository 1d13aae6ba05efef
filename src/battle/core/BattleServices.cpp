#include "battle/core/BattleServices.h"

#include <stdexcept>

#include "data/codex/Codex.h"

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
        return AllyBattleLook{ally->battleAssetID, ally->displayName, FighterRace::None};
    };
    services.findFighterTemplate = [](const std::string& templateID) {
        return Codex::FighterTemplateBook().Lookup(templateID);
    };
    return services;
}

engine::Random& BattleServices::Rng() const {
    if (!random) throw std::logic_error("The battle has no random generator.");
    return *random;
}

}  // namespace corvel
