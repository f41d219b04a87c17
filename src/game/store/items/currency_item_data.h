#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "framework/core/items/item_data.h"
#include "game/store/currency.h"

namespace karvex::store {

/// The item that holds one of the player's currencies.
class CurrencyItemData : public core::ItemData {
public:
    static constexpr std::int64_t MaxAmount = 999'999'999'999'999'999;

    /// Old amount, new amount.
    Signal<int, int> CurrencyAmountChanged;

    void Describe(Fields& fields) override;

    Currency Type() const { return _type; }
    void SetType(Currency type) { _type = type; }
    std::int64_t LongMaxQuantity() const override { return MaxAmount; }

private:
    void OnAmountChanged(int oldAmount, int newAmount) override;

    Currency _type = Currency::Iap;  // authored as "_type": "type" names an asset's class in our content files
};

/// Finds a currency item by the key of its title.
class CurrencyItemDataRepository : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<CurrencyItemData> GetCurrencyItemData(std::string_view rawTitle) const;

private:
    std::vector<Ref<CurrencyItemData>> _currencyItemData;
};

}  // namespace karvex::store
