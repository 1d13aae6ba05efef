#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/battle/Stats.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class EquipmentItem;

/// One wearer of equipment, the hero or an owned ally: which piece sits in each of its slots, and the
/// equip and unequip commands for it, whose answers it turns into a success or a failure of its own. It
/// hears the server only while it waits for an answer.
class EquippableTarget : public std::enable_shared_from_this<EquippableTarget> {
public:
    virtual ~EquippableTarget() = default;

    virtual void Equip(const std::string& itemID) = 0;
    virtual void Unequip(const std::string& itemID) = 0;
    /// The content id of the piece in the slot; none for an empty slot.
    virtual std::optional<std::string> GetEquippedItemID(EquipmentSlotType slot) const = 0;
    /// The wearer, for the log.
    virtual std::string TargetDebugString() const = 0;
    /// Stops hearing the answer under way: it still changes the player's items, but raises nothing here.
    void CleanupServerListeners() { listening.Renew(); }

    /// The held piece in the slot; none for an empty slot or a piece no longer held.
    std::shared_ptr<EquipmentItem> GetEquipmentAtSlot(EquipmentSlotType slot) const;

    engine::Event<> OnServerEquipmentChangeSuccess;
    engine::Event<std::int16_t, const std::optional<std::string>&> OnServerEquipmentChangeFailure;

protected:
    using ErrorEvent = engine::Event<std::int16_t, const std::optional<std::string>&>;
    /// Hears the command's success and error events until the first of them, or the clean-up.
    template <class SuccessEvent>
    void AwaitAnswer(SuccessEvent& success, ErrorEvent& error) {
        CleanupServerListeners();
        success.Add(listening, [this](auto&&...) { ChangeSucceeded(); });
        error.Add(listening, [this](std::int16_t code, const std::optional<std::string>& reason) {
            ChangeFailed(code, reason);
        });
    }

private:
    void ChangeSucceeded();
    void ChangeFailed(std::int16_t code, const std::optional<std::string>& reason);

    engine::Lifetime listening;
};

/// The hero: its slots are the character's.
class PlayerEquippableTarget final : public EquippableTarget {
public:
    void Equip(const std::string& itemID) override;
    void Unequip(const std::string& itemID) override;
    std::optional<std::string> GetEquippedItemID(EquipmentSlotType slot) const override;
    std::string TargetDebugString() const override { return "Player"; }
};

/// One held ally, by its item id.
class AllyEquippableTarget final : public EquippableTarget {
public:
    explicit AllyEquippableTarget(std::string allyId) : allyId(std::move(allyId)) {}

    void Equip(const std::string& itemID) override;
    void Unequip(const std::string& itemID) override;
    std::optional<std::string> GetEquippedItemID(EquipmentSlotType slot) const override;
    std::string TargetDebugString() const override { return "AllyID=" + allyId; }

private:
    std::string allyId;
};

}  // namespace corvel
