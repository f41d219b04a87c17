#pragma once

#include <string>
#include <string_view>

#include "framework/analytics/parameters.h"
#include "game/ads/ads_wrapper.h"

namespace karvex::sdk {
class Ads;
struct AdEvent;
}  // namespace karvex::sdk

namespace karvex::analytics {

struct EconomyVariation;

/// One event for each step of an ad's life, each with the ad SDK's version.
class AdsAnalytics {
public:
    /// Written before "-" and the version in "sdkVersion".
    static constexpr std::string_view SdkName = "KarvexLocalAds";
    static constexpr std::string_view SdkVersion = "1.0.0";

    static void AdViewOpportunity(std::string_view adType, std::string_view placement);
    static void AdViewAttempt(std::string_view adType, std::string_view placement);
    static void AdViewStart(std::string_view adType, std::string_view adNetwork, std::string_view adUnit,
                            std::string_view placement, std::string_view country);
    static void AdImpression(std::string_view adType);
    static void AdViewClick(std::string_view adType, std::string_view placement, std::string_view rewardName,
                            int rewardAmount);
    static void AdViewReward(std::string_view adType, std::string_view placement, std::string_view rewardName,
                             int rewardAmount);
    static void AdViewClose(std::string_view adType);
    static void AdDisplayFailed(std::string_view adType, std::string_view error);
    static void AdNotInitialized(std::string_view error);
    static void ComplementAdEventParameters(Parameters& parameters);

    /// One economy transaction of its own, with the action "CollectedVideoReward".
    static void VideoReward(std::string_view featureName, std::string_view transactionSource,
                            const EconomyVariation& reward);
    static void VideoReward(ads::VideoLocation location, const EconomyVariation& reward);
};

/// Turns what the ad network reports into the ads events.
class AdsMediationAnalytics {
public:
    /// Follows that network's events; calling it again leaves one subscription. The ads wrapper hands in the network it
    /// uses, since it chooses between the device's and the game's own stand-in network at run time.
    static void SetupMediationEvents(sdk::Ads& network);
    static void ResetMediationEvents();

    /// Hands the network's report to the handler of its kind and format.
    static void OnEvent(const sdk::AdEvent& event);

    static void ImpressionSuccess(const sdk::AdEvent& impression);
    static void RewardedVideoAdOpened();
    static void RewardedVideoAdClosed();
    static void RewardedVideoAdShowFailed(std::string_view error);
    static void RewardedVideoAdRewarded(std::string_view placement, std::string_view rewardName, int rewardAmount);
    static void RewardedVideoAdClicked(std::string_view placement, std::string_view rewardName, int rewardAmount);
    static void InterstitialAdOpened();
    static void InterstitialAdClosed();
    static void InterstitalAdLoadFailed(std::string_view error);
    static void InterstitialAdShowFailed(std::string_view error);
    static void InterstitialAdShowSucceeded();
    static void InterstitialAdClicked();
};

}  // namespace karvex::analytics
