#include "game/weapons/model/single_import.h"

#include "game/app/app.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"

namespace karvex::weapons {

void SingleImportAbTest::Describe(Fields& fields) {
    fields("IsEnabled", enabled);
}

std::shared_ptr<store::Order> ImportController::GetPendingImportOrder() {
    for (const store::Store::OrderPtr& order : App::Store().GetOrdersForType<UpgradablePart>()) {
        if (!order->IsReady()) return order;
    }
    return nullptr;
}

std::optional<std::int64_t> ImportController::PriceOf(const store::IBuyable& item, store::CurrencyType currency) {
    if (currency == store::CurrencyType::SoftCurrency) return item.SoftCurrencyCost();
    if (currency == store::CurrencyType::PVPCurrency) return item.PVPCurrencyCost();
    return std::nullopt;
}

}  // namespace karvex::weapons
