#include "game/clans/store/clan_store_items_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "base/fields.h"
#include "engine/content/content_check.h"
#include "game/app/app.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/metagame_initializer.h"
#include "game/metagame/records/cost.h"
#include "game/metagame/sync/unconfirmed_charges.h"
#include "game/store/safebuy/safe_buy_wrapper.h"
#include "game/store/store.h"

namespace karvex::clans {

KARVEX_ASSET(StoreClanCreatePackData);
KARVEX_ASSET(ClanEditNameItemData);
KARVEX_ASSET(ClanEditNamePackData);
KARVEX_ASSET(ClanStoreItemsData);

void ClanEditNamePackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields("_multiplier", _multiplier);
}

std::optional<int> ClanEditNamePackData::HardCurrencyCost() const {
    const std::optional<int> own = StoreItemPackData::HardCurrencyCost();
    if (!own) return std::nullopt;
    return static_cast<int>(std::trunc(static_cast<float>(*own) * Multiplier()));
}

void ClanEditNamePackData::CheckContent(ContentReport& report) {
    StoreItemPackData::CheckContent(report);
    const auto items = Items();
    if (!items.empty() && !items.front().Item().As<ClanEditNameItemData>())
        report.Error("The pack's first item counts the squad name edits, and has to be a ClanEditNameItemData");
}

Ref<ClanEditNameItemData> ClanEditNamePackData::EditNameItem() const {
    const auto items = Items();
    if (items.empty()) return nullptr;
    return items.front().Item().As<ClanEditNameItemData>();
}

void ClanStoreItemsData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields.Required("_createClanItemPack", _createClanItemPack);
    fields.Required("_updateClanItemPack", _updateClanItemPack);
    fields.Required("_editClanNameItemPack", _editClanNameItemPack);
}

void ClanStoreItemsData::Init() {
    store::Store& store = app::App::Store();
    store.Register(*_createClanItemPack);
    store.Register(*_updateClanItemPack);
    store.Register(*_editClanNameItemPack);
    _creationLeftPending = store::SafeBuyRecord(_createClanItemPack->Name()).PendingPurchaseResult();
    // The game server keeps the diamonds and tokens but hears of no name-edit pack bought with them: without a charge
    // for the next sync to settle, that sync would take the server's balance and give the price back while the
    // edits stay. The create and update packs keep theirs when their squad request has gone through. Run again, the
    // registration replaces its handler rather than adding one that would keep each price twice.
    store.ItemBought.UnsubscribeAll(this);
    store.ItemBought.Subscribe(this, [this](store::IBuyable& item, int quantity, store::Currency currency) {
        // A creation bought in this run has its answer to wait for: its record is no longer one left behind.
        if (&item == _createClanItemPack.Get()) _creationLeftPending = false;
        if (&item != _editClanNameItemPack.Get()) return;
        const store::Prices paid = app::App::Store().PricesPaidFor(item);
        const auto total = [quantity](std::optional<int> price) {
            return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{price.value_or(0)} * quantity, 0, INT_MAX));
        };
        switch (currency) {
            case store::Currency::Hard: metagame::UnconfirmedCharges::Keep({.gems = total(paid.hard)}); break;
            case store::Currency::PVP: metagame::UnconfirmedCharges::Keep({.tokens = total(paid.pvp)}); break;
            default: break;
        }
    });
}

namespace {

// The game server keeps the diamonds and tokens but hears of no squad purchase: the price waits as a charge that the
// next sync settles, since that sync takes the server's balances and would otherwise give it back.
void KeepAsCharge(const store::SafeBuyRecord& record) {
    const int price = static_cast<int>(std::clamp<std::int64_t>(record.FullPurchasePrice(), 0, INT_MAX));
    switch (record.PurchaseCurrency()) {
        case store::CurrencyType::HardCurrency: metagame::UnconfirmedCharges::Keep({.gems = price}); break;
        case store::CurrencyType::PVPCurrency: metagame::UnconfirmedCharges::Keep({.tokens = price}); break;
        default: break;
    }
}

}  // namespace

// A run that quit after paying for a squad but before the server's answer came leaves the record behind, and the next
// launch's sync has already given the price back, the server having kept its balance. Whether the creation went
// through is still the server's to say: only a player without a squad can create one, so a player who now owns one
// got it from that request, and pays now, once, through a charge that a sync settles at once. Anyone else keeps the
// price that the sync gave back, and the record ends without a second refund. The update's request leaves nothing on
// the server that tells it from a refused one, so its record is left as it is.
void ClanStoreItemsData::SettleCreationLeftPending(bool ownsASquad) {
    if (!std::exchange(_creationLeftPending, false)) return;
    store::SafeBuyRecord record(_createClanItemPack->Name());
    if (!record.PendingPurchaseResult()) return;
    if (ownsASquad) {
        KeepAsCharge(record);
        app::App::MetagameInitializer().MetagameClient().SyncLocalProfileOfCurrentPlayer();
    }
    record.Clear();
}

void SettleSquadPayment(store::SafeBuyWrapper& safeBuy, const store::StoreItemPackData& pack, bool success) {
    const store::SafeBuyRecord record(pack.Name());
    if (success && record.PendingPurchaseResult()) KeepAsCharge(record);
    safeBuy.MarkPurchaseResultIfPending(success);
}

}  // namespace karvex::clans
