#include "screens/shop/currency/CurrencyBarTile.h"

#include "engine/scene/Fields.h"
#include "screens/ScreenLinks.h"
#include "ui/audio/AudioManager.h"
#include "world/WorldViews.h"

namespace corvel {

void CurrencyBarTile::Describe(engine::Fields& fields) {
    fields("currencyBarType", currencyBarType);
}

void CurrencyBarTile::OnPointerClick(engine::PointerEventData&) {
    if (!Enabled) return;
    AudioUtil::PlayButtonClick();
    auto& links = ScreenLinks::Current();
    switch (currencyBarType) {
        case CurrencyBarType::Stamina:
            WorldViews::Current().ShowPlayerConsumableWindow("stamina");
            break;
        case CurrencyBarType::Honor:
            WorldViews::Current().ShowPlayerConsumableWindow("honor");
            break;
        case CurrencyBarType::Gold:
            ScreenLinks::Open(links.openCurrencyShop, "currency shop", 0);
            break;
        case CurrencyBarType::Gems:
            ScreenLinks::Open(links.openCurrencyShop, "currency shop", 1);
            break;
        case CurrencyBarType::None:
            break;
    }
}

}  // namespace corvel
