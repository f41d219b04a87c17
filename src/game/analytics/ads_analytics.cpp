/*
 * Turns what happens to ads into analytics events. The mediation half subscribes to one network at
 * a time and sorts its events by kind and format into the calls of the first half. Those add the
 * SDK version and log under an "ads:" name, while a collected reward is booked as an economy
 * transaction instead. An earned video from the local network, when that is the one followed, logs
 * view-start, impression, view-reward and view-close, in that order.
 */
#include "game/analytics/ads_analytics.h"

#include <fmt/core.h>

#include "engine/scene/global.h"
#include "engine/sdk/commerce.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/economy_variation.h"

namespace karvex::analytics {
namespace {

// The parameters are taken by value, so the version can be added without touching the caller's
// set.
void Send(std::string_view eventName, Parameters parameters) {
    AdsAnalytics::ComplementAdEventParameters(parameters);
    Analytics::ToolsAnalytics().LogEvent(eventName, parameters);
}

/// Owns the subscriptions to the network's events, so that they can be dropped together.
struct Subscriptions : Tracked {
    // Not owned. The network must still exist when the events are reset or set up again, since
    // both reach it through this pointer.
    sdk::Ads* followed = nullptr;
};
Global<Subscriptions> subscriptions;

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void AdsAnalytics::ComplementAdEventParameters(Parameters& parameters) {
    parameters["sdkVersion"] = fmt::format("{}-{}", SdkName, SdkVersion);
}

// The location is logged as the placement; the video bonus passes the name of its VideoLocation
// here.
void AdsAnalytics::AdViewOpportunity(std::string_view adType, std::string_view placement) {
    Send("ads:view-opportunity", {{"type", adType}, {"placement", placement}});
}

void AdsAnalytics::AdViewAttempt(std::string_view adType, std::string_view placement) {
    Send("ads:view-attempt", {{"type", adType}, {"placement", placement}});
}

// Fed by the network's impression data, whereas "ads:impression" below is fed by the ad opening,
// so the two names do not line up with the network's own.
void AdsAnalytics::AdViewStart(std::string_view adType, std::string_view adNetwork, std::string_view adUnit,
                               std::string_view placement, std::string_view country) {
    Send("ads:view-start", {{"type", adType},
                            {"provider", adNetwork},
                            {"provider_placement_id", adUnit},
                            {"placement", placement},
                            {"country", country}});
}

void AdsAnalytics::AdImpression(std::string_view adType) {
    Send("ads:impression", {{"type", adType}});
}

void AdsAnalytics::AdViewClick(std::string_view adType, std::string_view placement, std::string_view rewardName,
                               int rewardAmount) {
    Send("ads:view-click", {{"type", adType},
                            {"placement", placement},
                            {"rewardName", rewardName},
                            {"rewardAmount", std::to_string(rewardAmount)}});
}

void AdsAnalytics::AdViewReward(std::string_view adType, std::string_view placement, std::string_view rewardName,
                                int rewardAmount) {
    Send("ads:view-reward", {{"type", adType},
                             {"placement", placement},
                             {"rewardName", rewardName},
                             {"rewardAmount", std::to_string(rewardAmount)}});
}

void AdsAnalytics::AdViewClose(std::string_view adType) {
    Send("ads:view-close", {{"type", adType}});
}

void AdsAnalytics::AdDisplayFailed(std::string_view adType, std::string_view error) {
    Send("ads:display-failed", {{"type", adType}, {"error", error}});
}

void AdsAnalytics::AdNotInitialized(std::string_view error) {
    Send("ads:initialization-failed", {{"error", error}});
}

// Books the reward as one transaction: what is set between start and end describes the variation
// added there. An empty feature name or source is left unset rather than written as an empty
// value.
void AdsAnalytics::VideoReward(std::string_view featureName, std::string_view transactionSource,
                               const EconomyVariation& reward) {
    EconomyAnalytics& economy = Analytics::Economy();
    economy.StartTransaction();
    if (!featureName.empty()) economy.SetFeatureName(featureName, true);
    economy.SetFeatureAction("CollectedVideoReward", true);
    if (!transactionSource.empty()) economy.SetTransactionSource(transactionSource, true);
    economy.AddVariation(reward);
    economy.EndTransaction();
}

void AdsAnalytics::VideoReward(ads::VideoLocation location, const EconomyVariation& reward) {
    // For the bonus popup the feature name becomes "VideoBonus.VideoGemsBonusPopup".
    VideoReward(fmt::format("VideoBonus.{}", EnumName(location)), "VideoBonus", reward);
}

void AdsMediationAnalytics::SetupMediationEvents(sdk::Ads& network) {
    // Drops the earlier subscription first, so setting up the same network twice does not log its
    // events twice, and moving to another stops the old one from being heard.
    ResetMediationEvents();
    subscriptions->followed = &network;
    network.Events.Subscribe(&*subscriptions, &AdsMediationAnalytics::OnEvent);
}

void AdsMediationAnalytics::ResetMediationEvents() {
    // Does nothing when no network is followed, so it may be called before any set-up or
    // repeatedly.
    if (subscriptions->followed) subscriptions->followed->Events.UnsubscribeAll(&*subscriptions);
    subscriptions->followed = nullptr;
}

void AdsMediationAnalytics::OnEvent(const sdk::AdEvent& event) {
    using Kind = sdk::AdEvent::Kind;
    // Taken before the split by format, because the event type of an impression comes from its ad
    // unit and not from its format.
    if (event.kind == Kind::ImpressionData) return ImpressionSuccess(event);
    if (event.format == sdk::AdFormat::RewardedVideo) {
        switch (event.kind) {
            case Kind::Opened: return RewardedVideoAdOpened();
            case Kind::Closed: return RewardedVideoAdClosed();
            case Kind::ShowFailed: return RewardedVideoAdShowFailed(event.error);
            case Kind::Rewarded: return RewardedVideoAdRewarded(event.placement, event.rewardName, event.rewardAmount);
            case Kind::Clicked: return RewardedVideoAdClicked(event.placement, event.rewardName, event.rewardAmount);
            // Other kinds, a failed load among them, are not logged for rewarded videos, whereas
            // interstitials do log theirs.
            default: return;
        }
    }
    // Reached by every format other than RewardedVideo, so a new format would be logged as an
    // interstitial unless it gets a branch of its own.
    switch (event.kind) {
        case Kind::Opened: return InterstitialAdOpened();
        case Kind::Closed: return InterstitialAdClosed();
        case Kind::LoadFailed: return InterstitalAdLoadFailed(event.error);
        case Kind::ShowFailed: return InterstitialAdShowFailed(event.error);
        case Kind::ShowSucceeded: return InterstitialAdShowSucceeded();
        case Kind::Clicked: return InterstitialAdClicked();
        default: return;
    }
}

void AdsMediationAnalytics::ImpressionSuccess(const sdk::AdEvent& impression) {
    // The unit "rewarded_video" becomes "rewardedVideo", the type the other rewarded events carry,
    // so they can be matched. The instance name, not the unit, goes out as the provider's
    // placement id.
    AdsAnalytics::AdViewStart(ReplaceAll(impression.adUnit, "_v", "V"), impression.network, impression.instanceName,
                              impression.placement, impression.country);
}

void AdsMediationAnalytics::RewardedVideoAdOpened() {
    AdsAnalytics::AdImpression("rewardedVideo");
}

void AdsMediationAnalytics::RewardedVideoAdClosed() {
    AdsAnalytics::AdViewClose("rewardedVideo");
}

void AdsMediationAnalytics::RewardedVideoAdShowFailed(std::string_view error) {
    AdsAnalytics::AdDisplayFailed("rewardedVideo", error);
}

void AdsMediationAnalytics::RewardedVideoAdRewarded(std::string_view placement, std::string_view rewardName,
                                                    int rewardAmount) {
    AdsAnalytics::AdViewReward("rewardedVideo", placement, rewardName, rewardAmount);
}

void AdsMediationAnalytics::RewardedVideoAdClicked(std::string_view placement, std::string_view rewardName,
                                                   int rewardAmount) {
    AdsAnalytics::AdViewClick("rewardedVideo", placement, rewardName, rewardAmount);
}

void AdsMediationAnalytics::InterstitialAdOpened() {
    AdsAnalytics::AdImpression("interstitial");
}

void AdsMediationAnalytics::InterstitialAdClosed() {
    AdsAnalytics::AdViewClose("interstitial");
}

// A failed load and a failed show share the "ads:display-failed" event, where only the error text
// can tell them apart.
void AdsMediationAnalytics::InterstitalAdLoadFailed(std::string_view error) {
    AdsAnalytics::AdDisplayFailed("interstitial", error);
}

void AdsMediationAnalytics::InterstitialAdShowFailed(std::string_view error) {
    AdsAnalytics::AdDisplayFailed("interstitial", error);
}

void AdsMediationAnalytics::InterstitialAdShowSucceeded() {
    AdsAnalytics::AdViewReward("interstitial", "", "", 0);
}

void AdsMediationAnalytics::InterstitialAdClicked() {
    // Interstitials carry no reward here, so the placement and reward name go out empty and the
    // amount as "0".
    AdsAnalytics::AdViewClick("interstitial", "", "", 0);
}

}  // namespace karvex::analytics
