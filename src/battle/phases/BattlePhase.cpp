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

namespace {

/// Steps a view's delay to its next pause as the battle steps its own routines: a routine that it yields
/// runs at once, and the delay goes on when that one has finished. The chain holds the delay and the
/// routines it is inside; false once the delay has finished.
bool StepDelay(std::vector<BattleRoutine>& chain) {
    while (!chain.empty()) {
        auto& top = chain.back();
        if (!top.Step()) {
            chain.pop_back();
            continue;
        }
        if (top.LastYield() != BattleRoutine::Yielded::Routine) return true;
        auto nested = top.TakeRoutine();
        chain.push_back(std::move(nested));
    }
    return false;
}

}  // namespace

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
    std::vector<std::vector<BattleRoutine>> chains;
    for (const auto& delay : phase->delays) chains.push_back({delay});
    const double start = battle.Services().RealTime();
    for (;;) {
        if (battle.Services().RealTime() - start > phase->MaxDelayDuration()) co_return;
        bool running = false;
        for (auto& chain : chains) {
            if (StepDelay(chain)) running = true;
        }
        if (!running) co_return;
        co_yield Pause{};
    }
}

}  // namespace corvel
