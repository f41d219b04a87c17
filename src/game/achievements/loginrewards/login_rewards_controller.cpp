#include "game/achievements/loginrewards/login_rewards_controller.h"

#include <algorithm>

#include "base/guard.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/text_utils.h"
#include "game/achievements/loginrewards/login_rewards_mini_card.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/gear/gear_data.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::achievements {

using app::App;

void LoginRewardsAnalytics::LogLoginRewards(const std::string& loginRewardType, const economy::Reward& reward,
                                            int currentDay) {
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.StartTransaction();
    economy.SetFeatureName(analytics::FeatureNames::LoginRewards(currentDay), true);
    economy.SetFeatureAction(analytics::FeatureActions::CollectedReward, true);
    economy.SetTransactionSource(analytics::TransactionSource::LoginRewards, true);
    std::string label;
    std::int64_t amount = 1;
    if (reward.HasGoldRewards()) {
        label = "Soft Currency";
        amount = reward.gold;
    } else if (reward.HasGemsRewards()) {
        label = "Hard Currency";
        amount = reward.gems;
    } else if (reward.HasTokensRewards()) {
        label = "PvP Currency";
        amount = reward.tokens;
    } else if (reward.HasGenericCurrenciesRewards()) {
        // The map's first entry names the reward, even when another of its currencies is the one given.
        const auto& first = *reward.currencies.begin();
        label = first.first;
        amount = first.second;
    } else if (reward.HasGearRewards()) {
        // The server's reward may name an item that this version of the game does not know: it is logged unnamed.
        const auto gear = bundles::GetItemData::GetGearFromId(reward.gears.front());
        label = gear ? gear->Name() : "";
    } else if (reward.HasWeaponRewards()) {
        const auto weapon = bundles::GetItemData::GetWeaponFromId(reward.weapons.front());
        label = weapon ? weapon->Name() : "";
    }
    analytics::Parameters parameters{{"Reward", label}, {"Amount", amount}, {"CurrentDay", currentDay}};
    economy.AddEconomyTransactionId(parameters);
    economy.EndTransaction();
    // A track without a type is logged under the bare name: the capitaliser refuses an empty text.
    const std::string type = loginRewardType.empty() ? "" : core::KarvexUtils::CapitalizeFirst(loginRewardType);
    analytics::Analytics::ToolsAnalytics().LogEvent("LoginRewards" + type, parameters);
}

LoginRewardsController::LoginRewardsController(
    LoginRewardsService& loginRewardsService,
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> applyAndDeliverClaimableReceipt,
    Ref<LoginRewardsMiniCardView> loginRewardsMiniCardView)
    : _loginRewardsService(loginRewardsService),
      _applyAndDeliverClaimableReceipt(std::move(applyAndDeliverClaimableReceipt)),
      _loginRewardsMiniCardView(std::move(loginRewardsMiniCardView)) {
    _loginRewardsService.OnRewardsFetchFailed.Subscribe(this, &LoginRewardsController::RewardsFetchFailed);
    _loginRewardsService.OnRewardsFetched.Subscribe(this, &LoginRewardsController::OnResultFetched);
    _applyAndDeliverClaimableReceipt->OnDonePlayingRewards = Guard(this, &LoginRewardsController::PlayingRewardsIsDone);
    _loginRewardsMiniCardView->AddClickAction(Guard(this, &LoginRewardsController::OnClickMiniCardView));
}

LoginRewardsController::~LoginRewardsController() {
    Dispose();
}

void LoginRewardsController::Dispose() {
    // The popup controller disposes the controller and the destructor does again; the deliverer is let go once.
    if (_disposed) return;
    _disposed = true;
    _loginRewardsService.OnRewardsFetchFailed.UnsubscribeAll(this);
    _loginRewardsService.OnRewardsFetched.UnsubscribeAll(this);
    _applyAndDeliverClaimableReceipt->Dispose();
}

std::vector<LoginReward>& LoginRewardsController::GetLoginRewards() const {
    return _loginRewardsService.GetLoginRewards();
}

// A track that came without its list of days reads as one with an empty list, so it is found like any other and has
// no day to show, count or claim.
LoginReward* LoginRewardsController::GetLoginRewardByType(const std::string& loginRewardsType) const {
    for (LoginReward& track : GetLoginRewards()) {
        if (track.type == loginRewardsType) return &track;
    }
    return nullptr;
}

Track* LoginRewardsController::GetLoginRewardsTrackByStatus(const std::string& loginRewardsType,
                                                            LoginRewardsStatus status) const {
    LoginReward* track = GetLoginRewardByType(loginRewardsType);
    if (!track) return nullptr;
    for (Track& day : track->rewards) {
        if (day.GetStatus() == status) return &day;
    }
    return nullptr;
}

std::vector<Track*> LoginRewardsController::GetAllLoginRewardsTrackByStatus(const std::string& loginRewardsType,
                                                                            LoginRewardsStatus status) const {
    std::vector<Track*> days;
    if (LoginReward* track = GetLoginRewardByType(loginRewardsType)) {
        for (Track& day : track->rewards) {
            if (day.GetStatus() == status) days.push_back(&day);
        }
    }
    return days;
}

bool LoginRewardsController::CanCollect(const std::string& loginRewardsType) const {
    return GetLoginRewardsTrackByStatus(loginRewardsType, LoginRewardsStatus::CheckedIn) != nullptr;
}

int LoginRewardsController::CountCheckedIn(const std::string& loginRewardsType) const {
    return static_cast<int>(GetAllLoginRewardsTrackByStatus(loginRewardsType, LoginRewardsStatus::CheckedIn).size());
}

int LoginRewardsController::GetAllNotificationsForLoginRewards() const {
    int total = 0;
    // A track is found by its type, and an answer gives each track a type of its own: no track counts twice.
    for (const LoginReward& track : GetLoginRewards()) total += CountCheckedIn(track.type);
    return total;
}

bool LoginRewardsController::CanShowPopup() const {
    return !GetLoginRewards().empty() && !App::IsInGame();
}

int LoginRewardsController::GetRewardDayNumber(const std::string& loginRewardsType, const Track* day) const {
    const LoginReward* track = GetLoginRewardByType(loginRewardsType);
    if (!track) return -1;
    for (std::size_t i = 0; i < track->rewards.size(); ++i) {
        if (&track->rewards[i] == day) return static_cast<int>(i);
    }
    return -1;
}

std::optional<ViewInfo> LoginRewardsController::ParseLoginRewardsData(const std::string& loginRewardsType) const {
    return ParseLoginRewardsData(GetLoginRewardByType(loginRewardsType), false);
}

std::optional<ViewInfo> LoginRewardsController::ParseLoginRewardsData(const LoginReward* loginReward,
                                                                      bool checkExpiredTracks) const {
    if (!loginReward) return std::nullopt;
    ViewInfo view;
    for (const Track& day : loginReward->rewards) view.rewards.emplace_back(day);
    view.notificationCount = CountCheckedIn(loginReward->type);
    // A track with no end (0 or below) shows the first moment of the clock rather than a date before it.
    view.endDate = DateTime::FromUnixSeconds(std::max<std::int64_t>(loginReward->endDate, 0));
    if (checkExpiredTracks && loginReward->endDate > 0 && view.endDate <= core::DeviceUtcNow()) return std::nullopt;
    view.loginRewardsType = loginReward->type;
    view.localizationKey = loginReward->localizationKey;
    view.canCollect = view.notificationCount > 0;
    view.trackLocked = loginReward->isLocked;
    view.hasTimer = loginReward->endDate > 0;
    return view;
}

void LoginRewardsController::ClaimLoginReward(const std::string& loginRewardsType, std::function<void(bool)> callback) {
    Track* day = GetLoginRewardsTrackByStatus(loginRewardsType, LoginRewardsStatus::CheckedIn);
    // Callers ask CanCollect first; a track that a check-in took away meanwhile has no day to send, and is told as a
    // refused claim.
    if (!day) {
        if (callback) callback(false);
        return;
    }
    const std::string claimableId = day->claimableId;
    const economy::Reward dayReward = day->reward;
    _loginRewardsService.ClaimLoginReward(
        *day, Guard(this, [this, loginRewardsType, claimableId, dayReward, callback = std::move(callback)](
                              bool success, const std::optional<economy::ClaimableReceipt>& answer) {
            // A success that carries no receipt has nothing to grant: it is told as a failure, and the check-in that
            // follows shows the day as the server holds it.
            if (success && answer) {
                economy::ClaimableReceipt receipt = *answer;
                receipt.gold = App::IapSoftCurrencyMultiplier().GetMultipliedValue(receipt.gold);
                _applyAndDeliverClaimableReceipt->ApplyAndPresentReward(receipt);
                // The day taken at the request is not read here: a check-in that answered while the claim was under
                // way has replaced the answer, and that day went with the old one. Its reward was copied at the
                // request, and the day is found again by its id in the answer held now, so that the analytics name
                // its place in its track (-1 when the new answer no longer has it) and the mark lands where the popup
                // reads.
                Track* claimed = nullptr;
                if (LoginReward* track = GetLoginRewardByType(loginRewardsType)) {
                    const auto found = std::ranges::find(track->rewards, claimableId, &Track::claimableId);
                    if (found != track->rewards.end()) claimed = &*found;
                }
                LoginRewardsAnalytics::LogLoginRewards(loginRewardsType, dayReward,
                                                       GetRewardDayNumber(loginRewardsType, claimed));
                if (claimed) claimed->status = static_cast<std::uint8_t>(LoginRewardsStatus::Claimed);
                OnTriggerPopup();
                UpdateMiniCardNotification();
            }
            if (callback) callback(success && answer.has_value());
            _loginRewardsService.FetchRewards();
        }));
}

void LoginRewardsController::UpdateMiniCardNotification() {
    if (_loginRewardsMiniCardView) _loginRewardsMiniCardView->SetNotification(GetAllNotificationsForLoginRewards());
}

void LoginRewardsController::OnResultFetched() {
    if (_loginRewardsMiniCardView) {
        _loginRewardsMiniCardView->NotifyVisibilityChange(!GetLoginRewards().empty());
        _loginRewardsMiniCardView->SetNotification(GetAllNotificationsForLoginRewards());
    }
    OnTriggerPopup();
}

void LoginRewardsController::RewardsFetchFailed() {
    OnMetagameDisconnected();
    if (_loginRewardsMiniCardView) _loginRewardsMiniCardView->NotifyVisibilityChange(false);
}

}  // namespace karvex::achievements
