#include "game/store/items/consumable_item_data.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "framework/core/utils/number_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"

namespace karvex::store {

KARVEX_ASSET(ConsumableItemData);

void ConsumableItemData::Describe(Fields& fields) {
    BuyableItemData::Describe(fields);
    fields("ItemCategory", ItemCategory);
    fields("longMaxQuantity", _longMaxQuantity);
}

std::string ConsumableItemData::ItemCategoryString() const {
    return ToLower(EnumName(ItemCategory));
}

// The stack is counted in the item's 64-bit amount, which its 32-bit one mirrors: a purchase on top of a stack near
// the 32-bit top (one with no cap) then stops at the cap instead of wrapping round.
void ConsumableItemData::BuyApply(int quantity) {
    SetLongAmount(std::max(LongAmount(), std::min(_longMaxQuantity, LongAmount() + quantity)));
    BuyableItemData::BuyApply(quantity);
}

void ConsumableItemData::SilentAdd(int quantity) {
    SetLongAmount(LongAmount() + quantity);
}

// The amount and the cap are written by the number formatter that writes every amount the screens show, in the player's
// culture, so that both sides of the slash are grouped alike.
std::string ConsumableItemData::DescribeAmount(bool colored) const {
    const std::string amount = colored && Amount() > 0
                                   ? fmt::format("<b><color=#FF7A00>{0}</color></b>", localization::Number(Amount()))
                                   : localization::Number(Amount());
    if (InfinityCap()) return amount;
    const bool isRightToLeft = localization::Localization::Language() == "Arabic";
    return Format(isRightToLeft ? "{1}/{0}" : "{0}/{1}", amount, localization::Number(MaxQuantity()));
}

void ConsumableItemData::SaveTo(core::SaveObject& save, const core::SaveDocument&) {
    save.Set(EnumName(SaveTag::MaxQuantity) + UniqueId(), std::to_string(_longMaxQuantity));
}

void ConsumableItemData::LoadFrom(const core::SaveObject& save, const core::SaveDocument&) {
    const core::SaveValue& cap = save[EnumName(SaveTag::MaxQuantity) + UniqueId()];
    if (!cap.IsNone()) _longMaxQuantity = core::KarvexUtils::ToLong(cap.AsString());
}

}  // namespace karvex::store
