#include "game/store/shortfall/policies.h"

#include <algorithm>

#include "framework/core/app/runtime_info.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/pack_tables.h"

namespace karvex::store::shortfall {

namespace remote {

Policy::Policy(metagame::NotEnoughCurrencyHandler& metagameHandler, const PolicyInfo& info)
    : _metagameHandler(metagameHandler),
      _info(info),
      _itemPackTable(&ItemPackStorage::GetItemPackTable(info.CurrencyType)) {}

void Policy::FetchOptions(Callback callback) {
    const auto onOptions = [info = _info, table = _itemPackTable, callback](
                               const std::vector<metagame::NotEnoughCurrencyHandler::Option>& proposed,
                               bool bestOfferOption) {
        // The answer may come as the game shuts down, when the shipped table is gone and nobody waits for offers.
        if (!App::IsValid() || !table) return;
        FetchOptionsPayload payload{info.CurrencyType, {}, PurchaseProcessor::NotEnoughCurrency, bestOfferOption};
        // A proposed pack that this build does not ship could be neither shown nor bought, so it is left out; with
        // none left, the local offers stand in for the server's.
        for (const metagame::NotEnoughCurrencyHandler::Option& option : proposed) {
            if (const StoreItemPackInfo* entry = ItemPackStorage::GetItemPack(*table, option.uniqueId)) {
                payload.Options.push_back(ItemPackStorage::CreateOption(*entry, option.valueMultiplier, option.amount));
            }
        }
        if (payload.Options.empty()) return callback({});
        callback({.Success = true, .Payload = std::move(payload)});
    };
    _metagameHandler.GetOptions(std::string(EnumName(_info.CurrencyType)), _info.CurrencyNeeded, onOptions,
                                [callback] { callback({}); });
}

PolicyFactory::PolicyFactory() : _metagameHandler(App::MetagameCommunication()) {}

std::shared_ptr<IPolicy> PolicyFactory::BuildPolicy(const PolicyInfo& policyInfo) {
    return std::make_shared<Policy>(_metagameHandler, policyInfo);
}

}  // namespace remote

namespace legacy {
namespace {

constexpr std::size_t MostOptions = 3;

/// The app's product-id prefix followed by an id such as "kr.hardcurrencypack0".
std::string KoreaSku(std::string_view name) {
    return std::string(AppProductIdPrefix) + std::string(name);
}

}  // namespace

IapBlockerConfig::IapBlockerConfig()
    : ListBlockedSkuIos{KoreaSku("kr.hardcurrencypack0"), KoreaSku("kr.softcurrencypack1"),
                        KoreaSku("kr.hardcurrencypack1"), KoreaSku("kr.pvpcurrencypack2")},
      ListBlockedSkuAndroid{KoreaSku("kr.hardcurrencypack0")} {}

void IapBlockerConfig::Describe(Fields& fields) {
    fields("ListBlockedSkuIos", ListBlockedSkuIos);
    fields("ListBlockedSkuAndroid", ListBlockedSkuAndroid);
}

bool Dal::IsFirstIapDoubleActive() const {
    return App::IsValid() && App::FirstIapDoubleClient().CanBeShown();
}

bool Dal::IsIapBlocked(const std::string& iapSku) const {
    const IapBlockerConfig& config = IapBlockerConfig::Get();
    return std::ranges::count(core::RuntimeInfo::IsIos() ? config.ListBlockedSkuIos : config.ListBlockedSkuAndroid,
                              iapSku) > 0;
}

void Policy::FetchOptions(Callback callback) {
    const double multiplier = _dal.IsFirstIapDoubleActive() ? 2.0 : 1.0;
    const std::vector<Option> all = ItemPackStorage::CreateOptions(
        _info.CurrencyType, multiplier, [this](const std::string& sku) { return _dal.IsIapBlocked(sku); });
    // With every pack blocked there is nothing to offer.
    if (all.empty()) return callback({});

    // A third pack that also covers the shortfall takes the right-hand place, so that each place buys what it shows.
    std::vector<Option> covering;
    for (const Option& option : all) {
        if (option.CurrencyAmount >= _info.CurrencyNeeded && covering.size() < MostOptions) covering.push_back(option);
    }
    if (covering.size() < 2) covering = {all.back()};
    callback({.Success = true, .Payload = FetchOptionsPayload{_info.CurrencyType, covering}});
}

std::shared_ptr<IPolicy> PolicyFactory::BuildPolicy(const PolicyInfo& policyInfo) {
    return std::make_shared<Policy>(_dal, policyInfo);
}

}  // namespace legacy

}  // namespace karvex::store::shortfall
