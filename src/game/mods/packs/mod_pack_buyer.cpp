#include "game/mods/packs/mod_pack_buyer.h"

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

namespace karvex::mods {

KARVEX_COMPONENT(ModPackBuyer);

void ModPackBuyer::Describe(Fields& fields) {
    fields("buyPanel", _buyPanel);
    fields("packData", _packData);
    fields("tutorialPackData", _tutorialPackData);
    fields.Method("BuyPack", static_cast<void (ModPackBuyer::*)()>(&ModPackBuyer::BuyPack));
    fields.Method("GetTutorialPack", &ModPackBuyer::GetTutorialPack);
}

void ModPackBuyer::BuyPack() {
    BuyPack({}, {});
}

void ModPackBuyer::BuyPack(std::function<void()> mayOpen, std::function<void(bool)> ended) {
    // A store layout that lost its buy panel or its pack has nothing to sell: the purchase ends, failed, at once.
    if (!_buyPanel || !_packData) {
        if (ended) ended(false);
        return;
    }
    const std::string packId = _packData->UniqueId();
    const std::string hardCost = analytics::DiamondCost(*_packData);
    analytics::Analytics::PackStoreAnalytics().PurchaseWithHardCurrency(packId, hardCost);
    _buyPanel->Set(Ref<store::IBuyable>(_packData.Get()), 1);
    // Short of gems, the shortfall's offers come instead, and the box opens only if the player makes them up.
    const bool affordable =
        App::Store().CanBuy(_packData.Get(), store::Currency::Hard, 1) != store::BuyResult::FailedNotEnoughCurrency;
    if (mayOpen && affordable) mayOpen();
    // Told once: a box the server did not open ends the purchase without a result.
    const auto end = std::make_shared<std::function<void(bool)>>(std::move(ended));
    const auto finish = [end](bool succeeded) {
        if (const std::function<void(bool)> call = std::exchange(*end, {})) call(succeeded);
    };
    // The box, not this buyer, opens it: the answer must come back even when the screen has gone.
    _buyPanel->BuyAsync(
        [pack = _packData, finish, mayOpen = std::move(mayOpen)](std::function<void(bool)> done) {
            if (!pack) {
                finish(false);
                return done(false);
            }
            if (mayOpen) mayOpen();
            pack->AsyncBuyApply([done = std::move(done), finish](bool opened) {
                if (!opened) finish(false);
                done(opened);
            });
        },
        [packId, hardCost, finish](store::BuyResult result) {
            auto& analytics = analytics::Analytics::PackStoreAnalytics();
            const bool succeeded = static_cast<int>(result) >= static_cast<int>(store::BuyResult::Succeeded);
            if (succeeded) {
                analytics.PurchaseWithHardCurrencySucceeded(packId, hardCost);
            } else {
                analytics.PurchaseWithHardCurrencyFailed(packId, hardCost);
            }
            finish(succeeded);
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

}  // namespace karvex::mods
