#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/achievements/loginrewards/login_rewards_data.h"

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
}

namespace karvex::achievements {

class LoginRewardsMiniCardView;
class LoginRewardsService;

/// One day as its card shows it.
struct RewardDataViewInfo {
    explicit RewardDataViewInfo(const Track& track) : reward(track.reward), status(track.GetStatus()) {}

    economy::Reward reward;
    LoginRewardsStatus status = LoginRewardsStatus::ToDue;
};

/// What the popup shows of one track.
struct ViewInfo {
    std::string loginRewardsType;
    std::string localizationKey;
    /// Its collectable days.
    int notificationCount = 0;
    std::vector<RewardDataViewInfo> rewards;
    bool canCollect = false;
    bool trackLocked = false;
    DateTime endDate;
    bool hasTimer = false;
};

/// Logs a collected day.
struct LoginRewardsAnalytics {
    /// `currentDay` counts from 0.
    static void LogLoginRewards(const std::string& loginRewardType, const economy::Reward& reward, int currentDay);
};

/// Between the service and the popup and mini card: the questions about tracks and days, and the claim of a day from
/// the request to the collect-rewards popup.
class LoginRewardsController final : public Tracked {
public:
    LoginRewardsController(LoginRewardsService& loginRewardsService,
                           std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> applyAndDeliverClaimableReceipt,
                           Ref<LoginRewardsMiniCardView> loginRewardsMiniCardView);
    ~LoginRewardsController() override;

    std::vector<LoginReward>& GetLoginRewards() const;
    /// The first track of that type that has days; null without one, as for a type that the server's answer does not
    /// list or before its first answer: each caller then gives its own "none".
    LoginReward* GetLoginRewardByType(const std::string& loginRewardsType) const;
    Track* GetLoginRewardsTrackByStatus(const std::string& loginRewardsType, LoginRewardsStatus status) const;
    std::vector<Track*> GetAllLoginRewardsTrackByStatus(const std::string& loginRewardsType,
                                                        LoginRewardsStatus status) const;
    bool CanCollect(const std::string& loginRewardsType) const;
    int GetAllNotificationsForLoginRewards() const;
    bool ShouldShow() const { return GetAllNotificationsForLoginRewards() > 0; }
    /// There is a track, and no level is being played.
    bool CanShowPopup() const;
    /// From 0; -1 when it is not one of the track's days.
    int GetRewardDayNumber(const std::string& loginRewardsType, const Track* day) const;
    std::optional<ViewInfo> ParseLoginRewardsData(const std::string& loginRewardsType) const;
    /// None for a track that has ended, when asked to check.
    std::optional<ViewInfo> ParseLoginRewardsData(const LoginReward* loginReward, bool checkExpiredTracks) const;

    /// Claims the track's first collectable day.
    void ClaimLoginReward(const std::string& loginRewardsType, std::function<void(bool success)> callback);
    void ShowSpecialOfferPopup() { OnShowSpecialOffer(); }
    void ClosePopup() { OnClosePopup(); }
    /// The collect-rewards popup has shown its last reward, whichever feature queued it.
    void PlayingRewardsIsDone() { OnDonePlayingRewards(); }
    void UpdateMiniCardNotification();
    virtual void Dispose();

private:
    void OnClickMiniCardView() { OnShowPopup(); }
    void OnResultFetched();
    void RewardsFetchFailed();
    int CountCheckedIn(const std::string& loginRewardsType) const;

    LoginRewardsService& _loginRewardsService;
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
    // The menus' mini card, which the window factory always gives. Each later use checks it all the same: the card
    // goes with the menus' scene, and whether a check-in or claim answer can still reach this controller after that
    // has not been traced.
    Ref<LoginRewardsMiniCardView> _loginRewardsMiniCardView;

public:
    /// A check-in failed or the connection dropped.
    Signal<> OnMetagameDisconnected;
    /// After each good check-in and each good claim.
    Signal<> OnTriggerPopup;
    /// The mini card was clicked.
    Signal<> OnShowPopup;
    Signal<> OnShowSpecialOffer;
    Signal<> OnClosePopup;
    /// The collect-rewards popup has shown its last reward.
    Signal<> OnDonePlayingRewards;

private:
    bool _disposed = false;
};

}  // namespace karvex::achievements
