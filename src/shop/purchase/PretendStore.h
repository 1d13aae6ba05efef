#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvel {

/// The store that the phone and launcher providers talk to on this machine: no real store can run here,
/// so this one sells from the products it was set up with and ends each purchase as it is told to, with
/// success, a failure or the player's cancellation. Receipts carry fake transaction ids, which only the
/// local stand-in server accepts. A purchase stays unconfirmed until the provider confirms it; an
/// unconfirmed one is delivered again at the next initialisation, as a real store does.
class PretendStore {
public:
    enum class Outcome { Succeed, Fail, Cancel };
    /// The store package's reasons for a failed purchase.
    enum class FailureReason {
        PurchasingUnavailable = 0,
        ExistingPurchasePending = 1,
        ProductUnavailable = 2,
        SignatureInvalid = 3,
        UserCancelled = 4,
        PaymentDeclined = 5,
        DuplicateTransaction = 6,
        Unknown = 7,
    };

    struct Product {
        std::string id;
        bool availableToPurchase = true;
        std::string localizedPriceString = "$0.99";
        double price = 0.99;
        std::string isoCurrencyCode = "USD";
        /// {"Store": "Pretend", "TransactionID": ..., "Payload": ...} of the last purchase.
        std::string receipt;
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnInitialized() = 0;
        virtual void OnInitializeFailed(const std::string& reason) = 0;
        virtual void ProcessPurchase(const Product& product, const std::string& receipt) = 0;
        virtual void OnPurchaseFailed(const Product& product, FailureReason reason) = 0;
    };

    /// The application's store.
    static PretendStore& Current();

    /// Registers the products and reports to the listener; then hands over every unconfirmed purchase.
    void Initialize(const std::vector<std::string>& productIDs, Listener* listener);
    const Product* Find(const std::string& productID) const;
    void InitiatePurchase(const std::string& productID);
    void ConfirmPendingPurchase(const std::string& productID);

    /// The launcher's purchase: the callback gets the success flag and the bought item instance's id.
    void PurchaseDynamicItem(const std::string& orderInformation,
                             const std::function<void(bool, std::uint64_t)>& callback);

    /// How the next purchases end, for a player's choice in the store dialogue or a test.
    Outcome outcome = Outcome::Succeed;
    FailureReason failureReason = FailureReason::PaymentDeclined;
    /// When set, initialisation fails with this reason.
    std::optional<std::string> initializeFailure;
    /// The products bought and not yet confirmed.
    std::vector<std::string> unconfirmed;

private:
    std::string NextTransactionID();

    std::map<std::string, Product, std::less<>> products;
    Listener* listener = nullptr;
    std::uint64_t transactions = 0;
};

}  // namespace corvel
