#include "game/store/iap/iap.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/logging/debuglytics.h"
#include "game/app/app.h"
#include "game/compliance/regional_rules.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/iap/iap_handler.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/rewards/iap_reward_applier.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

IapBuyResult FailureOf(sdk::PurchaseStatus status) {
    if (status == sdk::PurchaseStatus::Cancelled) return IapBuyResult::Canceled;
    return status == sdk::PurchaseStatus::NotAvailable ? IapBuyResult::NotAvailable : IapBuyResult::Failed;
}

}  // namespace

KARVEX_COMPONENT(Iap);

Iap::Iap() : _prices([this] { return PlatformProducts(); }) {}

void Iap::OnStart() {
    metagame::IMetagameStatus& status = App::MetagameStatus();
    status.Connected.Subscribe(this, &Iap::SettleKeptReceipts);
    if (status.IsConnected()) SettleKeptReceipts();
}

void Iap::LoadProducts(std::vector<const IapId*> ids) {
    _ids = std::move(ids);
    for (const IapId* id : _ids) {
        id->ProductInfoProvider = [iap = Ref(this)](const IapId& asked, int quantity) {
            return iap ? iap->GetProductInfo(asked, quantity) : std::nullopt;
        };
    }
    _prices.Load();
    // Taken over at once, not only when a product is missing: a price that the platform changed since the last run
    // then shows as it is now, where the remembered one would otherwise win for good.
    _prices.BuildProducts();
}

std::vector<std::string> Iap::GetProductsIds() const {
    std::vector<std::string> productIds;
    for (const IapId* id : _ids) std::ranges::move(id->GetProductsIds(), std::back_inserter(productIds));
    return productIds;
}

const IapId* Iap::FindId(std::string_view productId) const {
    const auto found = std::ranges::find_if(
        _ids, [&](const IapId* id) { return std::ranges::count(id->GetProductsIds(), productId) > 0; });
    return found == _ids.end() ? nullptr : *found;
}

const IapId* Iap::FindId(std::string_view productId, int quantity) const {
    const auto found = std::ranges::find_if(_ids, [&](const IapId* id) { return (*id)[quantity] == productId; });
    return found == _ids.end() ? nullptr : *found;
}

std::optional<ProductInfo> Iap::GetProductInfo(const IapId& id, int quantity) const {
    // A product the platform's catalogue lacks, or has not loaded yet, has no information.
    const std::optional<sdk::Product> product = sdk::Get<sdk::Purchases>().FindProduct(id[quantity]);
    if (!product) return std::nullopt;
    // Our platform's catalogue gives no title or description of its own: the title is that of the item sold under the
    // id, and the description stays empty.
    return ProductInfo{
        .ProductId = product->id, .Title = id.Name().value_or(""), .CurrencyCode = product->currencyCode};
}

std::vector<sdk::Product> Iap::PlatformProducts() const {
    std::vector<sdk::Product> products;
    for (const std::string& productId : GetProductsIds()) {
        if (auto product = sdk::Get<sdk::Purchases>().FindProduct(productId)) products.push_back(std::move(*product));
    }
    return products;
}

std::string Iap::GetPrice(const std::string& productId) {
    std::string price = _prices.GetPrice(productId);
    return price.empty() ? GetExpectedPrice(productId) : price;
}

std::string Iap::GetExpectedPrice(std::string_view productId) const {
    const IapId* id = FindId(productId);
    return id ? GetFormattedDolarPrice(static_cast<float>(id->ExpectedPriceTier())) : "";
}

std::string Iap::GetFormattedDolarPrice(float priceTier) {
    return Format("${0:0.00}", priceTier - 0.01);
}

bool Iap::IsAvailable() {
    return sdk::Get<sdk::Purchases>().IsAvailable();
}

std::optional<IapBuyResult> Iap::FindObstacle(const IBuyable& item) const {
    if (_isBusy) return IapBuyResult::AlreadyInProgress;
    if (!item.IapId() || !IsAvailable()) return IapBuyResult::NotAvailable;
    if (!App::MetagameStatus().IsConnected()) return IapBuyResult::MetagameIsOffline;
    if (core::RuntimeInfo::IsChineseCompliant() && compliance::IPlaytimeService::Current() == nullptr) {
        // That edition's limits come with its play-time service; without one nothing may be bought.
        App::Store().ChinaExceededPurchaseAmount(IapBuyResult::NotAvailable);
        return IapBuyResult::NotAvailable;
    }
    return std::nullopt;
}

void Iap::Buy(IBuyable& item, int quantity, PurchaseProcessor processor, const std::string& offerId,
              const std::string& placement, Callback done) {
    if (const std::optional<IapBuyResult> obstacle = FindObstacle(item)) {
        if (obstacle == IapBuyResult::MetagameIsOffline) App::Store().PurchaseFailedMetagameIsOffline(Currency::Iap);
        return done(*obstacle, IapReward::EmptyReward());
    }
    const IapReceipt order{.productId = (*item.IapId())[quantity],
                           .itemId = item.UniqueId(),
                           .quantity = quantity,
                           .processor = processor,
                           .offerId = offerId};
    core::Debuglytics::LogMessage("Iap",
                                  Format("Buying {0} through {1} at '{2}'", order.productId, processor, placement));

    _isBusy = true;
    Callback finish = Guard(this, [this, done = std::move(done)](IapBuyResult result, const IapReward& reward) {
        _isBusy = false;
        done(result, reward);
    });
    sdk::Get<sdk::Purchases>().Buy(order.productId,
                                   [iap = Ref(this), order, finish](const sdk::PurchaseResult& payment) {
                                       if (payment.status != sdk::PurchaseStatus::Purchased)
                                           return finish(FailureOf(payment.status), {});
                                       IapReceipt receipt = order;
                                       receipt.transactionId = payment.transactionId;
                                       receipt.receipt = payment.receipt;
                                       receipt.Keep();  // also when the game has restarted meanwhile
                                       if (iap) iap->Redeem(receipt, finish);
                                   });
}

void Iap::SettleKeptReceipts() {
    for (const IapReceipt& receipt : IapReceipt::Unsettled()) Redeem(receipt, [](IapBuyResult, const IapReward&) {});
}

void Iap::Redeem(const IapReceipt& receipt, Callback done) {
    const auto onAnswer = [this, receipt, done = std::move(done)](bool success, const RedeemResponse& answer) {
        if (success) return done(IapBuyResult::Succeeded, Grant(receipt, answer));
        if (!answer.IsFinalRefusal()) return done(IapBuyResult::AwaitingCredit, {});
        Log::Warning("The game server refused the receipt for {}", receipt.productId);
        receipt.Forget();
        done(IapBuyResult::Failed, {});
    };
    IapHandler(App::MetagameCommunication()).Redeem(receipt, Guard(this, onAnswer));
}

void Iap::GetTransactionReward(const std::string& transactionId, const RewardCallback& success,
                               const FailureCallback& failure) {
    const IapReward* credited = _creditedRewards.Find(transactionId);
    if (!credited) return failure ? failure() : void();
    success(*credited);
}

void Iap::GetSubscriptionReward(const std::string& transactionId, const RewardCallback& success,
                                const FailureCallback& failure) {
    GetTransactionReward(transactionId, success, failure);
}

IapReward Iap::Grant(const IapReceipt& receipt, const RedeemResponse& answer) {
    Store& store = App::Store();
    const IapReward reward = IapRewardApplier::WithMultipliedGold(IapReward(answer.items));
    if (!store.HasRecordedTransaction(receipt.transactionId)) {
        // What was credited before the last sync has come with it, except the gold, which only the game counts.
        IapReward credited(answer.items);
        if (answer.alreadyCredited) {
            IapReward missing;
            missing.Gold = credited.Gold;
            credited = std::move(missing);
        }
        _creditedRewards.insert_or_assign(receipt.transactionId, credited);
        const auto failed = [&receipt] { Log::Error("Nothing credited to grant for {}", receipt.transactionId); };
        if (answer.subscriptionExpiresAt > 0) {
            store.RewardApplier().ApplySubscriptionReward(receipt.transactionId, {}, failed);
        } else {
            store.RewardApplier().ApplyTransactionRewards(receipt.transactionId, {}, failed);
        }
        _creditedRewards.erase(receipt.transactionId);

        const IapTransaction transaction{FindId(receipt.productId), receipt.quantity, receipt.transactionId};
        store.CompleteIapPurchase(transaction, store.FindItemById(receipt.itemId).Get(), reward);
        // Written now rather than with the save that the store asked for: the receipt is forgotten below, and a game
        // ended before a later save would lose a paid grant with nothing left to settle it again.
        App::ForceSaveGame();
    }
    // A subscription runs until the server says, also when an earlier answer was lost.
    if (answer.subscriptionExpiresAt > 0) {
        if (IBuyable* item = store.FindItemById(receipt.itemId).Get()) {
            item->UpdateTime(DateTime::FromUnixSeconds(answer.subscriptionExpiresAt));
        }
    }
    receipt.Forget();
    return reward;
}

}  // namespace karvex::store
