/*
 * Sells the player's piggy bank as a store pack: buying is allowed while the interactor holds a
 * bank that can be broken, applying the purchase breaks it, and the bank's state is read from the
 * interactor at each call rather than kept here.
 */
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"

namespace karvex::offers {

KARVEX_ASSET(NewPiggyBankStoreItemData);

void NewPiggyBankStoreItemData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields("costTier", _costTier);
}

// The item is also read without the game running (the content check), with no bank to ask: it cannot be bought then.
bool NewPiggyBankStoreItemData::CanBuyApply(int) const {
    if (!App::IsValid()) return false;
    const NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    return bank.HasPiggyBank && bank.CanBreak();
}

// The quantity is ignored: one call breaks the one bank.
void NewPiggyBankStoreItemData::BuyApply(int) {
    App::NewPiggyBankInteractor().BreakPiggyBank();
}

std::vector<store::PackItem> NewPiggyBankStoreItemData::Items() const {
    std::vector<store::PackItem> items = StoreItemPackData::Items();
    // Without the game only the pack's own items are listed; `ExtraItems` asks the application
    // without a check, so this one must come first.
    if (!App::IsValid()) return items;
    for (store::PackItem& extra : ExtraItems()) items.push_back(std::move(extra));
    return items;
}

std::vector<store::PackItem> NewPiggyBankStoreItemData::ExtraItems() const {
    return {
        store::PackItem(&App::User().HardCurrencyData(), App::NewPiggyBankInteractor().CurrentIfAnyOrPreviousAmount())};
}

DateTime NewPiggyBankStoreItemData::ExpireDate() const {
    return App::NewPiggyBankInteractor().AmountExpireDate();
}

}  // namespace karvex::offers
