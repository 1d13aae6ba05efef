#pragma once

#include <memory>
#include <vector>

namespace corvel {

class AbstractFighter;
class AllyFighter;
class EnemyFighter;
class IFighter;

using AllyList = std::vector<std::shared_ptr<AllyFighter>>;
using EnemyList = std::vector<std::shared_ptr<EnemyFighter>>;

/// A side of a team turn: a live view of the list it was taken from, so a death is seen at once and a
/// list cleared by its wave is seen empty.
class FighterTeam {
public:
    FighterTeam() = default;
    explicit FighterTeam(std::shared_ptr<const AllyList> allies) : allies(std::move(allies)) {}
    explicit FighterTeam(std::shared_ptr<const EnemyList> enemies) : enemies(std::move(enemies)) {}

    std::size_t Size() const;
    /// The member at the index, or none past the end.
    AbstractFighter* At(std::size_t index) const;
    std::vector<AbstractFighter*> Members() const;
    bool Contains(const IFighter* fighter) const;
    bool AnyAlive() const;

private:
    std::shared_ptr<const AllyList> allies;
    std::shared_ptr<const EnemyList> enemies;
};

}  // namespace corvel
