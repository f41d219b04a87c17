#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/core/save/saveable.h"
#include "game/ads/ads_wrapper.h"

namespace karvex::analytics {
class IDeviceAnalyticsInfo;
}
namespace karvex::core {
class IRoutineHelper;
}
namespace karvex::sdk {
class Ads;
}

namespace karvex::ads {

/// The game's ads, over the platform's network: the local one when the "ads" settings switch it on, else the one
/// installed in the engine.
class AdsMediationWrapper final : public Tracked, public IAdsWrapper, public core::ISaveable {
public:
    AdsMediationWrapper();
    ~AdsMediationWrapper() override;

    /// The single instance, made by the application and kept for its life; none before.
    static AdsMediationWrapper* Instance();

    void InjectDependencies(analytics::IDeviceAnalyticsInfo* deviceAnalyticsInfo);
    /// Sets the player's segment, follows the network's events and starts it.
    void InitializeProviders(core::IRoutineHelper& runner);
    /// While paused, the rewards that come are kept, and handed out on the resume.
    void Pause(bool paused);

    bool Initialized() const override { return _initialized; }
    bool PayingUser() const override;
    bool HasAvailableIncentivized() const override;
    const std::function<void()>& OnIncentivizedVideoAvailable() const override { return _onAvailable; }
    void SetOnIncentivizedVideoAvailable(std::function<void()> handler) override { _onAvailable = std::move(handler); }
    void ShowIncentivizedVideo(VideoLocation location, std::function<void(bool)> completed) override;
    /// This build's network has no interstitials, so no one-time ad is ever shown; the device-memory reports an
    /// interstitial would send ("InterstitialStarted", "InterstitialClicked", "InterstitialDisplayed") never arise.
    bool ShowOneTimeAd() override { return false; }

    /// The player's segment, as the network was told.
    const std::string& Segment() const { return _segment; }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    sdk::Ads& Network() const;
    void Deliver(std::function<void()> result);

    analytics::IDeviceAnalyticsInfo* _deviceAnalyticsInfo = nullptr;
    std::function<void()> _onAvailable;
    std::vector<std::function<void()>> _pendingRewards;
    std::string _segment;
    /// The video location of the rewarded video shown last.
    std::string _videoLocation;
    bool _initialized = false;
    bool _showing = false;
    bool _paused = false;
    bool _payingUser = false;
};

}  // namespace karvex::ads
