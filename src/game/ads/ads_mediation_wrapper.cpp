/*
 * Shows rewarded videos over the network that Network() picks and passes each outcome to the
 * caller. InitializeProviders has to run first: until it sets _initialized,
 * HasAvailableIncentivized answers false and ShowIncentivizedVideo returns at once. A running
 * video holds _showing until its result comes. Deliver then calls back at once or, while paused,
 * queues the result for Pause(false) to hand out. The paying-user flag is saved with the game and
 * picks the segment told to the network.
 */
#include "game/ads/ads_mediation_wrapper.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/device/settings.h"
#include "engine/scene/global.h"
#include "engine/sdk/commerce.h"
#include "framework/core/save/save_value.h"
#include "game/ads/ads_initialization_policy.h"
#include "game/ads/local_ad_network.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/device_analytics_info.h"
#include "game/analytics/performance_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/menus/menu_music.h"
#include "game/store/history/purchase_history_repository.h"
#include "game/store/store.h"

namespace karvex::ads {
namespace {

KARVEX_ENUM(SaveTag, PayingUser);

Global<AdsMediationWrapper*> instance{[] { return static_cast<AdsMediationWrapper*>(nullptr); }};

/// The device's memory at a step of a rewarded video's life.
void LogVideoMemory(std::string_view step, std::string_view placement) {
    analytics::PerformanceAnalytics::LogDeviceMemory(step, {{"videoLocation", placement}});
}

}  // namespace

bool AdsInitializationPolicy::ShouldInitialize() {
    return Settings::Topic("ads")["enabled"].AsBool(true);
}

AdsMediationWrapper::AdsMediationWrapper() {
    *instance = this;
}

AdsMediationWrapper::~AdsMediationWrapper() {
    // Another wrapper may have taken the slot since; clearing it then would lose that one.
    if (*instance == this) *instance = nullptr;
    Network().AvailabilityChanged.UnsubscribeAll(this);
    Network().Events.UnsubscribeAll(this);
}

AdsMediationWrapper* AdsMediationWrapper::Instance() {
    return *instance;
}

// Has to come before InitializeProviders, which reads the memory figures once; without it the
// segment carries none.
void AdsMediationWrapper::InjectDependencies(analytics::IDeviceAnalyticsInfo* deviceAnalyticsInfo) {
    _deviceAnalyticsInfo = deviceAnalyticsInfo;
}

sdk::Ads& AdsMediationWrapper::Network() const {
    return LocalAdNetwork::IsSwitchedOn() ? LocalAdNetwork::Shared() : sdk::Get<sdk::Ads>();
}

void AdsMediationWrapper::InitializeProviders(core::IRoutineHelper&) {
    if (_initialized || !AdsInitializationPolicy::ShouldInitialize()) return;
    // Decided once per start: a first purchase made later leaves the segment as it is, and a saved
    // paying flag counts only if Load ran before.
    _segment = PayingUser() ? "payer" : "nonPayer";
    sdk::AdSegment segment{.name = _segment};
    if (_deviceAnalyticsInfo) {
        segment.custom.insert_or_assign("deviceTotalMemory", std::to_string(_deviceAnalyticsInfo->GetTotalMemory()));
        segment.custom.insert_or_assign("deviceAvailableMemory",
                                        std::to_string(_deviceAnalyticsInfo->GetAvailableFreeMemory()));
    }
    Network().SetSegment(segment);
    analytics::AdsMediationAnalytics::SetupMediationEvents(Network());
    // The handler is looked up when the event comes, so one set or replaced after this point is
    // still called.
    Network().AvailabilityChanged.Subscribe(this, [this] {
        if (_onAvailable) _onAvailable();
    });
    Network().Events.Subscribe(this, [this](const sdk::AdEvent& event) {
        // The sample names the game's video location, as the other samples of the video do: the network's own
        // placement name need not be it.
        if (event.format == sdk::AdFormat::RewardedVideo && event.kind == sdk::AdEvent::Kind::Clicked) {
            LogVideoMemory("RewardedVideoClicked", _videoLocation);
        }
    });
    // Set before the handler runs, since a handler that asks HasAvailableIncentivized would
    // otherwise hear no. The direct call covers a video that was ready before the subscription.
    _initialized = true;
    Log::Info("Ads: started for the segment {}", _segment);
    if (_onAvailable) _onAvailable();
}

bool AdsMediationWrapper::PayingUser() const {
    // Once set, the flag answers without the store, so a missing store or an empty purchase
    // history does not undo it.
    if (_payingUser) return true;
    const store::Store* store = app::Holdings::Find<store::Store>();
    return store && store->PurchaseHistoryReader().GetCount() > 0;
}

bool AdsMediationWrapper::HasAvailableIncentivized() const {
    return _initialized && !_showing && Network().IsReady(sdk::AdFormat::RewardedVideo);
}

void AdsMediationWrapper::ShowIncentivizedVideo(VideoLocation location, std::function<void(bool)> completed) {
    if (!HasAvailableIncentivized()) return;
    const std::string placement(EnumName(location));
    _videoLocation = placement;
    analytics::AdsAnalytics::AdViewAttempt("rewardedVideo", placement);
    LogVideoMemory("RewardedVideoStarted", placement);
    // Set before Show: were a result to arrive inside that call, setting it afterwards would leave
    // it true and block later videos.
    _showing = true;
    // The video brings its own sound: the menus' music fades out under it and comes back after.
    if (App::IsValid()) App::MenuMusic().Stop();
    Network().Show(sdk::AdFormat::RewardedVideo, placement,
                   Guard(this, [this, placement, completed = std::move(completed)](sdk::AdResult result) {
                       // Cleared before the result is delivered, so that the callback can already
                       // ask for another video.
                       _showing = false;
                       if (App::IsValid()) App::MenuMusic().Play();
                       const bool earned = result == sdk::AdResult::Completed;
                       // Completed counts as shown and earned, Skipped as shown but not earned,
                       // and other results as neither.
                       const bool shown = earned || result == sdk::AdResult::Skipped;
                       LogVideoMemory(shown ? "RewardedVideoDisplayed" : "RewardedVideoNotDisplayed", placement);
                       Deliver([completed, earned] {
                           if (completed) completed(earned);
                       });
                   }));
}

void AdsMediationWrapper::Deliver(std::function<void()> result) {
    if (_paused) {
        _pendingRewards.push_back(std::move(result));
    } else {
        result();
    }
}

void AdsMediationWrapper::Pause(bool paused) {
    _paused = paused;
    if (paused) return;
    // Taken out of the member first, because a result may pause again and queue another while the
    // loop runs. Results go out in the order they came.
    auto pending = std::move(_pendingRewards);
    _pendingRewards.clear();
    for (auto& result : pending) Log::Catching(result, "Handing out a rewarded video's result");
}

core::SaveValue AdsMediationWrapper::Save(const core::SaveDocument&) {
    // Refreshed from the store before writing, so a purchase found once stays in the save.
    _payingUser = PayingUser();
    return core::SaveObject().Set(SaveTag::PayingUser, _payingUser);
}

void AdsMediationWrapper::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (value.IsObject()) _payingUser = value.AsObject()[SaveTag::PayingUser].AsBool();
}

}  // namespace karvex::ads
