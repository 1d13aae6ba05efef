#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "shop/purchase/StorePurchases.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// Hands the store purchases that never reached the player's account to the server, one at a time.
class IAPRestoreWindowUIAsset final : public WindowUIAsset<IAPRestoreWindowUIAsset> {
public:
    static constexpr const char* SCENE = "IAPRestore";
    static std::shared_ptr<IAPRestoreWindowUIAsset> CreateAndShowInScene() { return Show(); }
};

/// The root of "IAPRestore": asks the store for its pending purchases, then sends each with "iap_rs" and
/// shows what it brought; the next goes once the player has closed those items. A refusal ends the chain.
class IAPRestoreWindow final : public UIAssetRoot<IAPRestoreWindowUIAsset> {
public:
    static constexpr std::string_view NOTHING_TO_RESTORE = "No purchases to restore";

    void Describe(engine::Fields& fields) override;
    void StartRestore();
    void OnPurchasesRestore(const std::vector<PendingPurchase>& purchases);
    void StartNext();

private:
    void StopListening();
    void OnStoreError(const PurchaseError& error);

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> restoreButton{this, "Restore"};
    engine::Widget<engine::Text> statusText{this, "Status"};
    std::unique_ptr<std::deque<PendingPurchase>> pendingPurchases;
};

}  // namespace corvel
