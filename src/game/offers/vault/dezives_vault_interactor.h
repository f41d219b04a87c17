#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/offers/vault/dezives_vault_analytics.h"
#include "game/offers/vault/dezives_vault_data.h"
#include "game/offers/vault/dezives_vault_handler.h"

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::offers {

/// The vault: it fills as the player spends coins, gems and tokens, and from a share of its tier it can be opened for
/// gems. The game server decides what an opening gives; the vault then moves to its next tier. A full vault stays
/// openable for a day, then empties.
class DezivesVaultInteractor : public Component, public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, CurrentVaultTier = 0, CurrentFill = 1, ExpirationTime = 2, FillTime = 3, RewardToDeliver = 4,
                ShouldShowSecondPopup = 5);
    KARVEX_ENUM(ExpirationDateTag, Year, Month, Day, Hour, Minute, Second);
    KARVEX_ENUM(RewardTag, SoftCurrency, HardCurrency, PvpCurrency, WeaponIdList, WeaponId);

    /// The game server's last answer to an opening.
    struct CachedRewardsFromServer {
        bool success = false;
        std::vector<std::string> weaponIds;
        metagame::CurrencyReward currencyReward;
    };

    DezivesVaultInteractor();
    ~DezivesVaultInteractor() override;
    void Describe(Fields& fields) override;

    // These build the tiers when there is no vault yet.
    bool HasCurrentVaultItem();
    DezivesVaultItem* CurrentVaultItem();
    const std::vector<DezivesVaultBuyable*>& BuyableList();
    DezivesVaultBuyable* VaultBuyable();
    bool CanOpen();
    bool IsFull();
    bool IsLastChance();
    DateTime ExpirationTime();
    DateTime FillTime();
    float CurrentFillNormalized();
    float LastFillNormalized();
    std::int64_t SoftCurrencyRewardCurrentVault();
    int HardCurrencyRewardCurrentVault();
    int PvpCurrencyRewardCurrentVault();
    int WeaponRewardCurrentVault();
    int NumberOfWeaponsToReceive();
    std::optional<std::int64_t> HardCurrencyCost();

    int Tier() const;
    bool IsEnabled() const;
    bool HasExtraIap() const;
    bool IsUnlocked() const;
    float FillAmountCanOpen() const;
    int IsFullExpireDays() const;
    bool GetPlus7Dezive() const;
    int NumberOfPossibleWeaponsToReceive() const;
    int MinimumWeaponTierReward() const;
    int MaximumWeaponTierReward() const;
    const std::optional<DezivesVaultRewardToDeliver>& RewardToDeliver() const { return _rewardToDeliver; }
    /// The field `cachedRewardsFromServer`; named apart from its record's type, which has that name.
    const std::optional<CachedRewardsFromServer>& CachedRewards() const { return _cachedRewardsFromServer; }
    bool AnimationLocked() const { return _animationLocked; }
    /// Whether closing the popup of a full vault first shows its second step, once.
    bool ShouldShowSecondPopup() const { return _shouldShowSecondPopup; }
    void SetShouldShowSecondPopup(bool show) { _shouldShowSecondPopup = show; }

    void LockAnimations() { _animationLocked = true; }
    void UnlockAnimations() { _animationLocked = false; }
    /// Asks the game server what opening the vault gives; tells the callback whether it answered.
    void SendBreakVaultRequestAndCacheResults(std::function<void(bool success)> callback);
    void CacheVaultRewardsFromServer(bool success, std::vector<std::string> weaponIds, metagame::CurrencyReward reward);
    /// The gems about to be spent open the vault, and fill nothing.
    void BeforeBuyVault() { _breaking = true; }
    /// Grants the server's answer, moves to the next tier and says so; nothing without a successful answer.
    void BreakVaultUsingRewardsCachedFromServer();
    /// The player gives the rewards up: empty, on the same tier.
    void ResetVault();
    void ResetVaultTiers();
    void SetVaultTier(int tier);
    void DepositVault(float fillPoints);
    void CheckAmountExpired();
    void CreateBuyables();
    void RemoveDezivesVaultOffer();
    /// Add the reward to deliver's currencies to the player's, and give the player its weapons; nothing without one.
    void ApplyCurrencyReward();
    void ApplyWeaponReward();

    void OnMiniCardClicked(const std::string& location);
    void OnPopupShow(const std::string& location);
    void OnPopupClose(const std::string& location);
    void OnLosePrizesPressed(const std::string& location);
    void OpenPressed(const std::string& location);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetCurrentItem(std::unique_ptr<DezivesVaultItem> item);
    /// The listed buyable of that tier; the last one for a tier beyond the list.
    DezivesVaultBuyable* BuyableOfTier(int tier) const;
    void OnSoftCurrencyChanged(int oldAmount, int newAmount);
    void OnHardCurrencyChanged(int oldAmount, int newAmount);
    void OnPvpCurrencyChanged(int oldAmount, int newAmount);
    /// Made on first use.
    DezivesVaultAnalytics& Analytics();

    std::vector<Ref<weapons::WeaponData>> _blackListedWeapons;
    std::vector<DezivesVaultBuyable*> _buyableList;
    std::unique_ptr<DezivesVaultHandler> _dezivesVaultHandler;
    /// None until the tiers are built, and for good while the remote configuration lists no tier: every value read
    /// through the vault item therefore checks for it and answers as an empty vault would.
    std::unique_ptr<DezivesVaultItem> _currentVaultItem;
    bool _animationLocked = false;
    std::optional<DezivesVaultRewardToDeliver> _rewardToDeliver;
    bool _breaking = false;
    std::unique_ptr<DezivesVaultAnalytics> _analytics;

public:
    /// Old fill, new fill, as shares of the tier.
    Signal<float, float> FillPointsChangedNormalized;
    Signal<> AttemptedDeposit;
    Signal<> AttemptedDepositAlreadyFull;
    Signal<> BecameFull;
    Signal<const DezivesVaultRewardToDeliver&> BrokeVault;

private:
    int _savedTier = 0;
    bool _shouldShowSecondPopup = true;
    std::optional<CachedRewardsFromServer> _cachedRewardsFromServer;
    /// Whether the start subscribed to the currencies: a component destroyed before its start has nothing to undo,
    /// and may have no profile to reach.
    bool _followsCurrencies = false;
};

}  // namespace karvex::offers
