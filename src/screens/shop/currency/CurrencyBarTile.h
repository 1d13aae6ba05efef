#pragma once

#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel {

CORVEL_ENUM(CurrencyBarType, std::int32_t, None = 0, Stamina = 1, Honor = 2, Gold = 3, Gems = 4)

/// A tappable amount of the currency bar: stamina and honor open the consumables that restore them,
/// gold and gems open the bar's small shop on their tab.
class CurrencyBarTile final : public engine::Component, public engine::IPointerClickHandler {
public:
    using CurrencyBarType = corvel::CurrencyBarType;

    void Describe(engine::Fields& fields) override;
    void OnPointerClick(engine::PointerEventData& event) override;

    CurrencyBarType Type() const { return currencyBarType; }
    bool Enabled = true;

private:
    CurrencyBarType currencyBarType = CurrencyBarType::None;
};

}  // namespace corvel
