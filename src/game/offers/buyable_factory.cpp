#include "game/offers/buyable_factory.h"

#include <map>
#include <memory>

#include "base/guid.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/store/items/simple_buyable.h"
#include "game/store/store.h"

namespace karvex::offers::BuyableFactory {
namespace {

/// By name. The map holds the buyables themselves rather than their ids, since the store only refers to what is
/// registered in it; the id is what decides whether the store still holds one. They outlive the store, which a restart
/// makes anew.
constinit Global<std::map<std::string, std::unique_ptr<store::SimpleBuyable>>> buyables;

}  // namespace

Ref<store::IBuyable> GetRegisteredBuyable(const std::string& name, const std::string& titleLocalizationKey,
                                          std::int64_t softCurrencyCost, int hardCurrencyCost, int pvpCurrencyCost) {
    store::Store& store = App::Store();
    auto& known = *buyables;
    if (const auto found = known.find(name);
        found != known.end() && found->second && store.FindItemById(found->second->UniqueId())) {
        return found->second.get();
    }

    auto buyable = std::make_unique<store::SimpleBuyable>(Guid::New().ToString(), name, titleLocalizationKey);
    buyable->terms.hardCurrencyCost = hardCurrencyCost;
    buyable->terms.softCurrencyCost = softCurrencyCost;
    buyable->terms.pvpCurrencyCost = pvpCurrencyCost;
    try {
        store.Register(*buyable);
    } catch (const std::exception& error) {
        Log::Error("The buyable {} could not be registered: {}", name, error.what());
        return nullptr;
    }
    // A buyable that the store no longer holds is replaced under its name.
    std::unique_ptr<store::SimpleBuyable>& kept = known[name];
    kept = std::move(buyable);
    return kept.get();
}

Ref<store::IBuyable> GetRegisteredSoftCurrencyBuyable(const std::string& name, const std::string& localizationKey,
                                                      std::int64_t softCurrency) {
    return GetRegisteredBuyable(name, localizationKey, softCurrency, 0, 0);
}

Ref<store::IBuyable> GetRegisteredHardCurrencyBuyable(const std::string& name, const std::string& localizationKey,
                                                      int hardCurrency) {
    return GetRegisteredBuyable(name, localizationKey, 0, hardCurrency, 0);
}

Ref<store::IBuyable> GetRegisteredPvpCurrencyBuyable(const std::string& name, const std::string& localizationKey,
                                                     int pvpCurrency) {
    return GetRegisteredBuyable(name, localizationKey, 0, 0, pvpCurrency);
}

}  // namespace karvex::offers::BuyableFactory
