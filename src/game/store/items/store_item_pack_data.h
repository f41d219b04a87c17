#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/content/asset.h"
#include "framework/core/items/item_data.h"
#include "game/economy/reward_info.h"
#include "game/store/buyable.h"
#include "game/store/buyable_info.h"

namespace karvex::store {

class IapIdChooserFactory;

/// A buyable that grants a list of items.
class StoreItemPackData : public Asset, public IBuyable, public core::ITitled {
public:
    /// So much of one item, in a pack.
    class PackItem {
    public:
        PackItem() = default;
        PackItem(Ref<core::LongItemData> item, std::int64_t amount) : _item(std::move(item)), _amount(amount) {}
        /// An entry whose amount is already what is granted: soft currency does not grow with progress again.
        static PackItem AsGranted(Ref<core::LongItemData> item, std::int64_t amount) {
            PackItem entry(std::move(item), amount);
            entry._grows = false;
            return entry;
        }

        void Describe(Fields& fields);

        const Ref<core::LongItemData>& Item() const { return _item; }
        std::int64_t RawAmount() const { return _amount; }
        /// What is granted and shown: soft currency grows with the player's progress, unless the entry holds what is
        /// granted already.
        std::int64_t Amount() const;

    private:
        Ref<core::LongItemData> _item;
        std::int64_t _amount = 0;
        bool _grows = true;
    };

    /// A pack whose contents are drawn when it is opened.
    class IRandomItem {
    public:
        virtual ~IRandomItem() = default;
        virtual std::vector<PackItem> AwardedItems() const = 0;
    };

    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void CheckContent(ContentReport& report) override;

    const std::string& Name() const override { return Asset::Name(); }
    const std::string& UniqueId() const override { return _uniqueId; }
    void SetUniqueId(std::string id) { _uniqueId = std::move(id); }
    std::string Title() const override;

    const store::IapId* IapId() const override { return _storeInfo.IapId(); }
    std::vector<const store::IapId*> AllIapIds() const override { return _storeInfo.AllIapIds(); }
    std::optional<std::int64_t> SoftCurrencyCost() const override { return _storeInfo.SoftCurrencyCost(); }
    std::optional<int> HardCurrencyCost() const override { return _storeInfo.HardCurrencyCost(); }
    std::optional<int> PVPCurrencyCost() const override { return _storeInfo.PVPCurrencyCost(); }
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const override;
    bool Free() const override { return _free; }
    void SetFree(bool free) { _free = free; }
    TimeSpan DeliveryTime() const override { return _storeInfo.DeliveryTime(); }
    void SetDeliveryTime(TimeSpan time) override { _storeInfo.SetDeliveryTime(time); }
    std::optional<int> SkipDeliveryCost() const override { return _storeInfo.SkipDeliveryCost(); }
    void BuyApply(int quantity) override { Open(quantity); }
    bool CanBuyApply(int quantity) const override { return CanOpen(quantity); }

    pvp::Patent PatentRequired() const { return _storeInfo.Patent(); }
    BuyableInfo& StoreInfo() { return _storeInfo; }
    const BuyableInfo& StoreInfo() const { return _storeInfo; }
    void SetIdChooser(const IapIdChooserFactory& factory);

    /// Entries without an item are left out.
    virtual std::vector<PackItem> Items() const;
    void Open(int quantity);
    /// Whether one pack's contents fit, whatever the quantity.
    bool CanOpen(int quantity) const;

    std::int64_t SumOfItems(const core::LongItemData& item) const;
    std::int64_t TotalSoftCurrency() const;
    std::int64_t TotalHardCurrency() const;
    std::int64_t TotalPvpCurrency() const;
    economy::RewardInfo TotalRewards() const;
    /// Exactly that type.
    bool ContainsItemOfType(const std::type_info& itemType) const;
    /// Of its first currency entry; None without one.
    CurrencyType GetCurrencyTypeRewarded() const;
    template <class Item>
    std::optional<PackItem> GetFirstItemOfType() const {
        for (const PackItem& entry : Items()) {
            if (dynamic_cast<const Item*>(entry.Item().Get())) return entry;
        }
        return std::nullopt;
    }

protected:
    virtual std::shared_ptr<const IapIdChooser> CreateIdChooser(const IapIdChooserFactory& factory) const;

private:
    void OnContentsChanged() { BuyApplyChanged(); }

    std::string _title;
    std::string _uniqueId;
    BuyableInfo _storeInfo;
    bool _allowPartialApply = false;
    bool _free = false;
    std::vector<PackItem> _items;
};

/// Another pack's contents at a price of its own.
class DiscountItemPackData : public StoreItemPackData {
public:
    void Describe(Fields& fields) override;

    const Ref<StoreItemPackData>& Original() const { return _original; }
    /// The pack whose contents this one sells now.
    void SetOriginal(const Ref<StoreItemPackData>& original) { _original = original; }
    void BuyApply(int quantity) override;
    std::vector<PackItem> Items() const override;

private:
    Ref<StoreItemPackData> _original;
};

// Short names for the pack's records, which most of the store's code reads.
using PackItem = StoreItemPackData::PackItem;
using IRandomItem = StoreItemPackData::IRandomItem;

}  // namespace karvex::store
