#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Button;
}

namespace corvel {

class Battle;
class CloseButton;
class StandardCorvelButtonSpawnerBehaviour;

/// Whether the battle has reached its end: a result is on its way or reported, so giving up means nothing.
bool BattleHasEnded(const Battle& battle);

/// The battle's options: one button that asks to give the battle up.
class BattleOptionsWindowAsset final : public WindowUIAsset<BattleOptionsWindowAsset> {
public:
    static constexpr const char* SCENE = "BattleOptions";

    explicit BattleOptionsWindowAsset(std::shared_ptr<corvel::Battle> battle) : battle(std::move(battle)) {}
    static std::shared_ptr<BattleOptionsWindowAsset> CreateAndShowInScene(
        std::shared_ptr<corvel::Battle> battle) {
        return Show(std::move(battle));
    }

    const std::shared_ptr<corvel::Battle>& Battle() const { return battle; }
    /// Opens the quit confirmation on top; this window stays beneath it.
    void OnQuit();

private:
    std::shared_ptr<corvel::Battle> battle;
};

class BattleOptionsWindow final : public UIAssetRoot<BattleOptionsWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Ref<CloseButton> closeButton;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> quitButton;
};

/// Asks whether to give the battle up; the confirm concedes it once, and the battle scene then leaves.
class ConfirmQuitBattleUIWindowAsset final : public WindowUIAsset<ConfirmQuitBattleUIWindowAsset> {
public:
    static constexpr const char* SCENE = "BattleQuitConfirmation";

    explicit ConfirmQuitBattleUIWindowAsset(std::shared_ptr<corvel::Battle> battle)
        : battle(std::move(battle)) {}
    static std::shared_ptr<ConfirmQuitBattleUIWindowAsset> CreateAndShowInScene(
        std::shared_ptr<corvel::Battle> battle) {
        return Show(std::move(battle));
    }

    const std::shared_ptr<corvel::Battle>& Battle() const { return battle; }
    /// Concedes the battle, unless this window already did or the battle has ended; true when it did.
    bool Concede();
    bool Conceded() const { return conceded; }

private:
    std::shared_ptr<corvel::Battle> battle;
    bool conceded = false;
};

class ConfirmQuitBattle final : public UIAssetRoot<ConfirmQuitBattleUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void OnClickClose();
    void OnClickConfirm();

    engine::Ref<CloseButton> closeButton;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> confirmButton;
};

}  // namespace corvel
