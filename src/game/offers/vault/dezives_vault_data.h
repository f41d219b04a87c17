#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "game/store/items/simple_buyable.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::offers {

class DezivesVaultInteractor;

/// What a full vault of one tier gives. The soft currency grows with the player's progress through the cities.
class DezivesVaultRewardData {
public:
    void Describe(Fields& fields);

    /// The stored amount, doubled for each city past the fourth that the player has reached.
    std::int64_t SoftCurrency() const;
    int HardCurrency() const { return _hardCurrency; }
    int PvpCurrency() const { return _pvpCurrency; }
    int WeaponAmount() const { return _weaponAmount; }
    int WeaponMaxExtraTier() const { return _weaponMaxExtraTier; }
    void SetSoftCurrency(std::int64_t amount) { _softCurrency = amount; }
    void SetHardCurrency(int amount) { _hardCurrency = amount; }
    void SetPvpCurrency(int amount) { _pvpCurrency = amount; }
    void SetWeaponAmount(int amount) { _weaponAmount = amount; }
    void SetWeaponMaxExtraTier(int tier) { _weaponMaxExtraTier = tier; }

    /// 2 to the power of the top city's number less 3, at least 1.
    static std::int64_t RegionFactor();

private:
    std::int64_t _softCurrency = 0;
    int _hardCurrency = 0;
    int _pvpCurrency = 0;
    int _weaponAmount = 0;
    int _weaponMaxExtraTier = 0;
};

/// A vault tier authored as a store pack: opening it grants what the game server answered, and its items list the
/// tier's currencies after the pack's own. The shipped vault builds its tiers from the configuration instead
/// (`DezivesVaultBuyableFactory`); this kind is there for a store that authors a tier as a pack.
class DezivesVaultStoreData : public store::StoreItemPackData {
public:
    void Describe(Fields& fields) override;

    int Tier() const { return _tier; }
    void SetTier(int tier) { _tier = tier; }
    float TotalFillPoints() const { return _totalFillPoints; }
    void SetTotalFillPoints(float points) { _totalFillPoints = points; }
    const DezivesVaultRewardData& RewardData() const { return _rewardData; }
    void SetRewardData(const DezivesVaultRewardData& data) { _rewardData = data; }
    bool BonusTier() const { return _bonusTier; }

    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;
    std::vector<store::PackItem> Items() const override;
    /// The tier's gems, coins and tokens; none while the game is not running.
    std::vector<store::PackItem> ExtraItems() const;

private:
    DezivesVaultInteractor* Interactor() const;

    int _tier = 0;
    float _totalFillPoints = 0;
    DezivesVaultRewardData _rewardData;
    bool _bonusTier = false;
};

/// The purchase for gems that opens a vault of one tier. Applying it grants what the game server answered.
class DezivesVaultBuyable final : public store::SimpleBuyable {
public:
    DezivesVaultBuyable(std::string name, std::string localizationKey, std::string uniqueId,
                        DezivesVaultInteractor* interactor);

    int Tier = 0;
    float TotalFillPoints = 0;
    DezivesVaultRewardData RewardData;
    bool BonusTier = false;
    /// The interactor whose factory call made it, which outlives its buyables.
    DezivesVaultInteractor* Interactor = nullptr;

    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;
};

/// Makes each tier's buyable once a run, from the configuration of that moment, and registers it with the store.
class DezivesVaultBuyableFactory {
public:
    /// The same buyable for the same tier, whatever the configuration says later. Null for a tier beyond the lists.
    static DezivesVaultBuyable* CreateDezivesVaultBuyableFromRemoteConfig(int tier, DezivesVaultInteractor* interactor);
    /// How many tiers the configuration describes.
    static int TierCount();
};

/// The vault as it stands: its tier, how full it is, and since when and until when it is full.
class DezivesVaultItem : public Tracked {
public:
    explicit DezivesVaultItem(DezivesVaultBuyable& buyable, float fillPoints = 0,
                              std::optional<DateTime> expirationTime = std::nullopt,
                              std::optional<DateTime> fillTime = std::nullopt);
    /// The other item's fill and times on another tier; the fill is kept within that tier.
    DezivesVaultItem(const DezivesVaultItem& other, DezivesVaultBuyable& buyable);

    /// Old fill points, new fill points.
    Signal<float, float> FillPointsChanged;
    Signal<> VaultBecameFull;

    DezivesVaultBuyable& VaultBuyable() const { return *_vaultBuyable; }
    int Tier() const { return _vaultBuyable->Tier; }
    float TotalFillPoints() const { return _vaultBuyable->TotalFillPoints; }
    const DezivesVaultRewardData& Reward() const { return _vaultBuyable->RewardData; }
    const std::string& StoreDataId() const { return _vaultBuyable->UniqueId(); }
    int WeaponMaxTierReward() const { return Reward().WeaponMaxExtraTier(); }

    float CurrentFillPoints() const { return _currentFillPoints; }
    /// Clamped to the tier; raises the change, and the full period once the vault has just become full.
    void SetCurrentFillPoints(float value);
    DateTime ExpirationTime() const { return _expirationTime; }
    DateTime FillTime() const { return _fillTime; }

    bool IsFull() const { return _currentFillPoints >= TotalFillPoints(); }
    float CurrentFillPointsNormalized() const;
    float LastFillPointsNormalized() const;
    std::int64_t SoftCurrencyReward() const;
    int HardCurrencyReward() const;
    int PvpCurrencyReward() const;
    int WeaponReward() const;

    /// Empty and not full, on the same tier.
    void ResetVault();
    /// Empty and not full, on another tier.
    void UpgradeVault(DezivesVaultBuyable& buyable);

private:
    float FillRatio() const;

    DezivesVaultBuyable* _vaultBuyable;
    float _currentFillPoints = 0;
    float _lastFillPoints = 0;
    DateTime _expirationTime = DateTime::MaxValue();
    DateTime _fillTime = DateTime::MinValue();
};

/// What the last opening gave, kept until it has been shown.
class DezivesVaultRewardToDeliver {
public:
    DezivesVaultRewardToDeliver() = default;
    DezivesVaultRewardToDeliver(std::optional<std::int64_t> soft, std::optional<int> hard, std::optional<int> pvp,
                                const std::vector<Ref<weapons::WeaponData>>& weapons);
    DezivesVaultRewardToDeliver(std::optional<std::int64_t> soft, std::optional<int> hard, std::optional<int> pvp,
                                std::vector<std::string> weaponIds);

    std::optional<std::int64_t> SoftCurrencyRewardAmount() const { return _softCurrencyAmount; }
    std::optional<int> HardCurrencyRewardAmount() const { return _hardCurrencyAmount; }
    std::optional<int> PvpCurrencyRewardAmount() const { return _pvpCurrencyAmount; }
    const std::vector<std::string>& WeaponIdList() const { return _weaponRewardIdList; }

    bool HasCurerncyReward() const;
    bool HasWeaponReward() const { return !_weaponRewardIdList.empty(); }
    bool HasAnyReward() const { return HasCurerncyReward() || HasWeaponReward(); }

    /// These answer the amount and clear it.
    std::int64_t CollectSoftCurrencyReward();
    int CollectHardCurrencyReward();
    int CollectPvpCurrencyReward();

    /// The profile's weapons of the list, in its order; unknown ids are passed over.
    std::vector<Ref<weapons::WeaponData>> WeaponDataList() const;
    Ref<weapons::WeaponData> GetNextRewardWeaponData() const;
    /// The next weapon, taken off the list.
    Ref<weapons::WeaponData> CollectNextWeaponReward();

private:
    std::optional<std::int64_t> _softCurrencyAmount;
    std::optional<int> _hardCurrencyAmount;
    std::optional<int> _pvpCurrencyAmount;
    std::vector<std::string> _weaponRewardIdList;
};

}  // namespace karvex::offers
