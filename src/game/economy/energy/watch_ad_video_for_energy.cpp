/*
 * Decides who is offered a rewarded video for energy, and carries out the showing and the paying.
 * OnEnergyReachedZero stores the playing time of the last run-out, HasUserWaitedVideoBreakOnce
 * measures the time played since, and ShouldUserHaveVideoAdForEnergyOption needs that answer for
 * the two break variants. Both marks are kept as text in Preferences. Showing and granting are
 * separate steps that the caller must chain, as ShowVideo pays nothing itself.
 */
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

}  // namespace

void WatchAdVideoForEnergyAbTestConfig::Describe(Fields& fields) {
    fields("AllUsers", AllUsers);
    fields("NonPayingUsersOneBreak", NonPayingUsersOneBreak);
    fields("AllUsersAfterOneBreak", AllUsersAfterOneBreak);
    fields("Disabled", Disabled);
}

bool WatchAdVideoForEnergy::ShouldUserHaveVideoAdForEnergyOption() {
    const WatchAdVideoForEnergyAbTestConfig& config = WatchAdVideoForEnergyAbTestConfig::Get();
    // AllUsers is true by default and read first, so setting Disabled alone changes nothing.
    if (config.AllUsers) return true;
    if (config.Disabled) return false;
    const bool isEligible = config.AllUsersAfterOneBreak || (config.NonPayingUsersOneBreak && !App::Ads().PayingUser());
    return isEligible && HasUserWaitedVideoBreakOnce();
}

bool WatchAdVideoForEnergy::HasUserWaitedVideoBreakOnce() {
    // The stored flag wins, so a later run-out, which moves the mark forward, cannot take the
    // offer back.
    if (UserWaitedVideoBreakOnceCache()) return true;
    // Before the first run-out the mark is the largest time span, so the difference is negative
    // and the answer is no. A stored text that does not parse ends the same way.
    if (App::User().TotalPlayingTime() - LastEnergyEmptyTotalPlayedTime() < timeToEnableVideoAd) return false;
    SetUserWaitedVideoBreakOnceCache(true);
    return true;
}

void WatchAdVideoForEnergy::OnEnergyReachedZero() {
    SetLastEnergyEmptyTotalPlayedTime(App::User().TotalPlayingTime());
}

TimeSpan WatchAdVideoForEnergy::LastEnergyEmptyTotalPlayedTime() {
    return TimeSpan::TryParse(Preferences::GetString(RanOutKey)).value_or(TimeSpan::MaxValue());
}

void WatchAdVideoForEnergy::SetLastEnergyEmptyTotalPlayedTime(TimeSpan totalPlayedTime) {
    Preferences::SetString(RanOutKey, totalPlayedTime.ToString());
    Preferences::Save();
}

bool WatchAdVideoForEnergy::UserWaitedVideoBreakOnceCache() {
    return Preferences::GetString(HasWaitedKey) == "true";
}

void WatchAdVideoForEnergy::SetUserWaitedVideoBreakOnceCache(bool hasWaited) {
    Preferences::SetString(HasWaitedKey, hasWaited ? "true" : "false");
    Preferences::Save();
}

bool WatchAdVideoForEnergy::IsVideoAvailable() {
    return App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch();
}

void WatchAdVideoForEnergy::ShowVideo(std::function<void(bool)> callback) {
    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", EnumName(ads::VideoLocation::FreeEnergyPopup));
    App::Ads().ShowIncentivizedVideo(ads::VideoLocation::FreeEnergyPopup, std::move(callback));
}

// Checks nothing, so call it only after the callback has reported the video as watched.
void WatchAdVideoForEnergy::GrantEnergy() {
    App::User().SetEnergy(App::User().Energy() + 1);
    App::RewardedVideoLimiter().WatchedDefaultEnergy();
}

}  // namespace karvex::economy
