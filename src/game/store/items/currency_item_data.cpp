/*
 * Announces changes to a currency's amount and finds currency items by title key. The amount
 * itself is kept by the base item data, whose change hook is extended here with a signal.
 */
#include "game/store/items/currency_item_data.h"

namespace karvex::store {

KARVEX_ASSET(CurrencyItemData);
KARVEX_COMPONENT(CurrencyItemDataRepository);

void CurrencyItemData::Describe(Fields& fields) {
    ItemData::Describe(fields);
    // Authored as "_type": an asset file's "type" key already names the asset's class.
    fields("_type", _type);
}

void CurrencyItemData::OnAmountChanged(int oldAmount, int newAmount) {
    // The base handles the change first, so CurrencyAmountChanged listeners run after it.
    ItemData::OnAmountChanged(oldAmount, newAmount);
    CurrencyAmountChanged(oldAmount, newAmount);
}

void CurrencyItemDataRepository::Describe(Fields& fields) {
    fields("currencyItemData", _currencyItemData);
}

Ref<CurrencyItemData> CurrencyItemDataRepository::GetCurrencyItemData(std::string_view rawTitle) const {
    for (const Ref<CurrencyItemData>& item : _currencyItemData) {
        // Compares the title's key, not its translated text; the first match wins.
        if (item->RawTitle() == rawTitle) return item;
    }
    return nullptr;
}

}  // namespace karvex::store
