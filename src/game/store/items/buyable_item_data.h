#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/items/item_data.h"
#include "game/store/buyable.h"
#include "game/store/buyable_info.h"

namespace karvex::store {

/// An item that the store sells at the prices authored with it.
class BuyableItemData : public core::ItemData,
                        public virtual IBuyable,
                        public core::ITitled,
                        public ICostOverridable,
                        public IPremiumOnlyOverridable,
                        public IPremiumPlusOnlyOverridable {
public:
    /// Who may buy it has changed.
    Signal<> OnAvailabilityChanged;

    void Describe(Fields& fields) override;

    const std::string& Name() const override { return ItemData::Name(); }
    const std::string& UniqueId() const override { return ItemData::UniqueId(); }
    std::string Title() const override { return ItemData::Title(); }

    const store::IapId* IapId() const override { return _storeInfo.IapId(); }
    std::optional<std::int64_t> SoftCurrencyCost() const override { return _storeInfo.SoftCurrencyCost(); }
    std::optional<int> HardCurrencyCost() const override { return _storeInfo.HardCurrencyCost(); }
    std::optional<int> PVPCurrencyCost() const override { return _storeInfo.PVPCurrencyCost(); }
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const override;
    bool Free() const override { return _free; }
    TimeSpan DeliveryTime() const override { return _storeInfo.DeliveryTime(); }
    void SetDeliveryTime(TimeSpan time) override { _storeInfo.SetDeliveryTime(time); }
    std::optional<int> SkipDeliveryCost() const override { return _storeInfo.SkipDeliveryCost(); }
    // IsSoftCurrencyPurchaseLocked keeps the buyable's answer, false, rather than failing as not implemented: the buy
    // panel asks every discountable item, and a kind that locks soft-currency purchases (gear) answers for itself.
    /// Only raises BuyApplyChanged: a kind grants what it is, then calls this.
    void BuyApply(int quantity) override;
    bool CanBuyApply(int quantity) const override;
    void TriggerBuyApplyChanged() { BuyApplyChanged(); }

    void OverrideCost(const metagame::Cost& cost) override;
    void OverridePremiumOnly(bool premiumOnly) override;
    void OverridePremiumPlusOnly(bool premiumPlusOnly) override;
    bool IsPremium() const;
    void SetIsPremium(bool premium) { _isSubscriberOnly = premium; }
    bool IsPremiumPlus() const;
    void SetIsPremiumPlus(bool premiumPlus) { _isSubscriberPlusOnly = premiumPlus; }
    pvp::Patent PatentRequired() const { return _storeInfo.Patent(); }
    void SetPatentRequired(pvp::Patent patent) { _storeInfo.SetPatent(patent); }

    /// Ignored while another change is held.
    void AddUpgrademaniaAcquisitionChange(const ManiaAcquisitionChange& change);
    void ClearUpgrademaniaAcquisitionChange();
    bool HasManiaRequirementChange() const { return _maniaAcquisitionChange && !Owned(); }
    std::string AcquisitionRequirementChangerId() const;

protected:
    const BuyableInfo& StoreInfo() const { return _storeInfo; }
    void SetStoreInfo(BuyableInfo info) { _storeInfo = std::move(info); }

private:
    BuyableInfo _storeInfo;
    bool _isSubscriberOnly = false;
    bool _isSubscriberPlusOnly = false;
    bool _free = false;
    std::optional<ManiaAcquisitionChange> _maniaAcquisitionChange;
};

}  // namespace karvex::store
