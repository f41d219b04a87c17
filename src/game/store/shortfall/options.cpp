/*
 * Turns a price the player cannot pay into a shortfall, and currency-pack table entries into the
 * options offered against it. The parsed currency type selects both the balance subtracted from
 * the price and the table read. The policies build their options here, and the cache sits between
 * a policy and its caller, keeping the first payload that arrives. Amounts stay in raw units until
 * a panel is built, when hard currency alone is converted for display.
 */
#include "game/store/shortfall/options.h"

#include <algorithm>

#include "base/errors.h"
#include "base/numbers.h"
#include "engine/content/resources.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/pack_tables.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/store.h"

namespace karvex::store::shortfall {
namespace {

std::int64_t BalanceOf(CurrencyType currencyType) {
    switch (currencyType) {
        case CurrencyType::Soft: return App::User().SoftCurrency();
        case CurrencyType::Hard: return App::User().HardCurrency();
        case CurrencyType::Pvp: return App::User().PVPCurrency();
    }
    throw ArgumentError("currencyType");
}

}  // namespace

// The object must already be owned by a shared_ptr, or shared_from_this throws. The callback's
// copy of that pointer keeps the cache alive until the answer, even if the caller drops its own at
// once. Failures are not stored, so a later call asks the policy again. The callbacks may run
// before this returns, as they do with legacy::Policy.
void OptionsCache::FetchOptions(std::function<void(const FetchOptionsPayload&)> success,
                                std::function<void()> failure) {
    if (_payload) {
        if (success) success(*_payload);
        return;
    }
    _policy->FetchOptions([self = shared_from_this(), success, failure](const FetchOptionsResponse& response) {
        // A success that carries nothing to show counts as a failure, so that the caller falls back.
        if (!response.Success || !response.Payload) {
            if (failure) failure();
            return;
        }
        self->_payload = response.Payload;
        if (success) success(*self->_payload);
    });
}

CurrencyType CurrencyConverter::ParseCurrencyType(Currency currency) {
    switch (currency) {
        case Currency::Soft: return CurrencyType::Soft;
        case Currency::Hard: return CurrencyType::Hard;
        case Currency::PVP: return CurrencyType::Pvp;
        default: throw ArgumentError("currency");
    }
}

// A price of 500 against a balance of 380 gives 120; against 600 it gives -100, which a pack of
// any positive amount covers.
std::int64_t CurrencyConverter::GetCurrencyDeficit(CurrencyType currencyType, std::int64_t price) {
    return price - BalanceOf(currencyType);
}

std::int64_t CurrencyConverter::GetCurrencyDisplayAmount(CurrencyType currencyType, std::int64_t amount) {
    return currencyType == CurrencyType::Hard ? App::UiHardCurrencyMultiplier().GetDisplayValue(amount) : amount;
}

const StoreItemPackTable& ItemPackStorage::GetItemPackTable(CurrencyType currencyType) {
    switch (currencyType) {
        case CurrencyType::Soft: return *Resources::Load<StoreItemPackTable>("SoftCurrencyPackTable");
        case CurrencyType::Hard: return *Resources::Load<StoreItemPackTable>("HardCurrencyPackTable");
        case CurrencyType::Pvp: return *Resources::Load<StoreItemPackTable>("PvpCurrencyPackTable");
    }
    throw ArgumentError("currencyType");
}

// The first match wins. Null means the table has no such pack, and remote::Policy then skips that
// proposal.
const StoreItemPackInfo* ItemPackStorage::GetItemPack(const StoreItemPackTable& table, std::string_view uniqueId) {
    for (const StoreItemPackInfo& info : table.StoreItemPackInfoList()) {
        if (info.StoreItemPackData->UniqueId() == uniqueId) return &info;
    }
    return nullptr;
}

Option ItemPackStorage::CreateOption(const StoreItemPackInfo& entry, double valueMultiplier, std::int64_t amount) {
    const StoreItemPackData& pack = *entry.StoreItemPackData;
    // For example, a pack of 500 with amount 0 and multiplier 1.5 is offered as 750, with 500 as
    // its previous amount.
    const std::int64_t baseAmount = entry.GetAmount(amount);
    return {
        .PackDataUId = pack.UniqueId(),
        .Title = pack.Title(),
        // Truncated toward zero; a product past the 64-bit range, which a plain conversion leaves undefined, is held
        // at its end.
        .CurrencyAmount = SaturatingCast<std::int64_t>(static_cast<double>(baseAmount) * valueMultiplier),
        .PreviousCurrencyAmount = baseAmount,
        .PriceLabel = PriceFormatter::GetPriceLabel(pack, 1),
        .Texture = entry.StoreItemTexture,
    };
}

// Table order matters to legacy::Policy, which takes the first packs that cover the shortfall and
// otherwise the last one.
std::vector<Option> ItemPackStorage::CreateOptions(CurrencyType currencyType, double valueMultiplier,
                                                   const std::function<bool(const std::string&)>& isIapBlocked) {
    std::vector<Option> options;
    for (const StoreItemPackInfo& entry : GetItemPackTable(currencyType).StoreItemPackInfoList()) {
        const StoreItemPackData& pack = *entry.StoreItemPackData;
        const IapId* id = pack.IapId();
        const bool holdsCurrency = pack.GetFirstItemOfType<CurrencyItemData>().has_value();
        // Only a pack that holds currency and has a product id can be blocked; an empty predicate
        // blocks nothing.
        if (holdsCurrency && id && isIapBlocked && isIapBlocked(id->DefaultSku())) continue;
        options.push_back(CreateOption(entry, valueMultiplier, 0));
    }
    return options;
}

}  // namespace karvex::store::shortfall
