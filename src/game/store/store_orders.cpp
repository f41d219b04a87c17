/*
 * Keeps the purchases that still wait for delivery and carries each order from opening to grant.
 * An order enters _pendingOrders when it is opened, CheckPendingOrders announces the ones whose
 * update reports a change, and Deliver takes an order out, grants its item, saves and tells the
 * listeners. Paying hard currency to skip the wait charges first and then ends in that same
 * Deliver. Membership in _pendingOrders is what makes an order deliverable, so a second delivery
 * of the same order does nothing.
 */
#include <algorithm>

#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/gear/gear_upgrade.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/history/in_game_purchase_history.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"

namespace karvex::store {

using core::TrustedClock;

void Store::OpenOrder(IBuyable& storeItem, int quantity) {
    const DateTime now = TrustedClock::UtcNow();
    const OrderPtr order = std::make_shared<Order>(&storeItem, now, quantity);
    // Upgrades keep the wait of the moment of purchase; other orders follow their item's delivery time.
    const bool isUpgrade = dynamic_cast<const weapons::UpgradablePart*>(&storeItem) != nullptr ||
                           dynamic_cast<const gear::GearUpgrade*>(&storeItem) != nullptr;
    // An upgrade bought at 12:00 with a delivery of 30 minutes stays due at 12:30, whatever
    // DeliveryTime answers later.
    if (isUpgrade) order->SetReadyTime(now + storeItem.DeliveryTime());
    _pendingOrders.push_back(order);
}

bool Store::IsPending(const OrderPtr& order) const {
    return std::ranges::find(_pendingOrders, order) != _pendingOrders.end();
}

// Matches by UniqueId rather than by address, and gives null when the item has no order. The
// callers pass that null on: Deliver and IsPending do not find it in the list and refuse it.
Store::OrderPtr Store::GetPendingOrderForItem(const IBuyable* storeItem) const {
    if (!storeItem) return nullptr;
    const auto found = std::ranges::find_if(_pendingOrders, [&](const OrderPtr& order) {
        return order->Item() && order->Item()->UniqueId() == storeItem->UniqueId();
    });
    return found == _pendingOrders.end() ? nullptr : *found;
}

Store::OrderPtr Store::GetOrCreatePendinOrderForItem(IBuyable& storeItem) {
    if (OrderPtr order = GetPendingOrderForItem(&storeItem)) return order;
    return _pendingOrders.emplace_back(std::make_shared<Order>(&storeItem, TrustedClock::UtcNow(), 1));
}

void Store::CheckPendingOrders() {
    // Without a validated clock no wait is judged, so orders simply stay pending until a later
    // call.
    if (_pendingOrders.empty() || !TrustedClock::Get().Validated()) return;
    const DateTime now = TrustedClock::UtcNow();
    // Walks from the end because a listener may deliver the order at hand, which shifts only the
    // orders already visited. If a listener empties a list of three at index 2, indexes 1 and 0
    // fail the size check and are skipped.
    for (std::size_t index = _pendingOrders.size(); index-- > 0;) {
        if (index >= _pendingOrders.size()) continue;  // a listener has delivered some
        const OrderPtr order = _pendingOrders[index];
        if (order->Update(now)) OrderUpdated(*order, false);
    }
}

// Drops the order without granting its item or telling the listeners.
bool Store::RemoveOrderAtIndex(int index) {
    if (index < 0 || index >= std::ssize(_pendingOrders)) return false;
    _pendingOrders.erase(_pendingOrders.begin() + index);
    return true;
}

bool Store::DeliverOrder(OrderPtr order) {
    return Deliver(order, 0);
}

// The order leaves the list before anything else happens, so a listener that delivers it again
// gets false and the item is granted once. Pass a pointer of your own, as both callers do: a
// reference into _pendingOrders would be changed by the erase.
bool Store::Deliver(const OrderPtr& order, int hurryPrice) {
    if (std::erase(_pendingOrders, order) == 0) return false;
    order->SetDelivered(TrustedClock::UtcNow());
    order->Item()->BuyApply(order->Quantity());
    App::SaveGame();
    // Set only while the listeners run, so that they can tell a hurried delivery from an ordinary
    // one, whose price is 0.
    _hurryPriceOfDelivery = hurryPrice;
    OrderUpdated(*order, true);
    _hurryPriceOfDelivery = 0;
    return true;
}

bool Store::DeliverOrder(const IBuyable& storeItem) {
    return DeliverOrder(GetPendingOrderForItem(&storeItem));
}

void Store::DeliverAllPendingOrders() {
    // Iterates over a copy, since each delivery erases from _pendingOrders and would invalidate
    // the loop's iterators.
    for (const OrderPtr& order : std::vector(_pendingOrders)) DeliverOrder(order);
}

BuyResult Store::CanBuyInstantDelivery(const OrderPtr& order, std::optional<DateTime> now) const {
    if (!order) return BuyResult::FailedCantBuyApply;
    const std::optional<int> cost = order->GetInstantDeliveryCost(now.value_or(TrustedClock::UtcNow()));
    if (!cost) return BuyResult::FailedCurrencyNotAvailable;
    // A balance equal to the cost is enough: with a cost of 20, a balance of 20 passes and 19
    // fails.
    return App::User().HardCurrency() < *cost ? BuyResult::FailedNotEnoughCurrency : BuyResult::Succeeded;
}

BuyResult Store::CanBuyInstantDelivery(const IBuyable& storeItem, std::optional<DateTime> now) const {
    return CanBuyInstantDelivery(GetPendingOrderForItem(&storeItem), now);
}

BuyResult Store::BuyInstantDelivery(OrderPtr order, std::optional<DateTime> now) {
    if (!IsPending(order)) return BuyResult::FailedCantBuyApply;
    if (!App::MetagameStatus().IsConnected()) {
        PurchaseFailedMetagameIsOffline(Currency::Hard);
        return BuyResult::FailedMetagameIsOffline;
    }
    // One moment serves both the check and the charge, so the amount taken is the amount that was
    // checked against the balance.
    const DateTime pricedAt = now.value_or(TrustedClock::UtcNow());
    if (const BuyResult outcome = CanBuyInstantDelivery(order, pricedAt); !IsSuccess(outcome)) return outcome;

    const IBuyable& item = *order->Item();
    const int cost = order->GetInstantDeliveryCost(pricedAt).value();
    const int balance = App::User().HardCurrency() - cost;
    App::User().SetHardCurrency(balance);
    _inGamePurchaseHistory->SaveItemInPurchaseHistory(item, CurrencyType::HardCurrency, cost, balance,
                                                      "Instant delivery ");
    analytics::Analytics::LogInstantDeliveryPurchased(item, cost);
    // The remaining time is read before Deliver marks the order as delivered.
    analytics::PurchaseAnalytics::InstantDeliveryPurchased(item, cost, item.DeliveryTime(),
                                                           order->GetRemainingTime(TrustedClock::UtcNow()));
    Deliver(order, cost);
    return BuyResult::Succeeded;
}

BuyResult Store::BuyInstantDelivery(const IBuyable& storeItem, std::optional<DateTime> now) {
    return BuyInstantDelivery(GetPendingOrderForItem(&storeItem), now);
}

}  // namespace karvex::store
