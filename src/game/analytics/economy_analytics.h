#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/time_span.h"
#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/economy_variation.h"
#include "game/analytics/reported_types.h"

namespace catalog::games::karvex {
class EconomyTransaction;
}

namespace karvex::analytics {

/// Reads and writes the parts of an economy transaction message that several writers share.
class EconomyAnalyticsExtensions {
public:
    /// A transaction holds something worth sending: a currency that moved, an item or an upgrade.
    static bool HasValue(const catalog::games::karvex::EconomyTransaction& transaction);
    /// Appends one entry to each of the three item lists; an item without a name is listed as "None".
    static void AddItemReceived(catalog::games::karvex::EconomyTransaction& transaction, std::string_view type,
                                std::string_view name, std::int64_t amount);
    /// Appends the upgrade as its name and level, names its discount event and gives it its delivery time.
    static void AddUpgradeReceived(catalog::games::karvex::EconomyTransaction& transaction, std::string_view type,
                                   std::string_view name, int level, std::string_view maniaId, TimeSpan deliveryTime);
    /// Whole seconds, rounded up; the first times given in a transaction stay.
    static void SetDeliveryTime(catalog::games::karvex::EconomyTransaction& transaction, TimeSpan total,
                                TimeSpan remaining);
};

/// Builds the game's one open economy transaction. Whatever writes to it opens one if none is open.
class EconomyAnalytics {
public:
    explicit EconomyAnalytics(IAnalytics& toolsAnalytics);
    ~EconomyAnalytics();

    /// Ends the open transaction first.
    void StartTransaction();
    /// Logs the transaction if it holds a currency, an item or an upgrade.
    void EndTransaction();
    bool TransactionInProgress() const { return _transactionData != nullptr; }
    catalog::games::karvex::EconomyTransaction& TransactionData();
    std::string GetEconomyTransactionId();
    /// Adds nothing when no transaction is open.
    void AddEconomyTransactionId(Parameters& eventData) const;

    /// An empty text changes nothing; without `overwrite` the first text given stays.
    void Setup(std::string_view featureName, std::string_view featureAction, std::string_view transactionSource,
               bool overwrite);
    void SetFeatureName(std::string_view text, bool overwrite);
    void SetFeatureAction(std::string_view text, bool overwrite);
    void SetTransactionSource(std::string_view text, bool overwrite);
    void SetTransactionCostType(std::string_view text, bool overwrite);
    void SetIapTransactionId(std::string_view id);
    /// The first times given in a transaction stay.
    void SetDeliveryTime(TimeSpan total, TimeSpan remaining);
    void AddCurrencyMultiplierInfo(bool isAffected, float multiplier);

    void AddVariation(const EconomyVariation& variation);
    /// Call it after the balance has changed: positive for a gain, negative for a payment.
    void CurrencyVariation(std::string_view currencyType, std::int64_t delta);
    void AddItemReceived(std::string_view type, std::string_view name, std::int64_t amount);
    void AddUpgradeReceived(std::string_view type, std::string_view name, int level, std::string_view maniaId,
                            TimeSpan deliveryTime);

    void AddCurrency(const store::CurrencyItemData& currency, std::int64_t amount);
    void AddWeapon(const weapons::WeaponData& weapon);
    void AddWeaponUpgrade(const weapons::UpgradablePart& part);
    void AddGear(const gear::GearData& item);
    void AddGearUpgrade(const gear::GearUpgrade& upgrade);
    void AddMod(const mods::ModData& mod);
    void AddMod(const mods::ModItem& mod);
    void AddPattern(const gear::PatternData& pattern);
    void AddDecal(const gear::DecalData& decal);
    void AddTemporaryBoost(const gear::TemporaryBoostData* boost);
    void AddSpecialBulletsFromStore(const mods::SpecialBulletStoreData& entry);

    /// These two wait for the next transaction that is logged.
    void AddWeaponUserProperties();
    void AddGearUserProperties();
    /// These two take effect at once.
    void AddConsumablesInventoryUserProperties();
    void AddBulletsInventoryUserProperties();

    static std::string CalcMaxWeaponTier();
    static int CalcMaxGearTier();
    static std::string CalcWeaponInventory();
    static std::string CalcGearInventory();
    static std::string CalcConsumablesInventory();

private:
    void QueueAllBalances();
    void QueueBalance(std::string_view currencyType);
    void QueueProgressUserProperties();

    std::unique_ptr<catalog::games::karvex::EconomyTransaction> _transactionData;
    bool _currencyBalanceUpdated = false;
    IAnalytics& _toolsAnalytics;
    Parameters _userProperties;
    TextParameters _eventUserProperties;
};

}  // namespace karvex::analytics
