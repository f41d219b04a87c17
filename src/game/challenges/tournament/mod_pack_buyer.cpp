#include "game/challenges/tournament/mod_pack_buyer.h"

#include <memory>
#include <string>
#include <utility>

#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/store/buy_result.h"
#include "game/store/panel/buy_item.h"
#include "game/store/store.h"

namespace karvex::challenges {

KARVEX_COMPONENT(ModPackBuyer);

void ModPackBuyer::Describe(Fields& fields) {
    fields("buyPanel", _buyPanel);
    fields("packData", _packData);
    fields("tutorialPackData", _tutorialPackData);
    fields.Method("BuyPack", &ModPackBuyer::BuyPack);
    fields.Method("GetTutorialPack", &ModPackBuyer::GetTutorialPack);
}

void ModPackBuyer::BuyPack() {
    // A store layout that lost its buy panel or its pack has nothing to sell.
    if (!_buyPanel || !_packData) return;
    const std::string packId = _packData->UniqueId();
    const std::string hardCost = analytics::DiamondCost(*_packData);
    analytics::Analytics::PackStoreAnalytics().PurchaseWithHardCurrency(packId, hardCost);
    _buyPanel->Set(Ref<store::IBuyable>(_packData.Get()), 1);
    // The box, not this buyer, opens it: the answer must come back even when the screen has gone.
    _buyPanel->BuyAsync(
        [pack = _packData](std::function<void(bool)> done) {
            if (!pack) return done(false);
            pack->AsyncBuyApply(std::move(done));
        },
        [packId, hardCost](store::BuyResult result) {
            auto& analytics = analytics::Analytics::PackStoreAnalytics();
            if (static_cast<int>(result) >= static_cast<int>(store::BuyResult::Succeeded)) {
                analytics.PurchaseWithHardCurrencySucceeded(packId, hardCost);
            } else {
                analytics.PurchaseWithHardCurrencyFailed(packId, hardCost);
            }
        },
        true);
}

void ModPackBuyer::BuyAsync(std::function<void(bool)> callback) {
    // A card whose screen has not handed it a box yet has nothing to open: it answers as not opened.
    if (!_packData) {
        if (callback) callback(false);
        return;
    }
    _packData->AsyncBuyApply(std::move(callback));
}

void ModPackBuyer::GetTutorialPack() {
    // A card that sells a box without giving the introduction's (the legacy store's box card) grants nothing.
    if (_tutorialPackData) _tutorialPackData->ForceApply(1);
}

}  // namespace karvex::challenges
