#include "game/store/shortfall/options.h"

#include <algorithm>

#include "base/errors.h"
#include "base/numbers.h"
#include "engine/content/resources.h"
#include "framework/core/app/runtime_info.h"
#include "game/app/app.h"
#include "game/metagame/handlers/purchase_handlers.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/profile/profile.h"
#include "game/store/items/pack_tables.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/store.h"

namespace karvex::store::shortfall {
namespace {

constexpr std::size_t MostOptions = 3;

std::string KoreaSku(std::string_view name) {
    return std::string(KoreaProductIdPrefix) + std::string(name);
}

}  // namespace

IapBlockerConfig::IapBlockerConfig()
    : ListBlockedSkuIos{KoreaSku("hardcurrencypack0"), KoreaSku("softcurrencypack1"), KoreaSku("hardcurrencypack1"),
                        KoreaSku("pvpcurrencypack2")},
      ListBlockedSkuAndroid{KoreaSku("hardcurrencypack0")} {}

void IapBlockerConfig::Describe(Fields& fields) {
    fields("ListBlockedSkuIos", ListBlockedSkuIos);
    fields("ListBlockedSkuAndroid", ListBlockedSkuAndroid);
}

bool IapBlockerConfig::IsIapBlocked(std::string_view iapSku) const {
    return std::ranges::count(core::RuntimeInfo::IsIos() ? ListBlockedSkuIos : ListBlockedSkuAndroid, iapSku) > 0;
}

CurrencyType CurrencyConverter::ParseCurrencyType(Currency currency) {
    switch (currency) {
        case Currency::Soft: return CurrencyType::Soft;
        case Currency::Hard: return CurrencyType::Hard;
        case Currency::PVP: return CurrencyType::Pvp;
        default: throw ArgumentError("currency");
    }
}

std::int64_t CurrencyConverter::GetBalance(CurrencyType currencyType) {
    switch (currencyType) {
        case CurrencyType::Soft: return App::User().SoftCurrency();
        case CurrencyType::Hard: return App::User().HardCurrency();
        case CurrencyType::Pvp: return App::User().PVPCurrency();
    }
    throw ArgumentError("currencyType");
}

std::int64_t CurrencyConverter::GetCurrencyDeficit(CurrencyType currencyType, std::int64_t price) {
    return price - GetBalance(currencyType);
}

std::int64_t CurrencyConverter::GetCurrencyDisplayAmount(CurrencyType currencyType, std::int64_t amount) {
    return currencyType == CurrencyType::Hard ? UiHardCurrencyMultiplier::GetDisplayValue(amount) : amount;
}

const StoreItemPackTable& ItemPackStorage::GetItemPackTable(CurrencyType currencyType) {
    switch (currencyType) {
        case CurrencyType::Soft: return *Resources::Load<StoreItemPackTable>("SoftCurrencyPackTable");
        case CurrencyType::Hard: return *Resources::Load<StoreItemPackTable>("HardCurrencyPackTable");
        case CurrencyType::Pvp: return *Resources::Load<StoreItemPackTable>("PvpCurrencyPackTable");
    }
    throw ArgumentError("currencyType");
}

Option ItemPackStorage::CreateOption(const StoreItemPackInfo& entry, double valueMultiplier, std::int64_t amount) {
    const StoreItemPackData& pack = *entry.StoreItemPackData;
    const std::int64_t baseAmount = entry.GetAmount(amount);
    return {
        .PackDataUId = pack.UniqueId(),
        .Title = pack.Title(),
        .CurrencyAmount = SaturatingCast<std::int64_t>(static_cast<double>(baseAmount) * valueMultiplier),
        .PreviousCurrencyAmount = baseAmount,
        .PriceLabel = pack.IapId() ? App::Store().GetPrice((*pack.IapId())[1]) : "",
        .Texture = entry.StoreItemTexture,
    };
}

std::vector<Option> ItemPackStorage::CreateOptions(CurrencyType currencyType, double valueMultiplier) {
    std::vector<Option> options;
    for (const StoreItemPackInfo& entry : GetItemPackTable(currencyType).StoreItemPackInfoList()) {
        const IapId* id = entry.StoreItemPackData->IapId();
        if (id && IapBlockerConfig::Get().IsIapBlocked(id->DefaultSku())) continue;
        options.push_back(CreateOption(entry, valueMultiplier, 0));
    }
    return options;
}

void RemotePolicy::FetchOptions(const PolicyInfo& info, Callback callback) const {
    const auto onOptions = [info, callback](const std::vector<metagame::CurrencyOption>& proposed, bool isBestOffer) {
        if (!App::IsValid()) return;
        FetchOptionsPayload payload{info.CurrencyType, {}, PurchaseProcessor::NotEnoughCurrency, isBestOffer};
        const StoreItemPackTable& table = ItemPackStorage::GetItemPackTable(info.CurrencyType);
        for (const metagame::CurrencyOption& option : proposed) {
            if (const StoreItemPackInfo* entry = table.FindInfo(option.uniqueId)) {
                payload.Options.push_back(ItemPackStorage::CreateOption(*entry, option.valueMultiplier, option.amount));
            }
        }
        payload.Options.empty() ? callback(std::nullopt) : callback(payload);
    };
    if (!App::MetagameStatus().IsConnected()) return callback(std::nullopt);
    metagame::NotEnoughCurrencyHandler(App::MetagameCommunication())
        .GetOptions(std::string(EnumName(info.CurrencyType)), info.CurrencyNeeded, onOptions,
                    [callback] { callback(std::nullopt); });
}

void LegacyPolicy::FetchOptions(const PolicyInfo& info, Callback callback) const {
    const int multiplier = App::FirstIapDoubleClient().CanBeShown() ? 2 : 1;
    const std::vector<Option> all = ItemPackStorage::CreateOptions(info.CurrencyType, multiplier);
    if (all.empty()) return callback(std::nullopt);

    std::vector<Option> covering;
    for (const Option& option : all) {
        if (option.CurrencyAmount >= info.CurrencyNeeded && covering.size() < MostOptions) covering.push_back(option);
    }
    if (covering.size() < 2) covering = {all.back()};
    callback(FetchOptionsPayload{info.CurrencyType, covering});
}

}  // namespace karvex::store::shortfall
