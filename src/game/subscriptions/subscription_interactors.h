#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/subscriptions/subscription_type.h"

namespace karvex::campaign {
class LevelData;
}
namespace karvex::metagame {
class ItemHandler;
struct CurrencyReward;
}  // namespace karvex::metagame
namespace karvex::remoteconfig {
class AppleTest;
}
namespace karvex::store {
class StoreItemPackData;
class TemporaryItemData;
}  // namespace karvex::store
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::subscriptions {

class MultiplayerSubscriptionRewardGiver;
class SubscriptionPopup;

/// What both subscriptions answer: whether the player holds one, and whether it may be offered now.
class ISubscriptionInteractor {
public:
    virtual ~ISubscriptionInteractor() = default;

    virtual bool IsSubscriber() const = 0;
    virtual bool CanSubscribe() const = 0;
    /// Offer popups shown over the player's life, by the callers that count them.
    virtual int LifetimeShowSubscriptionPopupCounter() const = 0;
    virtual void SetLifetimeShowSubscriptionPopupCounter(int counter) = 0;

    /// The expiry of the subscription's item changed. Time passing it raises nothing.
    Signal<> OnChanged;
};

/// A subscription's interactor, a component of the application.
class SubscriptionInteractor : public Component, public core::ISaveable, public ISubscriptionInteractor {
public:
    virtual bool IsEnabled() const = 0;
    virtual DateTime EndsAt() const = 0;
    /// The product id of the last purchase while the subscription runs.
    virtual std::optional<std::string> IapId() const = 0;
    int LifetimeShowSubscriptionPopupCounter() const override { return _lifetimeShowSubscriptionPopupCounter; }
    void SetLifetimeShowSubscriptionPopupCounter(int counter) override {
        _lifetimeShowSubscriptionPopupCounter = counter;
    }

protected:
    int _lifetimeShowSubscriptionPopupCounter = 0;
};

/// Finds the interactor of a kind, asking the application each time.
class Subscriptions {
public:
    /// Throws for a kind that has no interactor.
    static SubscriptionInteractor& GetSubscriptionInteractor(SubscriptionType type);
};

/// The Premium variant: its item, prize weapon, upgrade-time factor and repetition bonus.
class SinglePlayerSubscriptionPremium {
public:
    static constexpr float DefaultBonus = 0.2F;

    void Describe(Fields& fields);

    bool IsSubscriber() const;
    DateTime EndsAt() const;
    const Ref<store::TemporaryItemData>& Item() const { return _item; }
    bool HasPrizeWeapon() const { return static_cast<bool>(_prizeWeapon); }
    const Ref<weapons::WeaponData>& PrizeWeapon() const { return _prizeWeapon; }
    float UpgradeTimeMultiplier() const { return _upgradeTimeMultiplier; }
    /// The bonus while active, else the default.
    float RepetitionSoftCurrencyRewardBonus() const;
    void SetRepetitionSoftCurrencyRewardBonus(float bonus) { _repetitionSoftCurrencyRewardBonus = bonus; }
    float UiRepetitionSoftCurrencyRewardBonus() const { return _repetitionSoftCurrencyRewardBonus; }
    int UiMaxEnergy() const;

private:
    Ref<weapons::WeaponData> _prizeWeapon;
    float _upgradeTimeMultiplier = 1;
    Ref<store::TemporaryItemData> _item;
    float _repetitionSoftCurrencyRewardBonus = DefaultBonus;
};

/// Premium, the single-player subscription: its state, its perks and when it is offered.
class SinglePlayerSubscriptionInteractor final : public SubscriptionInteractor {
public:
    KARVEX_ENUM(SaveTag, DisplayedBannerAfterDefeat, DisplayedBannerAfterUpgrade, GavePerks,
                RepetitionSoftCurrencyRewardBonus, GotSubscriptionBundle, LifetimeShowSubscriptionPopupCounter);

    void Describe(Fields& fields) override;

    // State.
    bool IsSubscriber() const override;
    DateTime EndsAt() const override;
    std::optional<std::string> IapId() const override;
    /// False only in a desktop build.
    bool IsEnabled() const override;
    bool CanSubscribe() const override;
    const Ref<store::TemporaryItemData>& Item() const { return _premium.Item(); }

    // Once-only flags.
    bool DisplayedBannerAfterDefeat = false;
    bool DisplayedBannerAfterUpgrade = false;
    bool GavePerks = false;
    bool GotSubscriptionBundle = false;

    // Perks.
    bool HasPrizeWeapon() const { return _premium.HasPrizeWeapon(); }
    bool UiHasPrizeWeapon() const { return HasPrizeWeapon(); }
    bool UiHasPrizeWeaponOnArsenal() const { return HasPrizeWeapon(); }
    const Ref<weapons::WeaponData>& PrizeWeapon() const { return _premium.PrizeWeapon(); }
    int MaxEnergy() const { return _premium.UiMaxEnergy(); }
    int UiMaxEnergy() const { return _premium.UiMaxEnergy(); }
    /// Of the delivery times of a subscriber's upgrades.
    float UpgradeTimeMultiplier() const { return _premium.UpgradeTimeMultiplier(); }
    float UiUpgradeTimeMultiplier() const { return _premium.UpgradeTimeMultiplier(); }
    float RepetitionSoftCurrencyRewardBonus() const { return _premium.RepetitionSoftCurrencyRewardBonus(); }
    void SetRepetitionSoftCurrencyRewardBonus(float bonus) { _premium.SetRepetitionSoftCurrencyRewardBonus(bonus); }
    float UiRepetitionSoftCurrencyRewardBonus() const { return _premium.UiRepetitionSoftCurrencyRewardBonus(); }

    // The bonus of a won repetition mission.
    bool CanApplySubscriptionReward() const;
    std::int64_t SoftCurrencyReward() const;
    bool CanSimulateSubscriptionReward() const;
    std::int64_t RawSoftCurrencyReward() const;
    std::int64_t SoftCurrencyBaseReward() const;
    void ApplyLevelReward();

    // When it is offered.
    bool CanShowBanner() const;
    bool CanShowSubscriptionBannerAfterDefeat() const;
    bool CanShowSubscriptionBannerAfterUpgrade() const;
    void ShowPopupAfterUpgrade(SubscriptionPopup& popup);
    bool CanShowBundleOffer() const;
    bool AlreadySubscribedFromBundle() const { return GotSubscriptionBundle; }

    // What is being bought, and the expiry.
    void SetIntendedRepetitionSoftCurrencyRewardBonus(float value);
    void SetIntendedSubscriptionIsBundle(bool isBundle) { _intendedSubscriptionIsBundle = isBundle; }
    float IntendedRepetitionSoftCurrencyRewardBonus() const { return _intendedRepetitionSoftCurrencyRewardBonus; }
    bool IntendedSubscriptionIsBundle() const { return _intendedSubscriptionIsBundle; }
    /// Earlier or later: the game server's word.
    void SetPremiumExpiresAtHard(DateTime expiresAt);
    void AppleTestClearGotSubscriptionFlag() { GotSubscriptionBundle = false; }

    /// Whether the offer screens state the weekly price of the free trial.
    static bool ShowWeeklyPrice();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnItemExpirationChanged(bool isActive);
    void CheckMultiplayerSubscription();
    void UpdateWeaponAvailability();
    void Follow();
    Ref<campaign::LevelData> CurrentLevel() const;

    SinglePlayerSubscriptionPremium _premium;
    float _intendedRepetitionSoftCurrencyRewardBonus = 0;
    bool _intendedSubscriptionIsBundle = false;
    bool _following = false;
};

/// Devevar Idad, the multiplayer subscription: its state, price tier and daily reward.
class MultiplayerSubscriptionInteractor final : public SubscriptionInteractor {
public:
    KARVEX_ENUM(SaveTag, LastDailyRewardDate, DisplayedBannerAfterZivazAru, DisplayedBannerAfterPvp,
                DisplayedBannerAfterFirstBoost, GavePerks, LifetimeShowSubscriptionPopupCounter);

    using RewardAvailableCallback = std::function<void(bool hasReward, const Ref<store::StoreItemPackData>& pack)>;
    using RewardCollectedCallback =
        std::function<void(const Ref<store::StoreItemPackData>& pack, const std::optional<metagame::CurrencyReward>&)>;

    MultiplayerSubscriptionInteractor();
    ~MultiplayerSubscriptionInteractor() override;

    void Describe(Fields& fields) override;

    bool IsSubscriber() const override;
    DateTime EndsAt() const override;
    /// Sets the expiry to exactly that, and raises the change.
    void SetEndsAt(DateTime endsAt);
    std::optional<std::string> IapId() const override;
    /// PvP on, not a desktop build, and the platform's switch of the A/B record on.
    bool IsEnabled() const override;
    bool CanSubscribe() const override;
    const Ref<store::TemporaryItemData>& Item() const { return _item; }
    void RaiseOnChanged() { OnChanged(); }

    int PriceTier() const;
    /// Clamped to 0 to 3.
    void SetApplePriceTier(int tier);
    int BattleTokensMultiplier() const { return 2; }
    bool HasFreeWinStreak() const { return false; }

    bool DisplayedBannerAfterZivazAru = false;
    bool DisplayedBannerAfterPvp = false;
    bool DisplayedBannerAfterFirstBoost = false;
    bool GavePerks = false;
    DateTime LastDailyRewardDate() const { return _lastDailyRewardDate; }

    // The daily reward, which the game server decides.
    static DateTime CurrentDateTimeDay();
    static DayOfWeek CurrentDayOfWeek();
    static std::string GetDailyRewardWeekdayText();
    void HasDailyRewardAvailable(RewardAvailableCallback callback);
    void CollectDailyReward(RewardCollectedCallback callback);
    void PersistAndLogDailyReward(const Ref<store::StoreItemPackData>& givenReward);
    void SetItemHandler(metagame::ItemHandler* handler) { _itemHandler = handler; }
    /// The gear that the last daily reward awarded; empty when it gave none.
    std::string LastRewardGearId() const;

    static bool ShowWeeklyPrice();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnItemExpirationChanged(store::TemporaryItemData& item, bool isActive);
    MultiplayerSubscriptionRewardGiver* RewardGiver();

    Ref<store::TemporaryItemData> _item;
    Ref<store::StoreItemPackData> _modPack;
    Ref<store::StoreItemPackData> _largeModPack;
    Ref<store::StoreItemPackData> _gearPack;
    std::unique_ptr<MultiplayerSubscriptionRewardGiver> _rewardGiver;
    metagame::ItemHandler* _itemHandler = nullptr;
    int _appleTestPriceTier = 0;
    DateTime _lastDailyRewardDate;
};

}  // namespace karvex::subscriptions
