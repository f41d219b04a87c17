#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "game/store/items/buyable_item_data.h"

namespace karvex::store {

KARVEX_ENUM(ItemCategory, Pattern, Decal, SpecialBullet);

/// A buyable that the player holds in a counted stack. It is saved as the item data that it is: ISaveable comes to
/// ConsumableItemData through LongItemData, and a second, non-virtual ISaveable base here would split it in two.
class IConsumableItem : public virtual IBuyable {
public:
    virtual std::string ItemCategoryString() const = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    virtual bool Owned() const = 0;
    virtual void SetLongMaxQuantity(std::int64_t max) = 0;
};

/// A stack of decals, patterns or bullets, with a cap that the server can change and that is saved with it.
class ConsumableItemData : public BuyableItemData, public IConsumableItem {
public:
    static constexpr int DefaultMaxQuantity = std::numeric_limits<int>::max();

    store::ItemCategory ItemCategory = store::ItemCategory::Pattern;

    void Describe(Fields& fields) override;

    std::string ItemCategoryString() const override;
    int Amount() const override { return ItemData::Amount(); }
    void SetAmount(int amount) override { ItemData::SetAmount(amount); }
    bool Owned() const override { return ItemData::Owned(); }
    std::int64_t LongMaxQuantity() const override { return _longMaxQuantity; }
    void SetLongMaxQuantity(std::int64_t max) override { _longMaxQuantity = max; }
    bool InfinityCap() const { return MaxQuantity() == DefaultMaxQuantity; }

    void BuyApply(int quantity) override;
    bool CanBuyApply(int /*quantity*/) const override { return !IsMaxedOut(); }
    /// Ignores the cap, and does not raise BuyApplyChanged. Counted in the 64-bit amount, as BuyApply says why.
    void SilentAdd(int quantity);

    /// "3/5", or "3" without a cap.
    std::string ShortAmountAndCapDescription() const { return DescribeAmount(false); }
    std::string ShortAmountAndCapDescriptionColored() const { return DescribeAmount(true); }

protected:
    void SaveTo(core::SaveObject& save, const core::SaveDocument& document) override;
    void LoadFrom(const core::SaveObject& save, const core::SaveDocument& document) override;

private:
    /// The cap is saved under this name followed by the item's unique id.
    KARVEX_ENUM(SaveTag, MaxQuantity);

    std::string DescribeAmount(bool colored) const;

    std::int64_t _longMaxQuantity = DefaultMaxQuantity;
};

}  // namespace karvex::store
