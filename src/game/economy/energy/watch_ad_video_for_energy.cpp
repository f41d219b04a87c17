#include "game/economy/energy/watch_ad_video_for_energy.h"

#include <utility>

#include "engine/device/preferences.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/app/app.h"
#include "game/profile/profile.h"

namespace karvex::economy {
namespace {

constexpr std::string_view HasWaitedKey = "PlayerHasWaitedOnceToWatchVideoAdForEnergy";
constexpr std::string_view RanOutKey = "LastPlayingTimeUserRanOutOfEnergy";
constexpr double SecondsToEnableVideoAd = 50;

}  // namespace

void WatchAdVideoForEnergyAbTestConfig::Describe(Fields& fields) {
    fields("AllUsers", AllUsers);
    fields("NonPayingUsersOneBreak", NonPayingUsersOneBreak);
    fields("AllUsersAfterOneBreak", AllUsersAfterOneBreak);
    fields("Disabled", Disabled);
}

bool WatchAdVideoForEnergy::ShouldUserHaveVideoAdForEnergyOption() {
    const WatchAdVideoForEnergyAbTestConfig& config = WatchAdVideoForEnergyAbTestConfig::Get();
    if (config.AllUsers) return true;
    if (config.Disabled) return false;
    const bool isEligible = config.AllUsersAfterOneBreak || (config.NonPayingUsersOneBreak && !App::Ads().PayingUser());
    return isEligible && HasUserWaitedVideoBreakOnce();
}

bool WatchAdVideoForEnergy::HasUserWaitedVideoBreakOnce() {
    if (Preferences::GetString(HasWaitedKey) == "true") return true;
    const std::optional<TimeSpan> ranOutAt = TimeSpan::TryParse(Preferences::GetString(RanOutKey));
    if (!ranOutAt || (App::User().TotalPlayingTime() - *ranOutAt).TotalSeconds() < SecondsToEnableVideoAd) return false;
    Preferences::SetString(HasWaitedKey, "true");
    Preferences::Save();
    return true;
}

void WatchAdVideoForEnergy::OnEnergyReachedZero() {
    Preferences::SetString(RanOutKey, App::User().TotalPlayingTime().ToString());
    Preferences::Save();
}

bool WatchAdVideoForEnergy::IsVideoAvailable() {
    return App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch();
}

void WatchAdVideoForEnergy::ShowVideo(std::function<void(bool)> callback) {
    analytics::AdsAnalytics::AdViewOpportunity(ads::VideoLocation::FreeEnergyPopup);
    App::Ads().ShowIncentivizedVideo(ads::VideoLocation::FreeEnergyPopup, std::move(callback));
}

void WatchAdVideoForEnergy::GrantEnergy() {
    App::User().SetEnergy(App::User().Energy() + 1);
    App::RewardedVideoLimiter().WatchedDefaultEnergy();
}

}  // namespace karvex::economy
