#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/store/currency.h"
#include "game/store/iap/iap_id_chooser.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::store {
class TemporaryItemData;
}

namespace karvex::subscriptions {

/// A store pack that sells a subscription: it hands the bought expiry to the subscription's item.
class SubscriptionStoreItemPackData : public store::StoreItemPackData {
public:
    void Describe(Fields& fields) override;

    bool IsSubscriber() const;
    /// Never while the subscription runs.
    bool CanBuyApply(int quantity) const override;
    const std::string& BuyThanksTitle() const { return _buyThanksTitle; }
    const std::string& BuyThanksContent() const { return _buyThanksContent; }

    /// Tells Premium what is being bought.
    virtual void SetSubscriptionContext();
    /// The expiry the billing reported for this pack's product.
    void UpdateTime(DateTime expiresAt) override;
    /// The product id for one: the id under which the bonus table and the item know the purchase.
    std::string ProductId() const;

protected:
    std::shared_ptr<const store::IapIdChooser> CreateIdChooser(
        const store::IapIdChooserFactory& chooserFactory) const override;
    /// The steps of `SetSubscriptionContext`, with the bundle flag that the kind of pack gives.
    void ApplySubscriptionContext(bool isBundle);

private:
    Ref<store::TemporaryItemData> _temporaryItem;
    std::string _buyThanksTitle;
    std::string _buyThanksContent;
};

/// A subscription sold with a gift of currency.
class SubscriptionBundleStoreItemPackData final : public SubscriptionStoreItemPackData {
public:
    void Describe(Fields& fields) override;
    void SetSubscriptionContext() override;

    /// After the soft-currency multiplier.
    std::int64_t CurrencyGiftAmount() const;
    std::int64_t RawSoftCurrencyGiftAmount() const;
    std::int64_t RawHardCurrencyGiftAmount() const;
    std::int64_t RawPvpCurrencyGiftAmount() const;

protected:
    std::shared_ptr<const store::IapIdChooser> CreateIdChooser(
        const store::IapIdChooserFactory& chooserFactory) const override;

private:
    store::CurrencyType _currencyGiftType = store::CurrencyType::SoftCurrency;
    std::int64_t _currencyGift = 0;
};

// The two packs below, and the bundle, each choose the Premium chooser too: every subscription pack is sold under it,
// and the multiplayer and weekly choosers are the chooser factory's, which no pack asks for.

/// A pack of the multiplayer subscription.
class MultiplayerSubscriptionItemData final : public SubscriptionStoreItemPackData {
protected:
    std::shared_ptr<const store::IapIdChooser> CreateIdChooser(
        const store::IapIdChooserFactory& chooserFactory) const override;
};

/// A weekly subscription pack.
class WeeklySubscriptionItemData final : public SubscriptionStoreItemPackData {
protected:
    std::shared_ptr<const store::IapIdChooser> CreateIdChooser(
        const store::IapIdChooserFactory& chooserFactory) const override;
};

/// The Premium bonus of won repetition missions, by the product id it was bought under.
class SubscriptionRepetitionSoftRewardBonusTable {
public:
    static constexpr float DefaultBonus = 0.2F;

    SubscriptionRepetitionSoftRewardBonusTable();
    float GetSoftBonus(const std::string& iapId) const;
    std::size_t Size() const { return _iapIdToSoftBonusAndroid.size(); }

private:
    std::map<std::string, float, std::less<>> _iapIdToSoftBonusIos;
    std::map<std::string, float, std::less<>> _iapIdToSoftBonusAndroid;
};

/// Picks a Premium pack's product id by the game server's price test.
class PremiumSubscriptionIapIdChooser final : public store::IapIdChooser {
public:
    const store::IapId& FindBestFitIap(const store::BuyableInfo& info) const override;
};

/// Picks a multiplayer product id by its price tier.
class MultiplayerSubscriptionIapIdChooser final : public store::IapIdChooser {
public:
    const store::IapId& FindBestFitIap(const store::BuyableInfo& info) const override;
};

/// Picks the weekly product id by the game server's price on Android.
class WeeklySubscriptionIapIdChooser final : public store::IapIdChooser {
public:
    const store::IapId& FindBestFitIap(const store::BuyableInfo& info) const override;
};

}  // namespace karvex::subscriptions
