#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/content/asset.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::core {
class LongItemData;
}

namespace karvex::clans {

/// The pack bought to create a squad.
class StoreClanCreatePackData : public store::StoreItemPackData {};

/// The pack of squad name edits, whose diamond price a factor can raise.
class ClanEditNamePackData : public store::StoreItemPackData {
public:
    void Describe(Fields& fields) override;

    /// Never below 1.
    float Multiplier() const { return _multiplier > 1.0f ? _multiplier : 1.0f; }
    /// The pack's own price times the factor, truncated.
    std::optional<int> HardCurrencyCost() const override;
    /// The item that counts the edits; null for an empty pack.
    Ref<core::LongItemData> EditNameItem() const;

private:
    float _multiplier = 1.0f;
};

/// The prices of squads: creating, saving changes, and editing the name (`App::ClanStoreItemsData`).
class ClanStoreItemsData : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Registers the three packs with the store.
    void Init();

    const Ref<store::StoreItemPackData>& CreateClanItemPack() const { return _createClanItemPack; }
    const Ref<store::StoreItemPackData>& UpdateClanItemPack() const { return _updateClanItemPack; }
    const Ref<ClanEditNamePackData>& EditClanNameItemPack() const { return _editClanNameItemPack; }

private:
    Ref<store::StoreItemPackData> _createClanItemPack;
    Ref<store::StoreItemPackData> _updateClanItemPack;
    Ref<ClanEditNamePackData> _editClanNameItemPack;
    bool _registered = false;
};

/// Pays for a squad request before it is sent, and gives the currency back when the server refuses the request. What
/// was paid is kept in the preferences until the outcome is known, so that a restart in between does not lose it.
class ClanSafeBuy {
public:
    ClanSafeBuy(Ref<store::StoreItemPackData> pack, store::Currency currency)
        : _pack(std::move(pack)), _currency(currency) {}

    const Ref<store::StoreItemPackData>& Pack() const { return _pack; }
    store::Currency Currency() const { return _currency; }
    /// The price in the currency; 0 without one.
    std::int64_t Price() const;
    void Buy(std::function<void(store::BuyResult)> callback);
    /// The request was refused: the payment goes back.
    void PurchaseFailed();
    /// The request went through: the payment stays.
    void PurchaseSucceeded();
    /// What is held to give back; 0 when nothing is pending.
    std::int64_t Reserved() const;

private:
    Ref<store::StoreItemPackData> _pack;
    store::Currency _currency;
};

}  // namespace karvex::clans
