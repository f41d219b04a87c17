#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"

namespace karvex::store {

class BuyPanel;
class StoreItemPackData;

/// What was paid for a pack whose real reward is a request to the game server that may still fail, kept in the
/// preferences so that it outlives the application: while it is there, the price can be given back. The wrapper's
/// keys and read-backs live here rather than on the wrapper, because the squad screens read the record of a pack
/// when they settle its payment, with the pack in hand and no wrapper to ask.
class SafeBuyRecord {
public:
    explicit SafeBuyRecord(std::string packName) : _packName(std::move(packName)) {}

    std::string StoreItemPurchaseKey() const { return _packName + "_Key"; }
    std::string StoreItemCurrencyTypeKey() const { return _packName + "_CurrencyType_Key"; }
    bool PendingPurchaseResult() const;
    /// 0 when there is none, or what is stored is no number.
    std::int64_t FullPurchasePrice() const;
    CurrencyType PurchaseCurrency() const;

    /// Written and flushed at once.
    void Write(std::int64_t price, CurrencyType currency);
    void Clear();
    /// The request failed: the price goes back in the currency it was paid in. Either way the record ends.
    void MarkPurchaseResultIfPending(bool success);

private:
    void RestoreUserCurrency() const;

    std::string _packName;
};

/// Sells one pack for a game currency through the buy panel beside it, keeping a `SafeBuyRecord` of the price until
/// the caller reports whether what it paid for went through.
class SafeBuyWrapper : public Component {
public:
    void Describe(Fields& fields) override;

    void SetItem(const Ref<StoreItemPackData>& item);
    void SafeBuySoftCurrency(BuyCallback result = {});
    void SafeBuyHardCurrency(BuyCallback result = {});
    void SafeBuyPvpCurrency(BuyCallback result = {});
    void MarkPurchaseResultIfPending(bool result);

    /// The pending record of the pack being sold, read from the preferences; empty keys, 0 and no record without a
    /// pack.
    std::string StoreItemPurchaseKey() const;
    std::string StoreItemCurrencyTypeKey() const;
    std::int64_t FullPurchasePrice() const;
    CurrencyType PurchaseCurrency() const;
    bool PendingPurchaseResult() const;

private:
    BuyPanel& Panel();
    void SafeBuy(CurrencyType currency, BuyCallback result);

    Ref<StoreItemPackData> _storeItem;
    int _quantity = 1;
    Ref<BuyPanel> _buyPanel;
};

}  // namespace karvex::store
