#include "battle/phases/BattlePhase.h"

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include <cxxabi.h>

#include "battle/core/Battle.h"

namespace corvel {

std::string PhaseTypeName(const IBattlePhase& phase) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(phase).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(phase).name();
    std::free(demangled);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

AbstractBattlePhase::AbstractBattlePhase(corvel::Battle* battle) : battle(battle) {
    if (!battle) throw std::invalid_argument("battle");
}

BattleRoutine& AbstractBattlePhase::Routine() {
    if (!enumerator) enumerator = Run(this);
    return enumerator;
}

std::string AbstractBattlePhase::ToString() const {
    return PhaseTypeName(*this);
}

BattleRoutine AbstractBattlePhase::Run(AbstractBattlePhase* phase) {
    co_yield phase->OnRun();
    auto& battle = *phase->battle;
    phase->delays = battle.RequestDelays();
    const double start = battle.Services().RealTime();
    for (;;) {
        if (battle.Services().RealTime() - start > phase->MaxDelayDuration()) co_return;
        bool running = false;
        for (auto& delay : phase->delays) {
            if (delay.Step()) running = true;
        }
        if (!running) co_return;
        co_yield Pause{};
    }
}

}  // namespace corvel
