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
    return _pendingUpgradeOrder->lock();
}

void ImportController::UpdatePendingImport() {
    const std::vector<store::Store::OrderPtr>& pending = App::Store().PendingOrders();
    if (const auto running = _pendingUpgradeOrder->lock();
        running && !running->IsReady() && std::ranges::find(pending, running) != pending.end())
        return;
    _pendingUpgradeOrder->reset();
    for (const store::Store::OrderPtr& order : App::Store().GetOrdersForType<UpgradablePart>()) {
        if (order->IsReady()) continue;
        *_pendingUpgradeOrder = order;
        return;
    }
}

std::optional<std::int64_t> ImportController::PriceOf(const store::IBuyable& item, store::CurrencyType currency) {
    if (currency == store::CurrencyType::SoftCurrency) return item.SoftCurrencyCost();
    if (currency == store::CurrencyType::PVPCurrency) return item.PVPCurrencyCost();
    return std::nullopt;
}

}  // namespace karvex::weapons
