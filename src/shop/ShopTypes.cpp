/*
 * Hooks a part maker into Corvel2 that gives a root the shared ShopCalendar instance as its
 * shopCalendar.
 */
#include "shop/ShopTypes.h"

#include "client/root/Corvel2.h"
#include "shop/ShopCalendar.h"

namespace corvel {

namespace {

void MakeShopParts(Corvel2& root) {
    root.shopCalendar = ShopCalendar::Instance();
}

}  // namespace

void RegisterShopTypes(engine::Application&) {
    Corvel2::AddPartMaker(&MakeShopParts);
}

}  // namespace corvel
