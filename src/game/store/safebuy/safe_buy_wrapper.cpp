/*
 * Sells a pack for game currency and keeps its price in the preferences until the caller reports
 * how the purchase ended, so that a failure can be refunded. The wrapper writes the record, then
 * hands the purchase to the buy panel. A failed purchase clears the record at once, while a
 * successful one leaves it pending for `MarkPurchaseResultIfPending`. The pack's name is the only
 * link to the stored state: records made with the same name share it, and a new purchase of that
 * pack overwrites it.
 */
#include "game/store/safebuy/safe_buy_wrapper.h"

#include <limits>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/preference_utils.h"
#include "game/app/app.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::store {
namespace {

// An empty result makes `SafeBuy` refuse the purchase before anything is written. A currency added
// here also needs its case in `SafeBuy` and in `RestoreUserCurrency`.
std::optional<std::int64_t> PriceIn(const StoreItemPackData& pack, CurrencyType currency) {
    switch (currency) {
        case CurrencyType::SoftCurrency: return pack.SoftCurrencyCost();
        case CurrencyType::HardCurrency: return pack.HardCurrencyCost();
        case CurrencyType::PVPCurrency: return pack.PVPCurrencyCost();
        default: return std::nullopt;
    }
}

}  // namespace

KARVEX_COMPONENT(SafeBuyWrapper);

// The record

bool SafeBuyRecord::PendingPurchaseResult() const {
    // The price key alone decides, whatever its value: a stored price of 0 is pending too, and is
    // settled without a refund.
    return Preferences::HasKey(StoreItemPurchaseKey());
}

std::int64_t SafeBuyRecord::FullPurchasePrice() const {
    try {
        return core::KarvexUtils::PlayerPrefsGetLong(StoreItemPurchaseKey(), 0);
    } catch (const FormatError&) {
        // Zero is also a price that `RestoreUserCurrency` does not pay out, so an unreadable one
        // ends in no refund rather than an exception.
        return 0;
    }
}

CurrencyType SafeBuyRecord::PurchaseCurrency() const {
    // The currency is stored as its number, so renumbering `CurrencyType` would change the meaning
    // of records already on a device.
    return static_cast<CurrencyType>(Preferences::GetInt(StoreItemCurrencyTypeKey(), 0));
}

void SafeBuyRecord::Write(std::int64_t price, CurrencyType currency) {
    core::KarvexUtils::PlayerPrefsSetLong(StoreItemPurchaseKey(), price);
    Preferences::SetInt(StoreItemCurrencyTypeKey(), static_cast<int>(currency));
    Preferences::Save();
}

void SafeBuyRecord::Clear() {
    Preferences::DeleteKey(StoreItemPurchaseKey());
    Preferences::DeleteKey(StoreItemCurrencyTypeKey());
    Preferences::Save();
}

void SafeBuyRecord::MarkPurchaseResultIfPending(bool success) {
    // The first report ends the record, so a second one stops here and the price cannot go back
    // twice.
    if (!PendingPurchaseResult()) return;
    // The refund comes before `Clear`, because it reads the very keys that `Clear` deletes.
    if (!success) RestoreUserCurrency();
    Clear();
}

void SafeBuyRecord::RestoreUserCurrency() const {
    // Only what could have been paid goes back: a damaged record gives nothing, nor more than a balance holds.
    const std::int64_t price = FullPurchasePrice();
    if (price <= 0) return;
    // Diamonds and tokens are granted as `int`, so a stored 3,000,000,000 is cut to 2,147,483,647
    // instead of wrapping. Gold takes the full 64-bit price.
    const int asInt = static_cast<int>(std::min<std::int64_t>(price, std::numeric_limits<int>::max()));
    ProfileRewardApplier applier;
    switch (PurchaseCurrency()) {
        case CurrencyType::SoftCurrency: applier.GiveGold(price); break;
        case CurrencyType::HardCurrency: applier.GiveDiamonds(asInt); break;
        case CurrencyType::PVPCurrency: applier.GiveBattleTokens(asInt); break;
        default: return;
    }
    // The record leaves the preferences at once: the refund is saved with it, or a crash would lose both.
    App::SaveGame();
}

// The wrapper

void SafeBuyWrapper::Describe(Fields& fields) {
    fields("_storeItem", _storeItem);
    fields("_quantity", _quantity);
    fields("_buyPanel", _buyPanel);
}

BuyPanel& SafeBuyWrapper::Panel() {
    // Looked up on first use and then kept. The wrapper's object has to carry a `BuyPanel`, since
    // the result is dereferenced.
    if (!_buyPanel) _buyPanel = GetComponent<BuyPanel>();
    return *_buyPanel;
}

void SafeBuyWrapper::SetItem(const Ref<StoreItemPackData>& item) {
    _storeItem = item;
    // The panel gets the same pack and quantity that `SafeBuy` computes the price from, so the
    // record matches what is sold.
    Panel().Set(item, _quantity, BuyOptions::All, Alignment{}, 0, false);
}

void SafeBuyWrapper::SafeBuySoftCurrency(BuyCallback result) {
    SafeBuy(CurrencyType::SoftCurrency, std::move(result));
}

void SafeBuyWrapper::SafeBuyHardCurrency(BuyCallback result) {
    SafeBuy(CurrencyType::HardCurrency, std::move(result));
}

void SafeBuyWrapper::SafeBuyPvpCurrency(BuyCallback result) {
    SafeBuy(CurrencyType::PVPCurrency, std::move(result));
}

void SafeBuyWrapper::SafeBuy(CurrencyType currency, BuyCallback result) {
    const std::optional<std::int64_t> price = _storeItem ? PriceIn(*_storeItem, currency) : std::nullopt;
    if (!price) {
        if (result) result(BuyResult::FailedIap);
        return;
    }
    SafeBuyRecord record(_storeItem->Name());
    // Written before the panel is called, since its answer may clear the record. It holds the
    // whole price: 50 for a quantity of 2 is stored as 100.
    record.Write(*price * _quantity, currency);
    // The callback owns a copy of the record, which is only the pack's name. It therefore clears
    // the right keys even if `SetItem` has since put another pack in place.
    BuyCallback done = [record, result = std::move(result)](BuyResult outcome) mutable {
        // Nothing was charged: nothing to give back.
        if (!IsSuccess(outcome)) record.Clear();
        if (result) result(outcome);
    };
    switch (currency) {
        case CurrencyType::SoftCurrency: Panel().BuySoftCurrency(std::move(done)); break;
        case CurrencyType::HardCurrency: Panel().BuyHardCurrency(std::move(done)); break;
        // Only PVP currency gets here, because `PriceIn` has already turned away the currencies it
        // does not know.
        default: Panel().BuyPvpCurrency(std::move(done)); break;
    }
}

void SafeBuyWrapper::MarkPurchaseResultIfPending(bool result) {
    // This settles the pack that is set now, so the result has to be reported before `SetItem`
    // changes the pack.
    if (_storeItem) SafeBuyRecord(_storeItem->Name()).MarkPurchaseResultIfPending(result);
}

std::string SafeBuyWrapper::StoreItemPurchaseKey() const {
    return _storeItem ? SafeBuyRecord(_storeItem->Name()).StoreItemPurchaseKey() : std::string();
}

std::string SafeBuyWrapper::StoreItemCurrencyTypeKey() const {
    return _storeItem ? SafeBuyRecord(_storeItem->Name()).StoreItemCurrencyTypeKey() : std::string();
}

std::int64_t SafeBuyWrapper::FullPurchasePrice() const {
    return _storeItem ? SafeBuyRecord(_storeItem->Name()).FullPurchasePrice() : 0;
}

CurrencyType SafeBuyWrapper::PurchaseCurrency() const {
    return _storeItem ? SafeBuyRecord(_storeItem->Name()).PurchaseCurrency() : CurrencyType::SoftCurrency;
}

bool SafeBuyWrapper::PendingPurchaseResult() const {
    return _storeItem && SafeBuyRecord(_storeItem->Name()).PendingPurchaseResult();
}

}  // namespace karvex::store
