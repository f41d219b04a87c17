#pragma once

#include <string_view>

#include "base/enum.h"
#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/reported_types.h"

namespace karvex::analytics {

/// Reports the milestones of a new player's first sessions. A step is logged as often as it is reported.
class FTUEAnalytics {
public:
    KARVEX_ENUM(NewPlayerFTUEStep, None, OnboardMission1, OnboardMission2, OnboardMission3, FirstWeaponPurchase,
                FirstPrimaryMission, FirstWantedCriminalMission, FirstTimeUpgrade, PrimaryMission5);

    KARVEX_ENUM(AdvancedTutorialStep, None, FirstPackageOffer = 9, FirstRatingRequest, FirstUniqueOpportunityOffer,
                FirstTimeDezivesNest, FirstShootingRange, FirstPiggyBankPopup, FirstDailyMission, FirstSpecOpsMission,
                FirstTimeOpenGearsScreen, FirstMultiKillMission, FirstZivazAruScreen, FirstNewCityPopup);

    /// `FirstInterstitial` is logged by nothing here, as this build shows no interstitial ads. `FirstPiggyBankBuy`
    /// (27, with its save tag 5) is the piggy bank's first purchase, which the piggy-bank popup reports.
    KARVEX_ENUM(AdditionalStep, None, FirstConnection = 21, UserReinstalled, UserAcceptedPrivacyPolice,
                UserReceivedPrivacyPolice, UserUnlockedSpecOps, FirstPiggyBankFull, FirstPiggyBankBuy,
                FirstInterstitial, UserNotAcceptedPrivacyPolice = 30);

    /// Once-per-install marks. Their names are preference keys.
    KARVEX_ENUM(SaveTag, FirstUniqueOpportunityOffer, FirstDailyMission, FirstPiggyBankPopup, FirstInterstitial,
                FirstPiggyBankFull, FirstPiggyBankBuy, UserUnlockedSpecOps, FirstConnection);

    explicit FTUEAnalytics(IAnalytics& toolsAnalytics);

    /// The last step of each family logged, on this install.
    NewPlayerFTUEStep CurrentNewPlayerStep() const { return _currentNewPlayerStep; }
    AdvancedTutorialStep CurrentAdvancedTutorialStep() const { return _currentAdvancedTutorialStep; }

    void NewPlayerStepEvent(NewPlayerFTUEStep step);
    void AdvancedTutorialStepEvent(AdvancedTutorialStep step);
    /// A non-empty `extraParameter` replaces the family's name.
    void AdditionalStepEvent(AdditionalStep step, std::string_view extraParameter = {});

    /// True once per install: asking uses the first time up.
    static bool IsFirstTime(SaveTag tag);

    /// Logs the step that a won mission of the first city stands for.
    void LevelSteps(const campaign::LevelData& level);
    void StoreOnItemBought(const store::IBuyable& item, int quantity, store::Currency currency);

private:
    void LogStep(std::string_view family, int number, const std::string& name);

    IAnalytics& _toolsAnalytics;
    NewPlayerFTUEStep _currentNewPlayerStep;
    AdvancedTutorialStep _currentAdvancedTutorialStep;
};

}  // namespace karvex::analytics
