#pragma once

#include <optional>

#include "engine/content/asset.h"
#include "framework/core/items/item_data.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::store {
class SafeBuyWrapper;
}

namespace karvex::clans {

/// The pack bought to create a squad.
class StoreClanCreatePackData : public store::StoreItemPackData {};

/// The item whose amount counts the squad name edits that the player holds.
class ClanEditNameItemData : public core::ItemData {};

/// The pack of squad name edits, whose diamond price a factor can raise.
class ClanEditNamePackData : public store::StoreItemPackData {
public:
    void Describe(Fields& fields) override;
    /// The first entry is the name edits' counter, which the squad edit form uses up.
    void CheckContent(ContentReport& report) override;

    /// Never below 1.
    float Multiplier() const { return _multiplier > 1.0f ? _multiplier : 1.0f; }
    /// Stores at least 1, so that the price never drops below the pack's own.
    void SetMultiplier(float value) { _multiplier = value > 1.0f ? value : 1.0f; }
    /// The pack's own price times the factor, truncated.
    std::optional<int> HardCurrencyCost() const override;
    /// The item of the pack's first entry, which counts the edits; null for an empty pack, or one whose first entry
    /// is not a counter of name edits (which the content check reports).
    Ref<ClanEditNameItemData> EditNameItem() const;

private:
    float _multiplier = 1.0f;
};

/// The prices of squads: creating, saving changes, and editing the name (`App::ClanStoreItemsData`).
class ClanStoreItemsData : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Registers the three packs with the store.
    void Init();
    /// Ends the record of a squad creation that an earlier run paid for and never heard answered, by what the server's
    /// record of the player now says: see the definition. Acts once a run, and not once a creation of this run has
    /// been bought.
    void SettleCreationLeftPending(bool ownsASquad);

    const Ref<store::StoreItemPackData>& CreateClanItemPack() const { return _createClanItemPack; }
    const Ref<store::StoreItemPackData>& UpdateClanItemPack() const { return _updateClanItemPack; }
    const Ref<ClanEditNamePackData>& EditClanNameItemPack() const { return _editClanNameItemPack; }

private:
    Ref<store::StoreItemPackData> _createClanItemPack;
    Ref<store::StoreItemPackData> _updateClanItemPack;
    Ref<ClanEditNamePackData> _editClanNameItemPack;
    /// The creation's record was there when the run began.
    bool _creationLeftPending = false;
};

/// Ends the record of what a squad request paid through its safe purchase: a refused request gets the payment back,
/// one that went through keeps it.
void SettleSquadPayment(store::SafeBuyWrapper& safeBuy, const store::StoreItemPackData& pack, bool success);

}  // namespace karvex::clans
