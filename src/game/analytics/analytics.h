#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/analytics/parameters.h"
#include "framework/core/singleton.h"
#include "game/analytics/analytics_enums.h"
#include "game/analytics/reported_types.h"
#include "game/analytics/vocabulary.h"
#include "game/campaign/model/level_type.h"

namespace karvex::app {
class AppAnalytics;
}
namespace karvex::compliance {
class ChinaAnalytics;
}
namespace karvex::economy {
struct RewardInfo;
}
namespace karvex::metagame {
class MetagameAnalytics;
}
namespace karvex::offers {
struct Promotion;
}
namespace karvex::platform {
class SocialAnalytics;
}
namespace karvex::campaign {
class RegionData;
}
namespace karvex::profile {
class Profile;
}
namespace karvex::weapons {
class RecommendedUpgradesAnalytics;
}

namespace karvex::analytics {

class AttributionEvents;
class EconomyAnalytics;
class FTUEAnalytics;
class IPackStoreAnalytics;
class ModAnalytics;
class NewPackStoreAnalytics;
class PackStoreAnalytics;
class PvpAnalytics;
class TemporaryBoostAnalytics;
class TournamentAnalytics;

/// The facade through which game code reports what the player does, one static operation per event. Behind it
/// stands one component of the same name, kept for the whole run, restarts included, which holds the user attributes,
/// the last selected level, the player's last known energy and the economy and first-time senders.
/// A report may come before the App exists (the component is made on first use) or while a restart has taken it away,
/// so whatever reads the player or a feature asks `App::IsValid()` first and leaves that part of the report empty.
class Analytics : public core::AutoCreateManager<Analytics> {
public:
    struct Constants {
        /// The parameter that carries the top levels' descriptor.
        static constexpr std::string_view TOP_LEVEL_DESC_KEY = "TopLevelDesc";
    };

    /// Prefix of the per-level start counter, followed by the level's unique id.
    static constexpr std::string_view TagAttempts = "AnalyticsAttempts_Level_";
    /// Prefixes of the flags that a repetition report was made, each followed by the level's number.
    static constexpr std::string_view TagAlreadyStartRepetition = "AnalyticsAlreadyStartRepetitionTimes_";
    static constexpr std::string_view TagAlreadyStartMultikill = "AnalyticsAlreadyStartMultiKillTimes_";
    static constexpr std::string_view TagAlreadyStartTimeLimited = "AnalyticsAlreadyStartTimeLimitedTimes_";
    static constexpr std::string_view TagAlreadyWonRepetition = "AnalyticsAlreadyWonRepetitionTimes_";
    static constexpr std::string_view TagAlreadyWonMultikill = "AnalyticsAlreadyWonMultiKillTimes_";
    /// The letter of a repetition level by its number.
    static constexpr std::string_view RepetitionIndexPrefixes[] = {"R", "M"};
    /// The offer source once an offer is cleared.
    static constexpr std::string_view NotSpecifiedOfferSource = "NotSpecified";

    // The nested groups and enumerations are reached through the facade, as game code names them; each is declared in a
    // header of its own, so that a feature that reports through one group does not take in the whole facade.
    using EventType = analytics::EventType;
    using FeatureNames = analytics::FeatureNames;
    using FeatureActions = analytics::FeatureActions;
    using TransactionSource = analytics::TransactionSource;
    using TransactionCostType = analytics::TransactionCostType;
    using Currencies = analytics::Currencies;
    using WeaponOfferSource = analytics::WeaponOfferSource;
    using FacebookLoginFailReason = analytics::FacebookLoginFailReason;
    using SubscriptionType = analytics::SubscriptionType;
    using SubscriptionSource = analytics::SubscriptionSource;
    using SubscriptionPopupName = analytics::SubscriptionPopupName;
    using ModAnalytics = analytics::ModAnalytics;
    using PvpAnalytics = analytics::PvpAnalytics;
    using TemporaryBoostAnalytics = analytics::TemporaryBoostAnalytics;
    using TournamentAnalytics = analytics::TournamentAnalytics;

    /// Follows which menu screen the player is on.
    struct Screens {
        static void LogScreenShow(std::string_view screenName);
        static void LogPopupShow(std::string_view popupName, std::string_view screenName);
        static void LogPopupDismiss(std::string_view popupName, std::string_view screenName);
        /// None before the first screen.
        static std::optional<std::string> GetCurrentScreenSource();
        /// None until a second, different screen is reported.
        static std::optional<std::string> GetPreviousSourceScreen();

    private:
        static Global<std::optional<std::string>> _currentScreen;
        static Global<std::optional<std::string>> _previousScreen;
    };

    /// The cards that advertise another game for a reward.
    struct CrossReward {
        static void ShowedAvailableCrossRewardCard(std::string_view advertisedGameId);
        static void ClosedWithoutClicking(std::string_view advertisedGameId);
        static void ClickedCrossRewardCard(std::string_view advertisedGameId);
        static void RewardReceived(std::string_view advertisedGameId);
    };

    // Set-up.

    /// Gives the feature senders their wrapper. The application calls it before any of them logs.
    static void Configure();
    /// Makes the component when there is none. Every new application calls it once it has its profile and store.
    static void CreateSingleton();
    static IAnalytics& ToolsAnalytics();
    /// Replaces the wrapper, for the feature senders too. Call it before anything else here.
    static void SetToolsAnalytics(std::shared_ptr<IAnalytics> toolsAnalytics);

    /// A user attribute is a header of every event, in this run and in later ones.
    static void UpdateUserAttribute(std::string_view key, const Value& value);
    /// The attribute "UserId" from the application's current user id.
    static void UpdateUserId();
    /// Writes the user attributes to the preferences.
    static void SaveUserAttributes();

    // Senders. The component's economy and first-time senders are made with it. Once the application has begun to
    // quit no component is made: `Economy` and `FTUE` then answer senders of their own, made with the same wrapper,
    // so that what a feature reports while it is torn down still has somewhere to go, and no error.

    static EconomyAnalytics& Economy();
    static FTUEAnalytics& FTUE();

    // The others are each made on first request. A feature defines its getter in its own sender's source file.

    static app::AppAnalytics& AppAnalytics();
    static compliance::ChinaAnalytics& ChinaAnalytics();
    static metagame::MetagameAnalytics& MetagameAnalytics();
    static IPackStoreAnalytics& PackStoreAnalytics();
    static weapons::RecommendedUpgradesAnalytics& RecommendedUpgradesAnalytics();
    static platform::SocialAnalytics& SocialAnalytics();

    // One-time events.

    /// Sends "OneTime_" + name once per install for each set of unique parameters.
    static void LogOneTimeEvent(std::string_view eventName, const Parameters& uniqueParams = {},
                                const Parameters& otherParams = {});
    static std::string EventIdForOneTimeEvent(std::string_view eventName, const Parameters& uniqueParams);
    /// Rounds down to initialValue * ratio^k; a smaller value stays as it is.
    static int GetBucket(int value, int initialValue, int ratio);

    // Levels and sessions.

    static void PlayLevel(const campaign::LevelData& level);
    static void StartLevel(const campaign::LevelData& level);
    static void StartLevelAfterBriefing(const campaign::LevelData& level);
    static void WinLevel(const campaign::LevelData& level);
    static void CompletedLevel(const campaign::LevelData& level);
    static void LoseLevel(const campaign::LevelData& level, std::string_view failMessage);
    static void LogPPStatus(const campaign::LevelData& level);
    static void OutOfEnergy();
    static void LogEndSessionEvents();

    /// "3_N_012".
    static std::string GetLevelCode(const campaign::LevelData& level);
    static std::string GetLevelDesc(const campaign::LevelData* level);
    static std::string GetModeDesc(const campaign::LevelData* level);
    static std::string TopLevelsDesc();
    static std::string GetLastSelectedLevelName();
    static std::string GetWeaponText(const weapons::WeaponData& weapon);
    static std::string SelectedWeaponText();
    /// The player's owned rifle with the highest fully upgraded damage, if any.
    static Ref<weapons::WeaponData> BestRifleOwned();
    static bool HasBestRifle();
    /// Adds "LevelDesc", "TopLevelDesc" and "ModeDesc".
    static void AddLevelDesc(Parameters& parameters, const campaign::LevelData* level);
    static void AddCurrentLevelDesc(Parameters& parameters);

    // Currencies and items.

    static void CurrencyVariation(std::string_view currency, std::string_view kind, std::int64_t delta,
                                  std::int64_t balanceAfter, const store::IBuyable* storeItem = nullptr);
    static void LogNonIapItemPurchased(const store::IBuyable& item, store::Currency currency);
    static void LogItemRewarded(const store::IBuyable& item);
    /// The item event and the variations of the currencies that moved; nothing for a purchase with real money.
    static void LogNonIapItemReceived(const store::IBuyable& item, store::Currency currency,
                                      std::string_view eventName);
    /// "PPWaitingDelivery", with the levels of the last progression status. The part is not reported.
    static void LogPPDelivery(const weapons::UpgradablePart& part);
    static void LogInstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost);

    // Offers and promotions.

    /// Starts tracking the offer; null clears it. The source is sent by its name.
    static void LogOfferPrint(const weapons::WeaponData* offer, WeaponOfferSource source);
    /// An offer of a start-up banner, by the banner's type.
    template <NamedEnum BannerType>
    static void LogOfferPrint(const weapons::WeaponData* offer, BannerType type) {
        LogOfferPrint(offer, EnumName(type));
    }
    static void LogOfferPrint(const weapons::WeaponData* offer, std::string_view source);
    static void LogOfferMoreInfoClick();
    static void DeclineOfferAttempt();
    /// "more info" tells whether the player saw the offer in the arsenal; the events report the tracked flag instead.
    static void DeclineOffer(bool moreInfo);
    static void AcceptOffer(bool moreInfo);
    static void ClearOffer();
    static const weapons::WeaponData* CurrentOffer();
    /// Tracks the offer without showing it: no event, and the rest of the offer's state stays as it is. Nothing of ours
    /// sets it this way; `LogOfferPrint` is how the game starts tracking an offer.
    static void SetCurrentOffer(const weapons::WeaponData* offer);
    /// None until an offer is shown; "NotSpecified" once one is cleared.
    static std::optional<std::string> OfferSource();
    /// Nothing of ours sets the source apart from the offer; `LogOfferPrint` sets both.
    static void SetOfferSource(std::string_view source);
    static void AddOfferDetailsToParams(Parameters& parameters, const weapons::WeaponData* offer);
    /// Each outcome is logged once per offer shown.
    static void PressedBuy(std::string_view placement, std::string_view currency, std::string_view outcome);

    /// The weapon-sale promotion that the arsenal is showing, if any.
    static const offers::Promotion* CurrentPromotion();
    /// Keeps a copy of the promotion; null clears it.
    static void SetCurrentPromotion(const offers::Promotion* promotion);
    static void SetPurchaseSource(std::string_view screen);
    /// None until a screen has been reported.
    static std::optional<std::string> GetPurchaseSource();
    /// The offer's source while one is tracked, otherwise the purchase source.
    static std::optional<std::string> GetSource();
    static void AddSourceToParams(Parameters& parameters);

    static void IncrementBannerSeq();
    static void PromoBannerShowed(std::string_view product, const Parameters& additional = {});
    static void PromoBannerAccepted(std::string_view product, const Parameters& additional = {});
    static void PromoBannerCancel(std::string_view product, const Parameters& additional = {});
    static void PromotionClicked(std::string_view promotionId, std::string_view location);
    static void PacksStoreOpened(std::string_view fromLocation);
    static void PressedUpgradesFromRecommmended();
    static void PressedArsenalFromRecommended();

    // Subscriptions. The setters give the context that the next events report.

    static void SetLastSubscriptionType(SubscriptionType type);
    static void SetLastSubscriptionSource(SubscriptionSource source);
    static void SetLastSubscriptionPopupName(SubscriptionPopupName name);
    static void SetLastSubscriptionSKU(std::string_view sku);
    static void LogSubscriptionPrint();
    static void LogSubscriptionClick();
    static void LogSubscriptionAccepted();
    static void LogSubscriptionDeclined();
    static void LogSubscriptionCollectedDailyReward();
    static void LogSubscriptionNextStep();
    /// Counts the prints and refusals of the kind last offered, and sends the event with the offer's context.
    static void LogSubscriptionEvent(EventType type);

    // The rating prompt and the silencer reminder.

    static void LikeGameYesSelected();
    static void LikeGameNoSelected();
    /// Whether the pre-popup is shown is not reported.
    static void ShowReviewPopup(bool showPrePopup, bool useNativePrePopup);
    static void ReviewAppSelected(std::string_view option);
    static void CancelReviewSelected(std::string_view option, std::string_view feedback);
    static void SilencerReminderShow();
    static void SilencerReminderAccepted();
    static void SilencerReminderRejected();

    // Social login.

    static void FacebookLoginStart();
    static void FacebookLoginSucceeded(std::string_view facebookId);
    static void FacebookLoginFailed(FacebookLoginFailReason reason);
    static void FacebookLogOut();
    static void FacebookLoginStatus(bool loggedIn);

    // The save.

    static void CreatedNewGame();
    static void SaveGameReset(std::string_view reason);
    static void RestoredLostProgress();
    static void SaveRestoredFromCloud();
    static void CloudSavePressedFacebookLogin();
    static void CloudSavePressedFacebookRestore();
    static void CloudSavePressedGooglePlayRestore();
    static void CloudSaveFacebookRestoreResponse(bool success);
    static void CloudSaveDownloadProfile();
    static void CloudSaveDownloadProfileResponse(bool success);

    // The application.

    static void LogStartupTime(float seconds);
    static void LogLevelLoadedTime(float seconds);
    static void LogMenuLoadedTime(float seconds);
    static void DoPauseEvents();
    static void DoResumeEvents();
    static void StartedTutorial3();
    static void StartedTutorial4();
    static void LogError(std::string_view error, std::string_view extraData = {});
    static void AppDateTimeNtpValidation(bool successful);
    static void AppDateTimeHttpValidation(bool successful);
    static void LogMusicAudioOptions(bool isInGameMusicMute, bool isInGameAudioMute, bool isDeviceMute,
                                     bool isHeadphonePlugged, float volume);
    static void LogDeviceSettings(const Parameters& parameters);
    static void LogAdsError(std::string_view error);
    static void LogForceDisplayLiveOpsPopup(std::string_view type);

    /// The attribution events that the item reports tell weapon upgrade levels to; made when the component starts.
    static Global<std::unique_ptr<AttributionEvents>> weaponUpgradeLogger;

    Analytics();
    ~Analytics() override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void FollowProfile();
    void FollowStoreAndConnection();
    void FollowNewApp();
    void LoadUserAttributes();
    void UpdateUserAttributeImpl(std::string_view key, const Value& value);
    void WriteUserAttributes() const;
    void UpdateUserIdImpl();

    void OnXPLevelChanged(int oldLevel, int newLevel, const ::karvex::economy::RewardInfo& rewards);
    void OnEnergyChanged(int oldEnergy, int newEnergy);
    void HandleRegionSelectedLevelChanged(campaign::RegionData& region, std::optional<campaign::LevelType> type,
                                          Ref<campaign::LevelData> oldLevel, Ref<campaign::LevelData> newLevel);
    void OnAppLateStart();
    Routine InitializeUserProperties();

    /// The wrapper every report goes to; the application sets it while it is made.
    static Global<std::shared_ptr<IAnalytics>> _toolsAnalytics;

    // The weapon offer on screen, and what the player has done with it.
    static Global<Ref<const weapons::WeaponData>> _currentOffer;
    static Global<std::optional<std::string>> _offerSource;
    /// The buy-press events already sent for the current offer.
    static Global<std::set<std::string>> _offerSentPressedBuyEvents;
    static Global<std::int64_t> _moneyNeededForOffer;
    static Global<int> _offerDeclineAttemps;
    static Global<bool> _hasUserClickedInMoreInfo;
    static Global<std::optional<offers::Promotion>> _currentPromotion;
    static Global<std::optional<std::string>> _currPurchaseSource;

    // Which subscription was last offered, from where and in which layout.
    static Global<SubscriptionType> _lastSubscriptionType;
    static Global<SubscriptionSource> _lastSubscriptionSource;
    static Global<SubscriptionPopupName> _lastSubscriptionPopupName;
    static Global<std::string> _lastSubscriptionSKU;
    // The preference keys of the subscription offers' counters.
    static constexpr std::string_view _subscriptionViewsSaveString = "SubscriptionPopupsViewed";
    static constexpr std::string_view _subscriptionMultiplayerViewsSaveString = "MultiplayerSubscriptionPopupsViewed";
    static constexpr std::string_view _subscriptionDeclinesSaveString = "SubscriptionPopupsDeclined";
    static constexpr std::string_view _subscriptionMultiplayerDeclinesSaveString =
        "MultiplayerSubscriptionPopupsDeclined";
    static constexpr std::string_view _subscriptionTotalRewardsCollected =
        "MultiplayerSubscriptionTotalRewardsCollected";
    // The sub-facades, each made on its first request and kept for the run. Each is defined beside its getter, in the
    // source file of its feature, which alone knows the type.
    static Global<metagame::MetagameAnalytics> _metagameAnalytics;
    static Global<analytics::PackStoreAnalytics> _packStoreAnalytics;
    static Global<analytics::NewPackStoreAnalytics> _newPackStoreAnalytics;
    static Global<platform::SocialAnalytics> _socialAnalytics;
    static Global<app::AppAnalytics> _appAnalytics;
    static Global<compliance::ChinaAnalytics> _chinaAnalytics;
    static Global<weapons::RecommendedUpgradesAnalytics> _recommendedUpgradesAnalytics;

    OrderedMap<std::string, Value> _userAttributes;
    std::unique_ptr<EconomyAnalytics> _economy;
    std::unique_ptr<FTUEAnalytics> _ftue;
    int _playerEnergy = 0;
    Ref<campaign::LevelData> _lastLevel;
    /// The profile whose events the component follows: a restart keeps the component but brings a new one.
    Ref<profile::Profile> _followedUser;
};

}  // namespace karvex::analytics
