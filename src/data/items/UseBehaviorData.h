#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Fields.h"

namespace corvel {

/// What using an instance consumable does to an ally of the run; tagged with its class name.
class IUseBehaviorData {
public:
    virtual ~IUseBehaviorData() = default;
    virtual void Describe(engine::Fields& fields) = 0;
    virtual std::string TypeTag() const = 0;

    /// Whether an ally with this health may be the target.
    virtual bool IsValidUseTarget(std::int32_t currentHealth, std::int32_t maxHealth) const = 0;
    virtual std::string GetShortDescription() const = 0;
};

/// Heals a wounded ally that still stands.
class HealBehaviorData final : public IUseBehaviorData {
public:
    HealBehaviorData() = default;
    explicit HealBehaviorData(std::int64_t healthToAdd) : healthToAdd(healthToAdd) {}
    void Describe(engine::Fields& fields) override;
    std::string TypeTag() const override { return "HealBehaviorData"; }

    bool IsValidUseTarget(std::int32_t currentHealth, std::int32_t maxHealth) const override {
        return currentHealth >= 1 && currentHealth < maxHealth;
    }
    /// "+{0} HP".
    std::string GetShortDescription() const override;

    std::int64_t healthToAdd = 0;
};

/// Brings a fallen ally back.
class ReviveBehaviorData final : public IUseBehaviorData {
public:
    ReviveBehaviorData() = default;
    explicit ReviveBehaviorData(std::int64_t healthToAdd) : healthToAdd(healthToAdd) {}
    void Describe(engine::Fields& fields) override;
    std::string TypeTag() const override { return "ReviveBehaviorData"; }

    bool IsValidUseTarget(std::int32_t currentHealth, std::int32_t) const override {
        return currentHealth == 0;
    }
    /// "Revive +{0} HP".
    std::string GetShortDescription() const override;

    std::int64_t healthToAdd = 0;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::IUseBehaviorData> {
    static std::string Tag(const corvel::IUseBehaviorData& value) { return value.TypeTag(); }
    static std::shared_ptr<corvel::IUseBehaviorData> Make(std::string_view tag);
};
