#include "game/clans/store/clan_store_items_data.h"

#include <cmath>
#include <utility>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/store.h"

namespace karvex::clans {

KARVEX_ASSET(StoreClanCreatePackData);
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

Ref<core::LongItemData> ClanEditNamePackData::EditNameItem() const {
    const auto items = Items();
    return items.empty() ? Ref<core::LongItemData>() : items.front().Item();
}

void ClanStoreItemsData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields.Required("_createClanItemPack", _createClanItemPack);
    fields.Required("_updateClanItemPack", _updateClanItemPack);
    fields.Required("_editClanNameItemPack", _editClanNameItemPack);
}

void ClanStoreItemsData::Init() {
    if (std::exchange(_registered, true)) return;
    store::Store& store = app::App::Store();
    store.Register(*_createClanItemPack);
    store.Register(*_updateClanItemPack);
    store.Register(*_editClanNameItemPack);
}

std::int64_t ClanSafeBuy::Price() const {
    if (!_pack) return 0;
    switch (_currency) {
        case store::Currency::Hard: return _pack->HardCurrencyCost().value_or(0);
        case store::Currency::PVP: return _pack->PVPCurrencyCost().value_or(0);
        case store::Currency::Soft: return _pack->SoftCurrencyCost().value_or(0);
        default: return 0;
    }
}

void ClanSafeBuy::Buy(std::function<void(store::BuyResult)> callback) {
    if (!_pack) {
        if (callback) callback(store::BuyResult::FailedCantBuyApply);
        return;
    }
    const std::int64_t price = Price();
    app::App::Store().Buy(
        _pack.Get(),
        [reserved = _reserved, price, callback = std::move(callback)](store::BuyResult result) {
            if (store::IsSuccess(result)) *reserved = price;
            if (callback) callback(result);
        },
        _currency);
}

void ClanSafeBuy::PurchaseFailed() {
    const std::int64_t amount = std::exchange(*_reserved, 0);
    if (amount <= 0) return;
    store::ProfileRewardApplier applier;
    if (_currency == store::Currency::Hard)
        applier.GiveDiamonds(static_cast<int>(amount));
    else if (_currency == store::Currency::PVP)
        applier.GiveBattleTokens(static_cast<int>(amount));
    else if (_currency == store::Currency::Soft)
        applier.GiveGold(amount);
    app::App::SaveGame();
}

}  // namespace karvex::clans
