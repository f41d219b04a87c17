#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/store/buy_result.h"
#include "game/store/buyable.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/order.h"

namespace karvex::store {

class BuyableInfo;
class Iap;
class InGamePurchaseHistory;
class IapRewardApplier;
class IPurchaseHistoryReader;
class IPurchaseHistoryRepository;
struct IapReward;
struct IapTransaction;
enum class CardType;
enum class Category;

/// What one of an item cost in each currency; absent where it is not sold so.
struct Prices {
    std::optional<std::int64_t> soft;
    std::optional<int> hard;
    std::optional<int> pvp;
    std::optional<economy::CurrencyCost> generic;
    /// The wait that was sold with them: an upgrade applied at once then tells its next level's.
    TimeSpan deliveryTime;

    static Prices Of(const IBuyable& item);
    /// `quantity` of it in that currency; 0 where it is not sold so.
    std::int64_t TotalIn(Currency currency, int quantity) const;
};

/// Sells every registered item for the game's currencies or real money, and keeps the orders until their delivery.
class Store : public Component, public core::ISaveable {
public:
    // The store's records and contracts live beside it in the namespace, so that an item can implement them without
    // including the store component; these names let callers write them as the store's own.
    using BuyableInfo = store::BuyableInfo;
    using BuyResult = store::BuyResult;
    using Currency = store::Currency;
    using DiscountSource = store::DiscountSource;
    using IBuyable = store::IBuyable;
    using IDiscountableBuyable = store::IDiscountableBuyable;
    using IGenericCurrencyBuyable = store::IGenericCurrencyBuyable;
    using Order = store::Order;
    using OrderPtr = std::shared_ptr<Order>;

    Store();
    ~Store() override;

    /// A real-money product bought, its rewards granted: the item, and what it has granted.
    struct IapProductSuccessResult {
        IBuyable& Buyable;
        const IapReward& IapReward;
    };

    /// Item, quantity, currency: after it was paid, also when it waits for delivery.
    Signal<IBuyable&, int, Currency> ItemBought;
    Signal<const ShowNotEnoughCurrencyInfo&> NotEnoughCurrency;
    Signal<IapBuyResult> ChinaExceededPurchaseAmount;
    /// The pack store's category, the card's position in it, and what the card sells.
    Signal<Category, int, CurrencyType, CardType> BuyingCurrencyFromStore;
    Signal<IBuyable&> ItemUpdated;
    /// True at its delivery, false for the ticks before.
    Signal<Order&, bool> OrderUpdated;
    Signal<Currency> PurchaseFailedMetagameIsOffline;
    Signal<const IapProductSuccessResult&> IapProductTransactionSuccess;

    // The registry. It does not own the items.
    void Register(IBuyable& item);
    void UpdateItemById(IBuyable& item, std::string_view uniqueId);
    const std::vector<Ref<IBuyable>>& Items() const { return _items; }
    Ref<IBuyable> FindItemById(std::string_view uniqueId) const;
    /// By that very record, not an equal one.
    Ref<IBuyable> GetItemWithIapId(const IapId& id) const;
    Ref<IBuyable> GetItemBySKU(std::string_view sku) const;
    std::int64_t GetMaxPackAmount(const core::LongItemData& item) const;

    // Purchases.
    /// Throws ArgumentError for an item that is not registered.
    BuyResult CanBuy(const IBuyable* storeItem, Currency currency, int quantity = 1) const;
    bool PurchaseHasDeliveryTime(const IBuyable& storeItem, Currency currency) const;
    void Buy(IBuyable* storeItem, const BuyCallback& result, Currency currency, int quantity = 1,
             const std::string& placement = {});
    /// These two make no checks: they are for purchases that the game server has already accepted.
    bool Pay(IBuyable& storeItem, const BuyCallback& result, Currency currency, int quantity = 1);
    void SimpleBuy(IBuyable& storeItem, const BuyCallback& result, Currency currency, int quantity = 1,
                   bool useDefaultItemPurchasedAnalytics = true);
    void BuyApplyReward(IBuyable& storeItem, const IapReward& iapReward);
    /// Grants what real-money products and their transactions reward.
    IapRewardApplier& RewardApplier() const { return *_rewardApplier; }
    void ShowNotEnoughCurrency(const ShowNotEnoughCurrencyInfo& info) { NotEnoughCurrency(info); }
    void TriggerBuyingCurrencyFromStore(Category storeCategory, int position, CurrencyType currencyType,
                                        CardType cardType);
    /// What the player has of the currency; for a generic one, of that which the item's price names.
    static std::int64_t BalanceFor(const IBuyable& storeItem, Currency currency);

    // Orders.
    const std::vector<OrderPtr>& PendingOrders() const { return _pendingOrders; }
    OrderPtr GetPendingOrderForItem(const IBuyable* storeItem) const;
    OrderPtr GetOrCreatePendinOrderForItem(IBuyable& storeItem);
    template <class Item>
    std::vector<OrderPtr> GetOrdersForType() const {
        std::vector<OrderPtr> orders;
        for (const OrderPtr& order : _pendingOrders) {
            if (dynamic_cast<const Item*>(order->Item().Get())) orders.push_back(order);
        }
        return orders;
    }
    void CheckPendingOrders();
    /// Drops it without granting anything.
    bool RemoveOrderAtIndex(int index);
    bool DeliverOrder(OrderPtr order);
    bool DeliverOrder(const IBuyable& storeItem);
    void DeliverAllPendingOrders();
    /// `now` is the trusted time unless given.
    BuyResult CanBuyInstantDelivery(const OrderPtr& order, std::optional<DateTime> now = {}) const;
    BuyResult CanBuyInstantDelivery(const IBuyable& storeItem, std::optional<DateTime> now = {}) const;
    BuyResult BuyInstantDelivery(OrderPtr order, std::optional<DateTime> now = {});
    BuyResult BuyInstantDelivery(const IBuyable& storeItem, std::optional<DateTime> now = {});
    /// While OrderUpdated announces a delivery: the hard currency that was paid to hurry it, if any. The game-server
    /// event hub keeps that charge until the server confirms it: without it, a report lost on the way would leave a
    /// hurried delivery unpaid on the server.
    int HurryPriceOfDelivery() const { return _hurryPriceOfDelivery; }
    /// The item's prices. While its purchase is applied and announced, those that it was sold at: an upgrade's own
    /// prices then already are those of its next level.
    Prices PricesPaidFor(const IBuyable& item) const;

    // Real money.
    store::Iap& Iap() const;
    /// A real-money purchase is under way.
    bool IsBusy() const;
    void BuyIap(PurchaseProcessor processor, IBuyable& storeItem, const BuyCallback& result, int quantity = 1);
    std::string GetPrice(const std::string& productId) const;
    float GetPriceValue(const std::string& productId) const;
    std::string GetCurrencyCode(const std::string& productId) const;
    std::optional<double> GetIapExpectedPrice(std::string_view productId) const;
    const IPurchaseHistoryReader& PurchaseHistoryReader() const;
    void AddIapPurchaseToHistory(const IapTransaction& transaction, const IBuyable* item);
    bool HasRecordedTransaction(std::string_view transactionId) const;
    /// Records and announces a purchase whose reward has been granted. The item is null if it is no longer sold.
    void CompleteIapPurchase(const IapTransaction& transaction, IBuyable* item, const IapReward& reward);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    /// The keys of the store's save section.
    KARVEX_ENUM(SaveTag, PendingOrders, IapNonConsumableLog, PurchaseHistory, PurchaseHistoryCompleteInfo,
                InGamePurchaseHistoryCompleteInfo);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    BuyResult CanPay(const IBuyable& storeItem, Currency currency, int quantity) const;
    void HandOverToIap(IBuyable& storeItem, const BuyCallback& result, int quantity, PurchaseProcessor processor,
                       const std::string& placement);
    void OpenOrder(IBuyable& storeItem, int quantity);
    bool Deliver(const OrderPtr& order, int hurryPrice);
    bool IsPending(const OrderPtr& order) const;
    /// Keeps an item's prices for PricesPaidFor while it lives.
    class Sale;

    /// Items made afresh for a screen die in turn and leave empty handles here until the next `Register`, so each walk
    /// over the list checks.
    std::vector<Ref<IBuyable>> _items;
    std::vector<OrderPtr> _pendingOrders;
    std::vector<Ref<IBuyable>> _iapNonConsumableLog;
    std::unique_ptr<InGamePurchaseHistory> _inGamePurchaseHistory;
    /// The ids of the recorded real-money transactions: a set, each id once, kept in the order of recording so that
    /// the save lists them as they came.
    std::vector<std::string> _purchaseHistory;
    std::unique_ptr<IPurchaseHistoryRepository> _purchaseHistoryRepository;
    std::unique_ptr<IapRewardApplier> _rewardApplier;
    int _hurryPriceOfDelivery = 0;
    /// The purchase being applied and announced, and what it was sold at.
    Ref<IBuyable> _itemBeingSold;
    Prices _pricesBeingPaid;
};

}  // namespace karvex::store
