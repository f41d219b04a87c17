#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_type.h"

namespace karvex::campaign {
class LevelData;
}
namespace karvex::metagame {
class IItemHandler;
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

    /// The expiry of the subscription's item changed. Time passing it raises nothing. An event here is a signal that
    /// its owner holds, so the interface carries it rather than a pair of subscribe and unsubscribe operations.
    Signal<> OnChanged;
};

/// A subscription's interactor, a component of the application. Both interactors derive from it rather than from the
/// component, saveable and shared interface one by one: it holds the popup counter that both save and the questions
/// that both answer beyond the shared interface (enabled, expiry, product id), and, being a component, it can be held
/// by `Ref` by screens that outlive an application made again.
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
    /// Throws for a kind that has no interactor. Answers the component base of the interactor rather than the bare
    /// interface, which cannot be tracked: the energy screens keep the answer by `Ref`.
    static SubscriptionInteractor& GetSubscriptionInteractor(SubscriptionType type);

private:
    /// Made on first use; Premium and Devevar Idad only.
    static const std::map<SubscriptionType, std::function<SubscriptionInteractor&()>>& subscriptions();
};

/// A variant of the single-player subscription. The `Ui…` answers are what screens show to a player who may not
/// subscribe yet; the others are what applies now.
class ISinglePlayerSubscription {
public:
    virtual ~ISinglePlayerSubscription() = default;

    virtual DateTime EndsAt() const = 0;
    virtual bool IsSubscriber() const = 0;
    virtual const Ref<store::TemporaryItemData>& Item() const = 0;
    virtual bool HasPrizeWeapon() const = 0;
    virtual bool UiHasPrizeWeapon() const = 0;
    virtual bool UiHasPrizeWeaponOnArsenal() const = 0;
    virtual const Ref<weapons::WeaponData>& PrizeWeapon() const = 0;
    virtual float UpgradeTimeMultiplier() const = 0;
    virtual float UiUpgradeTimeMultiplier() const = 0;
    virtual float RepetitionSoftCurrencyRewardBonus() const = 0;
    virtual void SetRepetitionSoftCurrencyRewardBonus(float bonus) = 0;
    virtual float UiRepetitionSoftCurrencyRewardBonus() const = 0;
    virtual int UiMaxEnergy() const = 0;
};

/// The Premium variant: its item, prize weapon, upgrade-time factor and repetition bonus.
class SinglePlayerSubscriptionPremium final : public ISinglePlayerSubscription {
public:
    /// The bonus of a non-subscriber and of a new variant: the bonus table's default, named here as well so that the
    /// interactors need not include the packs.
    static constexpr float DefaultBonus = 0.2F;

    void Describe(Fields& fields);

    DateTime EndsAt() const override;
    bool IsSubscriber() const override;
    const Ref<store::TemporaryItemData>& Item() const override { return _item; }
    bool HasPrizeWeapon() const override { return static_cast<bool>(_prizeWeapon); }
    bool UiHasPrizeWeapon() const override { return HasPrizeWeapon(); }
    bool UiHasPrizeWeaponOnArsenal() const override { return HasPrizeWeapon(); }
    const Ref<weapons::WeaponData>& PrizeWeapon() const override { return _prizeWeapon; }
    float UpgradeTimeMultiplier() const override { return _upgradeTimeMultiplier; }
    float UiUpgradeTimeMultiplier() const override { return _upgradeTimeMultiplier; }
    /// The bonus while active, else the default.
    float RepetitionSoftCurrencyRewardBonus() const override;
    void SetRepetitionSoftCurrencyRewardBonus(float bonus) override { _repetitionSoftCurrencyRewardBonus = bonus; }
    float UiRepetitionSoftCurrencyRewardBonus() const override { return _repetitionSoftCurrencyRewardBonus; }
    int UiMaxEnergy() const override;

private:
    Ref<weapons::WeaponData> _prizeWeapon;
    float _upgradeTimeMultiplier = 1;
    Ref<store::TemporaryItemData> _item;
    float _repetitionSoftCurrencyRewardBonus = DefaultBonus;
};

/// Holds the single-player variants and answers every question from the current one: the first that is active, else
/// Premium. Builds its list and follows the variants' items on first use.
class SinglePlayerSubscriptionWrapper final : public Tracked {
public:
    /// An item of a variant became active or inactive.
    struct ExpirationChangedData {
        ExpirationChangedData(bool isActive, store::TemporaryItemData& temporaryItemData)
            : IsActive(isActive), TemporaryItemData(temporaryItemData) {}

        bool IsActive;
        store::TemporaryItemData& TemporaryItemData;
    };

    SinglePlayerSubscriptionWrapper() = default;
    /// A copy has the authored variant and builds its own list and following on first use.
    SinglePlayerSubscriptionWrapper(const SinglePlayerSubscriptionWrapper& other)
        : Tracked(other), _subscriptionPremium(other._subscriptionPremium) {}
    SinglePlayerSubscriptionWrapper& operator=(const SinglePlayerSubscriptionWrapper& other) {
        if (this == &other) return *this;
        Dispose();
        _subscriptionPremium = other._subscriptionPremium;
        _initialized = false;
        _subscriptions.clear();
        return *this;
    }
    ~SinglePlayerSubscriptionWrapper() override { Dispose(); }

    void Describe(Fields& fields);

    const std::vector<ISinglePlayerSubscription*>& Subscriptions();
    /// Some variant is active.
    bool IsSubscriber();
    DateTime GetEndsAt();
    std::optional<std::string> GetIapId();
    bool HasPrizeWeapon();
    bool UiHasPrizeWeapon();
    bool UiHasPrizeWeaponOnArsenal();
    Ref<weapons::WeaponData> GetPrizeWeapon();
    int GetMaxEnergy();
    int UiMaxEnergy();
    float GetUpgradeTimeMultiplier();
    float UiUpgradeTimeMultiplier();
    float GetRepetitionSoftCurrencyRewardBonus();
    /// Sets every variant's bonus.
    void SetRepetitionSoftCurrencyRewardBonus(float bonus);
    float UiRepetitionSoftCurrencyRewardBonus();
    /// Moves the current variant's expiry forward only.
    void SetExpiresAt(DateTime expiresAt);
    /// Sets the current variant's expiry to exactly that, earlier or later.
    void SetPremiumExpiresAtHard(DateTime expiresAt);
    ISinglePlayerSubscription& GetCurrentSubscription();
    ISinglePlayerSubscription& GetDefaultSubscription() { return _subscriptionPremium; }

    /// Builds the list and follows the variants' items; once.
    void Initialize();
    void Dispose();
    void NotifyItemExpirationChanged(const ExpirationChangedData& data) { ExpirationChanged(data); }

    Signal<const ExpirationChangedData&> ExpirationChanged;

private:
    SinglePlayerSubscriptionPremium _subscriptionPremium;
    bool _initialized = false;
    std::vector<ISinglePlayerSubscription*> _subscriptions;
    /// The items followed and their subscriptions; an item may have gone by the time these are let go.
    std::vector<std::pair<Ref<store::TemporaryItemData>, Subscription>> _followed;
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
    const Ref<store::TemporaryItemData>& Item() const { return Wrapper().GetCurrentSubscription().Item(); }
    SinglePlayerSubscriptionWrapper& Wrapper() const { return _subscriptionWrapper; }

    // Once-only flags.
    bool DisplayedBannerAfterDefeat = false;
    bool DisplayedBannerAfterUpgrade = false;
    bool GavePerks = false;
    bool GotSubscriptionBundle = false;

    // Perks.
    bool HasPrizeWeapon() const { return Wrapper().HasPrizeWeapon(); }
    bool UiHasPrizeWeapon() const { return Wrapper().UiHasPrizeWeapon(); }
    bool UiHasPrizeWeaponOnArsenal() const { return Wrapper().UiHasPrizeWeaponOnArsenal(); }
    Ref<weapons::WeaponData> PrizeWeapon() const { return Wrapper().GetPrizeWeapon(); }
    int MaxEnergy() const { return Wrapper().GetMaxEnergy(); }
    int UiMaxEnergy() const { return Wrapper().UiMaxEnergy(); }
    /// Of the delivery times of a subscriber's upgrades.
    float UpgradeTimeMultiplier() const { return Wrapper().GetUpgradeTimeMultiplier(); }
    float UiUpgradeTimeMultiplier() const { return Wrapper().UiUpgradeTimeMultiplier(); }
    /// The current variant's bonus while active, else the default.
    float RepetitionSoftCurrencyRewardBonus() const { return Wrapper().GetRepetitionSoftCurrencyRewardBonus(); }
    /// Sets every variant's bonus.
    void SetRepetitionSoftCurrencyRewardBonus(float bonus) { Wrapper().SetRepetitionSoftCurrencyRewardBonus(bonus); }
    float UiRepetitionSoftCurrencyRewardBonus() const { return Wrapper().UiRepetitionSoftCurrencyRewardBonus(); }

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
    void ShowPopupAfterUpgrade(SubscriptionPopup& subsPopup);
    bool CanShowBundleOffer() const;
    bool AlreadySubscribedFromBundle() const { return GotSubscriptionBundle; }

    // What is being bought, and the expiry.
    void SetIntendedRepetitionSoftCurrencyRewardBonus(float value);
    void SetIntendedSubscriptionIsBundle(bool isBundle) { _intendedSubscriptionIsBundle = isBundle; }
    /// Earlier or later: the game server's word.
    void SetPremiumExpiresAtHard(DateTime expiresAt);
    /// Premium through Devevar Idad: while Devevar Idad is active, Premium lasts at least as long.
    void CheckMultiplayerSubscription();
    void AppleTestClearGotSubscriptionFlag() { GotSubscriptionBundle = false; }

    /// The record of "SinglePlayerSubscriptionInteractor": whether the offers state the weekly price.
    struct Config : remoteconfig::ClientConfig<Config, "SinglePlayerSubscriptionInteractor"> {
        bool ShowWeeklyPrice = false;

        void Describe(Fields& fields) { fields("ShowWeeklyPrice", ShowWeeklyPrice); }
    };
    static const Config& GetConfig() { return Config::Get(); }
    /// Whether the offer screens state the weekly price of the free trial.
    static bool ShowWeeklyPrice();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnItemExpirationChanged(const SinglePlayerSubscriptionWrapper::ExpirationChangedData& data);
    void UpdateWeaponAvailability();
    void Follow();
    Ref<campaign::LevelData> CurrentLevel() const;

    // The wrapper builds itself on first use, which a const question may be.
    mutable SinglePlayerSubscriptionWrapper _subscriptionWrapper;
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
    /// Exactly that, earlier or later; the item reports the change.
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

    // The daily reward, which the game server decides.
    static DateTime CurrentDateTimeDay();
    static DayOfWeek CurrentDayOfWeek();
    static std::string GetDailyRewardWeekdayText();
    void HasDailyRewardAvailable(RewardAvailableCallback callback);
    void CollectDailyReward(RewardCollectedCallback callback);
    void PersistAndLogDailyReward(const Ref<store::StoreItemPackData>& givenReward);

    /// The record of "MultiplayerSubscriptionInteractor"; a new one, which states the weekly price, when it is missing.
    struct Config : remoteconfig::ClientConfig<Config, "MultiplayerSubscriptionInteractor"> {
        bool ShowWeeklyPrice = true;

        void Describe(Fields& fields) { fields("ShowWeeklyPrice", ShowWeeklyPrice); }
    };
    static const Config& GetConfig() { return Config::Get(); }
    static bool ShowWeeklyPrice();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void OnCreate() override;
    /// Once after creation: the reward giver, over the item handler that the metagame gave while the application was
    /// being made.
    void OnStart() override;
    void OnDestroy() override;
    void OnItemExpirationChanged(store::TemporaryItemData& item, bool isActive);

    Ref<store::TemporaryItemData> _item;
    Ref<store::StoreItemPackData> _modPack;
    Ref<store::StoreItemPackData> _largeModPack;
    Ref<store::StoreItemPackData> _gearPack;
    std::unique_ptr<MultiplayerSubscriptionRewardGiver> _rewardGiver;

public:
    /// Handed over by the application as it configures its dependencies; its test mode prices from the tester's tier.
    remoteconfig::AppleTest* AppleTest = nullptr;

private:
    int _appleTestPriceTier = 0;

public:
    // The popup counter, which comes here, and the change event are the base's: both interactors have them.

    /// The game server's item handler, given by the metagame as it configures the feature handlers.
    metagame::IItemHandler* ItemHandler = nullptr;
    bool DisplayedBannerAfterZivazAru = false;
    bool DisplayedBannerAfterPvp = false;
    bool DisplayedBannerAfterFirstBoost = false;
    bool GavePerks = false;

private:
    DateTime _lastDailyRewardDate;
};

}  // namespace karvex::subscriptions
