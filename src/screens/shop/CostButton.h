#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Image;
}  // namespace corvel::engine

namespace corvel {

class Cost;
class StandardCorvelButtonSpawnerBehaviour;

/// The price button of the shop's rows, the purchase pop-ups and the consumable tiles: a standard button
/// whose label is the price, beside the currency's icon for a game-currency price.
class CostButton final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Shows the price of so many purchases; without a cost nothing changes.
    void Setup(const std::shared_ptr<Cost>& cost, std::int32_t quantity);

    bool Interactable() const;
    void SetInteractable(bool value);
    StandardCorvelButtonSpawnerBehaviour* Button() const { return button.Get(); }
    engine::Image* CurrencyIcon() const { return currencyIcon.Get(); }

    /// Raised by every press of the inner button.
    engine::Event<> onClick;

protected:
    void Awake() override;

private:
    void ShowStorePrice(const std::string& productID);

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> button{this, "Button"};
    engine::Widget<engine::Image> currencyIcon{this, "Icon"};
    engine::Widget<engine::Node> priceBesideIcon{this, "Price"};
};

}  // namespace corvel
