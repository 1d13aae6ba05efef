/*
 * Turns a tap on an amount in the currency bar into opening the window that its type stands for.
 */
#include "screens/shop/currency/CurrencyBarTile.h"

#include "engine/scene/Fields.h"
#include "screens/ScreenWindows.h"
#include "ui/audio/AudioManager.h"
#include "world/WorldViews.h"
#include "world/WorldWindows.h"

namespace corvel {

void CurrencyBarTile::Describe(engine::Fields& fields) {
    fields("currencyBarType", currencyBarType);
}

void CurrencyBarTile::OnPointerClick(engine::PointerEventData&) {
    // Checked before the sound, so a disabled tile stays silent, whereas a tile of type None
    // clicks but opens nothing.
    if (!Enabled) return;
    AudioUtil::PlayButtonClick();
    switch (currencyBarType) {
        case CurrencyBarType::Stamina:
            Windows::Open(WorldWindows::PLAYER_CONSUMABLES, "stamina");
            break;
        case CurrencyBarType::Honor:
            Windows::Open(WorldWindows::PLAYER_CONSUMABLES, "honor");
            break;
        case CurrencyBarType::Gold:
            // The argument is the tab's index in the shop: 0 for Gold, 1 for Gems.
            Windows::Open(ScreenWindows::CURRENCY_SHOP, 0);
            break;
        case CurrencyBarType::Gems:
            Windows::Open(ScreenWindows::CURRENCY_SHOP, 1);
            break;
        case CurrencyBarType::None:
            break;
    }
}

}  // namespace corvel
