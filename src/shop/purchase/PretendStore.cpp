/*
 * Simulates a store that registers products, ends purchases according to its public outcome fields
 * and answers within the call that asked. Initialize has to come first, since it sets the listener
 * and fills the product map that InitiatePurchase looks in. A successful purchase goes into
 * unconfirmed and then to the listener, and stays listed until ConfirmPendingPurchase removes it.
 * PurchaseDynamicItem needs neither the listener nor the products and answers through its
 * callback.
 */
#include "shop/purchase/PretendStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/rules/RuleContentData.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"

namespace corvel {

namespace {

/// A real store's catalogue holds the prices that the publisher set for each product, which the game's
/// store information repeats; this store takes them from there, so that each product reads at its own
/// price. A product that the information does not list, or lists without a number for a price, keeps the
/// store's default.
void PriceFromStoreInformation(PretendStore::Product& product) {
    const auto info = Codex::RuleBook().IAPInfo.GetContentData();
    const auto* entry = info ? info->GetEntry(product.id) : nullptr;
    if (!entry) return;
    double price = 0;
    const auto* end = entry->price.data() + entry->price.size();
    const auto [rest, error] = std::from_chars(entry->price.data(), end, price);
    // The whole text has to be a finite number of zero or more: "4.99" gives 4.99 and "$4.99",
    // while "4.99 USD" stops early and keeps the default. from_chars also accepts "inf" and "nan",
    // hence the finite check.
    if (error != std::errc() || rest != end || !std::isfinite(price) || price < 0) return;
    product.price = price;
    product.localizedPriceString = "$" + entry->price;
}

}  // namespace

PretendStore& PretendStore::Current() {
    return engine::Application::Current().Service<PretendStore>();
}

void PretendStore::Initialize(const std::vector<std::string>& productIDs, Listener* newListener) {
    listener = newListener;
    if (!listener) return;
    if (initializeFailure) {
        listener->OnInitializeFailed(*initializeFailure);
        return;
    }
    for (const auto& id : productIDs) {
        Product product;
        product.id = id;
        PriceFromStoreInformation(product);
        // try_emplace leaves a product from an earlier initialisation as it is, with the receipt
        // that the loop below delivers again.
        products.try_emplace(id, std::move(product));
    }
    listener->OnInitialized();
    // Loops over a copy, because the listener may confirm a purchase while handling it, which
    // erases from unconfirmed.
    for (const auto& id : std::vector(unconfirmed))
        if (const auto* product = Find(id)) listener->ProcessPurchase(*product, product->receipt);
}

const PretendStore::Product* PretendStore::Find(const std::string& productID) const {
    const auto it = products.find(productID);
    return it == products.end() ? nullptr : &it->second;
}

std::string PretendStore::NextTransactionID() {
    // Unique across runs, as the server refuses a transaction it has seen.
    const auto ms = (ServerTime::Now() - DateTime::UnixEpoch()).count() / DateTime::TICKS_PER_MILLISECOND;
    // The counter tells apart two ids made in the same millisecond, as in 1700000000000-1_fake and
    // 1700000000000-2_fake.
    return fmt::format("{}-{}_fake", ms, ++transactions);
}

void PretendStore::InitiatePurchase(const std::string& productID) {
    const auto it = products.find(productID);
    if (!listener || it == products.end()) return;
    auto& product = it->second;
    switch (outcome) {
        case Outcome::Cancel:
            listener->OnPurchaseFailed(product, FailureReason::UserCancelled);
            return;
        case Outcome::Fail:
            listener->OnPurchaseFailed(product, failureReason);
            return;
        case Outcome::Succeed:
            break;
    }
    const auto payload = boost::json::serialize(
        boost::json::object{{"productID", productID}, {"transactionID", NextTransactionID()}});
    product.receipt = boost::json::serialize(
        boost::json::object{{"Store", "Pretend"}, {"TransactionID", productID}, {"Payload", payload}});
    // Listed before the listener hears, so that a confirmation made inside ProcessPurchase finds
    // the entry to remove.
    unconfirmed.push_back(productID);
    listener->ProcessPurchase(product, product.receipt);
}

void PretendStore::ConfirmPendingPurchase(const std::string& productID) {
    const auto it = std::ranges::find(unconfirmed, productID);
    if (it != unconfirmed.end()) unconfirmed.erase(it);
}

void PretendStore::PurchaseDynamicItem(const std::string& orderInformation,
                                       const std::function<void(bool, std::uint64_t)>& callback) {
    if (!callback) return;
    if (outcome != Outcome::Succeed || orderInformation.empty()) {
        callback(false, 0);
        return;
    }
    // The ids share the transaction counter, so the first purchase gives 1001 if no other came
    // before it.
    callback(true, 1000 + ++transactions);
}

}  // namespace corvel
