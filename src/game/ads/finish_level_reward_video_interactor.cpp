/*
 * Decides when a won mission offers a rewarded video, and pays the mission's soft currency again
 * when the video is completed. OnStartedMission counts the mission and asks the server for a
 * chance, OnMissionWin clears the flags of the previous win, and ShouldPresent makes the decision.
 * OnWatchVideoPressed and OnNextPressed then record what the player chose, while TryShowPopup asks
 * once more if the last offer was taken and this one was not. The count and the last choice are
 * saved; the server's chance is not.
 */
#include "game/ads/finish_level_reward_video_interactor.h"

#include <random>

#include "base/fields.h"
#include "base/guard.h"
#include "framework/core/save/save_value.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/ads/ads_initialization_policy.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/win_chooser.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/metagame/handlers/ads_handler.h"
#include "game/profile/profile.h"

namespace karvex::ads {
namespace {

using localization::Localization;

KARVEX_ENUM(SaveTag, MissionsSinceLastVideo, VideoSeenLastTime);

}  // namespace

void FinishLevelRewardVideoConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("MinMission", MinMission);
    fields("PrimaryMissions", PrimaryMissions);
    fields("RepetitionMissions", RepetitionMissions);
    fields("MissionsBetweenVideos", MissionsBetweenVideos);
}

bool FinishLevelRewardVideoInteractor::IsOfferedForCurrentLevel() {
    const FinishLevelRewardVideoConfig& config = FinishLevelRewardVideoConfig::Get();
    // A scene loaded without a level record has no level type to offer the video for.
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    if (!config.Enabled || !level) return false;
    const bool kind =
        (level->IsPrimary() && config.PrimaryMissions) || (level->IsRepetition() && config.RepetitionMissions);
    // With MinMission at 5, a player with 4 completed primary missions gets no offer and one with
    // 5 does.
    return kind && App::User().NumberOfCompletedPrimaryMissions() >= config.MinMission;
}

// Has to run before ShouldPresent, which sets _presenting for the new win. _videoSeenLastTime is
// kept, as it tells of an earlier offer.
void FinishLevelRewardVideoInteractor::OnMissionWin() {
    _presenting = false;
    _watched = false;
    _seenPopup = false;
}

void FinishLevelRewardVideoInteractor::OnNextPressed() {
    // A win without an offer leaves the memory alone: a video taken at one win still counts as
    // seen last time after two wins that offered none.
    if (_presenting) _videoSeenLastTime = _watched;
}

void FinishLevelRewardVideoInteractor::OnStartedMission() {
    if (!IsOfferedForCurrentLevel()) return;
    ++_missionsSinceLastVideo;
    // Asked for this early because ShouldPresent uses the chance stored by then and does not wait
    // for an answer.
    RefreshChance();
}

void FinishLevelRewardVideoInteractor::RefreshChance() {
    // With ads switched off by the settings there is no video to offer, and so no chance to ask the server for.
    if (!AdsInitializationPolicy::ShouldInitialize()) return;
    metagame::AdOffersHandler(App::MetagameCommunication())
        .FinishLevelRewardProbability(Guard(this, [this](bool success,
                                                         const metagame::FinishLevelRewardProbabilityResponse& answer) {
            // Without the server's answer the chance stays as it was.
            if (!success) return;
            // An empty ratio sends ShouldPresent back to counting missions.
            _videoShowRatio = answer.enableProbabilisticShowVideo ? std::optional(answer.videoShowRatio) : std::nullopt;
        }));
}

// Meant for one call per win: each call with a ratio draws anew, and a yes changes the state.
bool FinishLevelRewardVideoInteractor::ShouldPresent() {
    if (!IsOfferedForCurrentLevel() || !App::Ads().HasAvailableIncentivized() ||
        !App::RewardedVideoLimiter().CanWatch()) {
        return false;
    }
    bool offered = false;
    if (_videoShowRatio) {
        static thread_local std::mt19937 random{std::random_device{}()};
        // The draw starts at 0 and the comparison is strict, so a ratio of 0 never offers and 0.25
        // offers about one time in four.
        offered = std::uniform_real_distribution<float>(0, 1)(random) < *_videoShowRatio;
    } else {
        // With MissionsBetweenVideos at 3, the count reaches 1 and 2 without an offer and brings
        // one at 3.
        offered = _missionsSinceLastVideo >= FinishLevelRewardVideoConfig::Get().MissionsBetweenVideos;
    }
    if (!offered) return false;
    _presenting = true;
    // The count restarts with the offer, whether the player takes it or not, and also when the
    // ratio made the choice.
    _missionsSinceLastVideo = 0;
    return true;
}

void FinishLevelRewardVideoInteractor::OnWatchVideoPressed(std::function<void(bool)> done) {
    // The won window's offer is taken. Pressed from the menus (the question before the next mission) there is none.
    if (const Ref<level::LevelController> running = level::LevelController::Instance()) {
        const Ref<level::GameUiControl> screens = running->ScreenManager();
        if (const Ref<level::WinChooser> won = screens ? screens->GetScreen<level::WinChooser>() : nullptr) {
            won->DisableVideoButton();
        }
    }
    // Marks the press, not the completed video, so TryShowPopup does not ask again after a video
    // that failed.
    _watched = true;
    // Taken now and held by the callback, since the current level may be another one when the
    // result comes.
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", EnumName(VideoLocation::LevelEndDoubleCoins));
    App::Ads().ShowIncentivizedVideo(VideoLocation::LevelEndDoubleCoins, [level, done](bool completed) {
        // A skipped video, a failed one and a missing level all end here, with no coins and done
        // told false.
        if (!completed || !level) {
            analytics::Analytics::LogAdsError("fail_show_video");
            if (done) done(false);
            return;
        }
        const std::int64_t coins = level->RecentTotalSoftCurrencyReward();
        profile::Profile& user = App::User();
        // If the level's reward was 150 and the balance is 1000, the balance becomes 1150, and the
        // analytics get 150 as the change and the balance read back after it.
        user.SetSoftCurrency(user.SoftCurrency() + coins);
        analytics::Analytics::CurrencyVariation("Soft", "FinishLevelVideoReward", coins, user.SoftCurrency());
        analytics::EconomyVariation reward;
        reward.AddCurrencyVariation("Soft", coins);
        analytics::AdsAnalytics::VideoReward("CityMission.DoubleCoinsVideoBonus", "CityMission", reward);
        App::RewardedVideoLimiter().WatchedDoubleSoftReward();
        // Saved once the coins are added and the limiter is told; done comes last, so the caller
        // finds the new balance.
        App::SaveGame();
        if (done) done(true);
    });
}

bool FinishLevelRewardVideoInteractor::TryShowPopup(ui::PopupFactory& popups) {
    // Has to be asked before OnNextPressed, which overwrites _videoSeenLastTime with false when
    // this win's video was not watched.
    if (_watched || !_videoSeenLastTime || _seenPopup || !_presenting) return false;
    _seenPopup = true;
    popups.Get<menus::ConfirmPopup>()->Show(
        Localization::Get("FinishLevelVideoTitle"), Localization::Get("FinishLevelVideoMessage"),
        Localization::Get("FinishLevelVideoSkip"), Localization::Get("FinishLevelVideoWatch"),
        [this, life = Lifeline(this)](bool watch) {
            // The answer may come after the interactor is gone, so the lifeline is checked before
            // it is used.
            if (watch && !life.HasExpired()) OnWatchVideoPressed();
        });
    return true;
}

core::SaveValue FinishLevelRewardVideoInteractor::Save(const core::SaveDocument&) {
    return core::SaveObject()
        .Set(SaveTag::MissionsSinceLastVideo, static_cast<double>(_missionsSinceLastVideo))
        .Set(SaveTag::VideoSeenLastTime, _videoSeenLastTime);
}

void FinishLevelRewardVideoInteractor::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A save without the record, or a damaged one, keeps the counts at their start.
    if (!value.IsObject()) return;
    // The count is stored as a double, which holds an int exactly, so it comes back unchanged.
    _missionsSinceLastVideo = static_cast<int>(value.AsObject()[SaveTag::MissionsSinceLastVideo].AsDouble());
    _videoSeenLastTime = value.AsObject()[SaveTag::VideoSeenLastTime].AsBool();
}

}  // namespace karvex::ads
