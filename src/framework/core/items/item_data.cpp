/*
 * Keeps an item's owned amount, its change signals and its section in a save. SetLongAmount is the
 * path that notifies: it stores the new amount, then calls the virtual OnLongAmountChanged, which
 * ItemData overrides to raise its 32-bit signals ahead of the 64-bit one. Load takes that path
 * too, while SetLongAmountSilent and Clear write the amount without a signal.
 */
#include "framework/core/items/item_data.h"

#include <algorithm>
#include <utility>

#include "framework/core/app/game_language.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/utils/number_utils.h"

namespace karvex::core {

KARVEX_ASSET(LongItemData);
KARVEX_ASSET(ItemData);
KARVEX_ASSET(GenericItemData);

void LongItemData::Describe(Fields& fields) {
    fields("_title", _title);
    fields("_uniqueId", _uniqueId);
}

std::string LongItemData::Title() const {
    return GameLanguage::Translate(_title);
}

// The exchange stores the new amount and yields the old one before the call, so a listener that
// reads the item already sees the new amount. Setting an equal amount raises nothing.
void LongItemData::SetLongAmount(std::int64_t amount) {
    if (amount != _longAmount) OnLongAmountChanged(std::exchange(_longAmount, amount), amount);
}

// Without the clamp, even a negative amount or one above the maximum is stored as given.
void LongItemData::SetLongAmountSilent(std::int64_t amount, bool applyClamp) {
    _longAmount = applyClamp ? KarvexUtils::Clamp<std::int64_t>(amount, 0, LongMaxQuantity()) : amount;
}

// With 8 held and a maximum of 10, adding 5 leaves an excess of 3 and returns false; adding 2
// leaves 0 and returns true.
bool LongItemData::CanAdd(std::int64_t amount, std::int64_t* exceeded) const {
    // Wider than the amounts, since their sum and its distance to the maximum need not fit in 64 bits: wrapping
    // would turn a large withdrawal into an excess, and a large excess into one that fits.
    const __int128 excess = static_cast<__int128>(_longAmount) + amount - LongMaxQuantity();
    // A negative excess is free room and is reported as 0.
    if (exceeded) {
        *exceeded =
            static_cast<std::int64_t>(std::clamp<__int128>(excess, 0, std::numeric_limits<std::int64_t>::max()));
    }
    return excess <= 0;
}

void LongItemData::Clear() {
    LongAmountChanged.Clear();
    _longAmount = 0;
}

SaveValue LongItemData::Save(const SaveDocument& document) {
    SaveObject save;
    save.Set(LongItemSaveTag::LongAmount, SaveExtensions::SaveLong(_longAmount));
    // Older versions of the game read only this one.
    save.Set(LongItemSaveTag::Amount, static_cast<int>(_longAmount));
    SaveTo(save, document);
    return save;
}

void LongItemData::Load(const SaveValue& value, const SaveDocument& document) {
    if (!value.IsObject()) return;
    const SaveObject& save = value.AsObject();
    // A section without the long key falls back to the 32-bit one.
    SetLongAmount(save.Has(LongItemSaveTag::LongAmount)
                      ? KarvexUtils::ToLong(save[LongItemSaveTag::LongAmount].AsString())
                      : save[LongItemSaveTag::Amount].AsInt());
    LoadFrom(save, document);
}

void LongItemData::OnUnloaded() {
    Clear();
}

void LongItemData::OnLongAmountChanged(std::int64_t oldAmount, std::int64_t newAmount) {
    LongAmountChanged(oldAmount, newAmount);
}

// The casts keep the low 32 bits, so an amount of 4294967297 reaches the int signals as 1.
void ItemData::OnLongAmountChanged(std::int64_t oldAmount, std::int64_t newAmount) {
    OnAmountChanged(static_cast<int>(oldAmount), static_cast<int>(newAmount));
    LongItemData::OnLongAmountChanged(oldAmount, newAmount);
}

void ItemData::OnAmountChanged(int oldAmount, int newAmount) {
    AmountChanged(oldAmount, newAmount);
    ItemAmountChanged(*this, oldAmount, newAmount);
}

void GenericItemData::Describe(Fields& fields) {
    ItemData::Describe(fields);
    fields("_maxQuantity", _maxQuantity);
}

}  // namespace karvex::core
