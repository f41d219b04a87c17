/*
 * Builds and sends the events of the popup that offers to finish a running import and buy a new
 * one. SetupContext keeps the running order and fixes the new import's name, currency and price,
 * while the finish price is cached apart because it can be refreshed later. Both ways of logging
 * send nothing without an order, so SetupContext has to come first. Costs come from the cache,
 * whereas balances are read from the user's profile at the moment of logging.
 */
#include "game/weapons/screens/import/single_import_analytics.h"

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"
#include "game/store/order.h"
#include "game/weapons/model/upgradable_part.h"

namespace karvex::weapons {

using analytics::Parameters;

namespace {

/// The new import's price; only soft and PvP currency have one here.
std::optional<std::int64_t> PriceIn(const store::IBuyable& item, store::CurrencyType currency) {
    if (currency == store::CurrencyType::SoftCurrency) return item.SoftCurrencyCost();
    if (currency == store::CurrencyType::PVPCurrency) return item.PVPCurrencyCost();
    return std::nullopt;
}

}  // namespace

void SingleImportPopupAnalytics::SetupContext(std::shared_ptr<store::Order> runningImport,
                                              const store::IBuyable& newImport, store::CurrencyType currency) {
    _pendingImportOrder = std::move(runningImport);
    _buyCurrencyType = currency;
    // -1 stands for a missing price, which keeps it apart from a cost of 0.
    _buyCost = PriceIn(newImport, currency).value_or(-1);
    const auto* part = dynamic_cast<const UpgradablePart*>(&newImport);
    // A part is reported by the level the import leads to: a part name of "Barrel" at level 3
    // gives "Barrel4".
    _cachedNewImportName = part ? part->PartName() + std::to_string(part->Level() + 1) : newImport.Name();
    RefreshCachedFinishItNowCost();
}

// The result is 0 both without an order and when the order gives no instant price.
void SingleImportPopupAnalytics::RefreshCachedFinishItNowCost() {
    _cachedFinishItNowCost =
        _pendingImportOrder ? _pendingImportOrder->GetInstantDeliveryCost(core::TrustedClock::UtcNow()).value_or(0) : 0;
}

Parameters SingleImportPopupAnalytics::CommonParameters(bool afterPurchase) const {
    const profile::Profile& user = App::User();
    Parameters parameters{{"NewImportPart", _cachedNewImportName},
                          {"FinishItNowCost", std::to_string(_cachedFinishItNowCost)},
                          {"BuyCurrencyType", std::string(EnumName(_buyCurrencyType))},
                          {"BuyCost", std::to_string(_buyCost)}};
    const std::string hard = std::to_string(user.HardCurrency());
    const std::string soft = std::to_string(user.SoftCurrency());
    const std::string pvp = std::to_string(user.PVPCurrency());
    // The balances go out under different keys after a purchase, so the two readings can't be
    // mistaken for each other.
    if (afterPurchase) {
        parameters.insert_or_assign("UserHardCurrencyAfterBalance", hard);
        parameters.insert_or_assign("UserSoftCurrencyAfterBalance", soft);
        parameters.insert_or_assign("UserPvpCurrencyAfterBalance", pvp);
    } else {
        parameters.insert_or_assign("UserHardCurrency", hard);
        parameters.insert_or_assign("UserSoftCurrency", soft);
        parameters.insert_or_assign("UserPvpCurrency", pvp);
    }
    return parameters;
}

void SingleImportPopupAnalytics::SimpleLog(Events event) {
    if (_pendingImportOrder) LogEvent(EnumName(event), CommonParameters(false));
}

void SingleImportPopupAnalytics::PurchaseLog(bool boughtNewImportToo) {
    if (!_pendingImportOrder) return;
    Parameters parameters = CommonParameters(true);
    parameters.insert_or_assign("ImportedNewPartToo", boughtNewImportToo ? "True" : "False");
    // Spending is reported as a negative change: a cached finish cost of 30 goes out as "-30".
    parameters.insert_or_assign("UserHardCurrencyVariation", std::to_string(-_cachedFinishItNowCost));
    parameters.insert_or_assign("UserBuyCurrencyVariation",
                                boughtNewImportToo ? std::to_string(-_buyCost) : std::string(zeroString));
    LogEvent(EnumName(Events::SingleImportPopupSucceed), std::move(parameters));
}

}  // namespace karvex::weapons
