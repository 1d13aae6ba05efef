#include "screens/shop/IAPRestore.h"

#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "client/tracking/ItemRewardTracking.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "shop/purchase/PurchaseRestore.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void IAPRestoreWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Restore", [this] { StartRestore(); });
}

void IAPRestoreWindow::StartRestore() {
    auto* store = IAPController::Instance();
    if (!store) return;
    // Greyed until the store answers, so that a second press cannot ask twice.
    restoreButton->SetInteractable(false);
    store->OnPurchasesRestored.Add(this, &IAPRestoreWindow::OnPurchasesRestore);
    store->OnPurchaseError.Add(this, &IAPRestoreWindow::OnStoreError);
    store->RestorePurchases();
}

void IAPRestoreWindow::StopListening() {
    if (auto* store = IAPController::Instance()) {
        store->OnPurchasesRestored.RemoveOwner(this);
        store->OnPurchaseError.RemoveOwner(this);
    }
}

void IAPRestoreWindow::OnStoreError(const PurchaseError& error) {
    // A store that is not ready never reports restored purchases: say so, and let the player try again.
    StopListening();
    if (error.error && !error.error->empty())
        MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE), *error.error, "OK");
    restoreButton->SetInteractable(true);
}

void IAPRestoreWindow::OnPurchasesRestore(const std::vector<PendingPurchase>& purchases) {
    StopListening();
    if (purchases.empty()) {
        statusText->SetText(std::string(NOTHING_TO_RESTORE));
        restoreButton->SetInteractable(false);
        return;
    }
    // The store forgets its list right after the report: the window keeps its own copy.
    pendingPurchases = std::make_unique<std::deque<PendingPurchase>>(purchases.begin(), purchases.end());
    restoreButton->SetInteractable(true);
    StartNext();
}

void IAPRestoreWindow::StartNext() {
    if (!pendingPurchases || pendingPurchases->empty()) {
        restoreButton->SetInteractable(false);
        return;
    }
    const auto purchase = pendingPurchases->front();
    pendingPurchases->pop_front();
    auto request = std::make_shared<RestoreIAPRequest>(purchase.payload, purchase.signature,
                                                       ItemRewardTracking::IAP_RESTORE);
    // Consumed whatever the server said, also when the window has gone meanwhile.
    request->OnAnyResponse.Add([productID = purchase.productID] {
        if (auto* store = IAPController::Instance()) store->ConsumePurchase(productID);
    });
    request->OnError.Add(this, [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    });
    request->OnRestore.Add(this, [this](const std::vector<ItemQtyRef>& items) {
        const auto received = ItemsReceivedWindowAsset::CreateAndShowInScene(items);
        received->OnClose.Add(this, &IAPRestoreWindow::StartNext);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

}  // namespace corvel
