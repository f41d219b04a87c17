/*
 * Answers which part upgrade is on its way by refreshing one shared, weakly held order before it
 * is read. The store is searched only when the remembered order no longer counts.
 */
#include "game/weapons/model/single_import.h"

#include <algorithm>

#include "game/app/app.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"

namespace karvex::weapons {

void SingleImportAbTest::SingleImportAbTestConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
}

std::shared_ptr<store::Order> ImportController::GetPendingImportOrder() {
    UpdatePendingImport();
    return pendingUpgradeOrder->lock();
}

void ImportController::UpdatePendingImport() {
    const std::vector<store::Store::OrderPtr>& pending = App::Store().PendingOrders();
    // Being unready is not enough: somebody else may still hold an order that has left the pending
    // list.
    if (const auto running = pendingUpgradeOrder->lock();
        running && !running->IsReady() && std::ranges::find(pending, running) != pending.end())
        return;
    // Reset first, so that a search without a hit leaves null and not the old order.
    pendingUpgradeOrder->reset();
    for (const store::Store::OrderPtr& order : App::Store().GetOrdersForType<UpgradablePart>()) {
        if (order->IsReady()) continue;
        *pendingUpgradeOrder = order;
        return;
    }
}

}  // namespace karvex::weapons
