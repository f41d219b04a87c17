#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/offers/piggybank/piggy_bank_analytics.h"
#include "game/store/store.h"

namespace karvex::level {
class LevelController;
}

namespace karvex::remoteconfig {
class AppleTest;
}

namespace karvex::store {
class IBuyable;
struct IapReward;
}  // namespace karvex::store

namespace karvex::offers {

class NewPiggyBankStoreItemData;
class PiggyBankSyncer;

struct NewPiggyBankConfig : remoteconfig::ClientConfig<NewPiggyBankConfig, "NewPiggyBankConfig"> {
    bool IsEnabled = true;
    /// The first city's furthest mission must lie beyond this index.
    int MinimumLevel = 7;
    bool ShouldShowProgressBar = false;
    bool ShouldShowFullAnimation = true;
    bool ShowPiggyBankCount = false;
    /// Gems added by a won mission, by tier.
    std::vector<int> RewardPerLevelList = {10, 20, 40, 120, 200, 200};
    /// Capacity by tier; as many banks as entries can ever be opened.
    std::vector<int> MaxAmountToBreakList = {150, 300, 600, 1800, 3000, 3000};
    /// Price tier by tier.
    std::vector<int> IapCostToBreakList = {3, 5, 10, 30, 50, 50};

    NewPiggyBankConfig();
    void Describe(Fields& fields);

    /// 100 in a store's review; else the list's entry, the last one beyond its end, and 3 for an empty list.
    static int GetIapCost(int position);
    static std::string GetTestGroup();
};

/// The gems held; always within the current bank's capacity.
class NewPiggyBank {
public:
    KARVEX_ENUM(SaveTag, CurrentAmount);

    explicit NewPiggyBank(int amount);

    /// Old amount, new amount; raised only by a change.
    Signal<int, int> CurrentAmountChanged;

    int CurrentAmount() const { return _currentAmount; }
    void SetCurrentAmount(int amount);

private:
    int _currentAmount = 0;
};

/// The piggy bank: gems collected by each won campaign mission up to a capacity, sold for real money once it holds
/// half of it. Each opening moves the player to a larger bank; a full bank leaves a day before its last chance.
class NewPiggyBankInteractor : public Component, public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, TimesBroken, PiggyBank, AmountExpireDate, ShouldShowSecondPopup, HasPiggyBank,
                HasShownInitialPopup, HasShownMiddlePopup, HasShownFullPopup);
    /// Keys of the saved expiry's parts.
    KARVEX_ENUM(ExpireDate, Year, Month, Day, Hour, Minute, Second);

    NewPiggyBankInteractor();
    ~NewPiggyBankInteractor() override;
    void Describe(Fields& fields) override;

    /// Old amount, new amount.
    Signal<int, int> StoredAmountChanged;
    /// With the amount broken.
    Signal<int> BrokePiggyBank;
    Signal<> UsedLastChance;
    Signal<DateTime> AmountExpirationChanged;
    /// With the gems that the win did not add.
    Signal<int> DepositAlreadyFull;

    int CurrentAmount() const;
    void SetCurrentAmount(int amount);
    int MaxAmount() const;
    int CanBreakAmount() const { return MaxAmount() / 2; }
    int IncreaseAmount() const;
    int TotalTimesCanBeBroken() const;
    bool CanBreak() const { return CurrentAmount() >= CanBreakAmount(); }
    bool IsFull() const { return CurrentAmount() >= MaxAmount(); }
    float FillRatio() const;
    bool IsExpired() const;
    bool IsLastChance() const { return IsFull() && IsExpired(); }
    bool IsEnabled() const { return NewPiggyBankConfig::Get().IsEnabled; }
    bool PastTutorialPhase() const;
    bool IsUnlocked() const { return IsEnabled() && PastTutorialPhase(); }
    bool ShouldShowOnLevel() const;
    bool IsLevelLoaded() const;
    bool CanGetNewPiggyBank() const;
    int CostTier() const;
    /// The store item of the current price tier, else the first.
    NewPiggyBankStoreItemData* CurrentStoreData() const;
    int CurrentIfAnyOrPreviousAmount() const { return HasPiggyBank ? CurrentAmount() : _previousAmount; }
    std::string TestGroup() const { return NewPiggyBankConfig::GetTestGroup(); }
    bool ShouldShowProgressBar() const { return NewPiggyBankConfig::Get().ShouldShowProgressBar; }
    bool ShouldShowFullAnimation() const { return NewPiggyBankConfig::Get().ShouldShowFullAnimation; }
    DateTime AmountExpireDate() const { return _amountExpireDate; }
    void SetAmountExpireDate(DateTime date);
    /// A bank is new until its first popup has been seen.
    bool IsNewPiggyBank() const { return !HasShownInitialPopup; }

    /// The platform review's mode, handed over by App as it configures its dependencies.
    remoteconfig::AppleTest* AppleTest = nullptr;
    int TimesBroken = 0;
    bool ShouldShowSecondPopup = false;
    bool HasShownInitialPopup = false;
    bool HasShownMiddlePopup = false;
    bool HasShownFullPopup = false;
    bool HasPiggyBank = false;

    void DepositPiggyBank();
    void BreakPiggyBank();
    void UseLastChance();
    void ResetCurrentPiggyBank();
    void RemovePiggyBankOffer();
    void OnShowPopup(const std::string& location);
    void OnPopupClose(const std::string& location);
    void OnOpenPressed(const std::string& location);
    void OnMiniCardClicked(const std::string& location);
    /// Made on first use.
    offers::PiggyBankSyncer& PiggyBankSyncer();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void NewBank(int amount);
    void OnLevelControllerInstantiated(level::LevelController& controller);
    void OnWin();
    void OnFail(const std::string& reason);
    void OnAmountChanged(int oldAmount, int newAmount);
    void OnIapProductTransactionSuccess(const store::Store::IapProductSuccessResult& result);
    /// Made on first use.
    PiggyBankAnalytics& Analytics();

    std::vector<Ref<NewPiggyBankStoreItemData>> _storeDataList;
    /// Made by the first `NewBank` (at start, or when the save sets an amount); until then there is none to read or to
    /// stop watching.
    std::unique_ptr<NewPiggyBank> _piggyBank;
    bool _wasLoaded = false;
    DateTime _amountExpireDate = DateTime::MinValue();
    Ref<level::LevelController> _levelController;
    int _previousAmount = 0;
    std::unique_ptr<PiggyBankAnalytics> _analytics;
    std::unique_ptr<offers::PiggyBankSyncer> _cachedSyncer;
};

}  // namespace karvex::offers
