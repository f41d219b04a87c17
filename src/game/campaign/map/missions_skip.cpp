// Skipping a primary or repetition mission by watching a rewarded video.
#include <algorithm>
#include <limits>

#include "base/fields.h"
#include "base/guard.h"
#include "engine/device/preferences.h"
#include "engine/math/random.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/ads/ads_initialization_policy.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/metagame/handlers/ads_handler.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"

namespace karvex::campaign {
namespace {

using localization::Localization;

// Holds one JSON array with the unique ids of the skipped missions.
constexpr std::string_view SkippedListKey = "SkippedMissionIDList";
constexpr std::string_view IndexOffsetKey = "SkipMissionIndexOffset";

// The completed or played count is part of the key, so each count has its own stored decision: a
// primary count of 12 gives "SkipPrimaryMission12".
std::string DecisionKey(bool isLevelPrimary, int count) {
    return std::string("Skip") + (isLevelPrimary ? "Primary" : "Repetition") + "Mission" + std::to_string(count);
}

// Callers check this before reading the settings, because GetSkipMissionConfig answers with the
// repetition settings for anything that is not primary.
bool IsSkippable(const LevelData& level) {
    return level.IsPrimary() || level.IsRepetition();
}

}  // namespace

// Text that does not parse counts as an empty list, the same as nothing stored, so the next save
// writes a fresh list over it.
std::vector<std::string> Missions::GetSkippedMissionIDList() {
    const std::string text = Preferences::GetString(SkippedListKey);
    if (text.empty()) return {};
    return TryFromJsonText<std::vector<std::string>>(text).value_or(std::vector<std::string>{});
}

bool Missions::HasSkippedMission(const std::string& levelUniqueId) {
    const std::vector<std::string> skipped = GetSkippedMissionIDList();
    return std::ranges::find(skipped, levelUniqueId) != skipped.end();
}

// An id already in the list is not added twice, and in that case nothing is written. Otherwise the
// whole list is stored again.
void Missions::SaveSkippedMissionsList(const LevelData& levelData) {
    std::vector<std::string> skipped = GetSkippedMissionIDList();
    if (std::ranges::find(skipped, levelData.UniqueId()) != skipped.end()) return;
    skipped.push_back(levelData.UniqueId());
    Preferences::SetString(SkippedListKey, ToJsonText(skipped));
    Preferences::Save();
}

// Both settings records must exist by the time this is called; neither pointer is checked.
const metagame::SkipSpecificMissionTypeAd& Missions::GetSkipMissionConfig(bool isLevelPrimary) const {
    return isLevelPrimary ? *_skipPrimaryMissionAdConfig : *_skipRepetitionMissionAdConfig;
}

bool Missions::IsSkipMissionIntroduced(bool isLevelPrimary) const {
    // The comparison is strict: with a setting of 5, the skip opens at 6 completed primary
    // missions. Repetition missions are also measured against completed primary missions here, not
    // against repetitions played.
    return GetSkipMissionConfig(isLevelPrimary).IntroduceFeatureAfterMission <
           App::User().NumberOfCompletedPrimaryMissions();
}

// The count at which the first chance of ProbabilityArray applies. For primary missions it follows
// from the settings: introduced after 5 gives 6, the first count that IsSkipMissionIntroduced lets
// through. For repetition missions it is the number played when first asked, stored once so that
// later calls measure from the same point.
int Missions::GetSkipMissionIndexOffset(bool isLevelPrimary) const {
    if (isLevelPrimary) return std::max(0, _skipPrimaryMissionAdConfig->IntroduceFeatureAfterMission + 1);
    int offset = Preferences::GetInt(IndexOffsetKey, -1);
    if (offset == -1) {
        offset = App::User().NumberOfPlayedRepetitionLevels();
        Preferences::SetInt(IndexOffsetKey, offset);
        Preferences::Save();
    }
    return offset;
}

// Draws at most once per count and then keeps to the answer. The chances repeat in a cycle from
// the offset: with offset 6 and three chances, count 10 uses index 4 % 3 = 1. Count 4 gives -2,
// which the added length turns into index 1 as well.
bool Missions::DoesShowSkipButtonBasedOnConfig(bool isLevelPrimary) const {
    const int offset = GetSkipMissionIndexOffset(isLevelPrimary);
    const int count =
        isLevelPrimary ? App::User().NumberOfCompletedPrimaryMissions() : App::User().NumberOfPlayedRepetitionLevels();
    const std::string key = DecisionKey(isLevelPrimary, count);
    // The button is refreshed many times for one count; without the stored answer each refresh
    // would roll again and the button could come and go.
    if (const int stored = Preferences::GetInt(key, -1); stored != -1) return stored != 0;
    const std::vector<float>& chances = GetSkipMissionConfig(isLevelPrimary).ProbabilityArray;
    bool shows = false;
    // A server record without chances offers no skip for this count rather than dividing by its length; a count below
    // the offset (an older save restored after the repetition offset was stored) walks the chances backwards from the
    // end rather than reading before their start.
    if (!chances.empty()) {
        // The roll starts just above zero, so a chance of 0 can never pass the `<=` below, while a
        // chance of 1 always does.
        const float roll = Random::Range(std::numeric_limits<float>::denorm_min(), 1.0F);
        const int length = static_cast<int>(chances.size());
        shows = roll <= chances[static_cast<std::size_t>(((count - offset) % length + length) % length)];
    }
    // A refusal is stored too, as 0, which differs from the -1 that means not drawn yet.
    Preferences::SetInt(key, shows ? 1 : 0);
    // The decision of the count just before is dropped, so keys do not pile up as the count rises
    // one by one.
    Preferences::DeleteKey(DecisionKey(isLevelPrimary, count - 1));
    Preferences::Save();
    return shows;
}

Label& Missions::StartMissionLabel(bool isShort) const {
    return isShort ? *_startButtonLabelShort : *_startButtonLabel;
}

void Missions::UpdateSkipMissionVideoButton() {
    const Ref<LevelData> level = App::SelectedLevel();
    bool shows = false;
    if (level && IsSkippable(*level)) {
        const bool isPrimary = level->IsPrimary();
        const bool enabled = GetSkipMissionConfig(isPrimary).Enabled;
        const bool videoReady = App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch();
        const bool menusAllow = App::ShowVideoBonusOnMenu() && App::User().Regions().Selected()->IsUnlocked() &&
                                (!_startMissionHint || !_startMissionHint->ActiveInHierarchy());
        // The draw comes last on purpose: it stores its result, so it must not run while an
        // earlier condition already hides the button.
        shows = enabled && videoReady && menusAllow && IsSkipMissionIntroduced(isPrimary) &&
                !HasSkippedMission(level->UniqueId()) && DoesShowSkipButtonBasedOnConfig(isPrimary);
    }
    _skipLevelWithVideoButton->SetActive(shows);
    StartMissionLabel(false).GetSceneObject().SetActive(!shows);
    StartMissionLabel(true).GetSceneObject().SetActive(shows);
    // Runs after the visibility changes, so that the row is laid out for the buttons now showing.
    _playButtonDistribute->Reposition();
}

void Missions::RequestSkipMissionConfig() {
    if (!ads::AdsInitializationPolicy::ShouldInitialize()) return;
    metagame::AdOffersHandler(App::MetagameCommunication())
        .CheckSkipMissionVideoAvailable(
            Guard(this, [this](bool success, const metagame::SkipMissionAdResponse& answer) {
                if (success) {
                    *_skipPrimaryMissionAdConfig = answer.primary;
                    *_skipRepetitionMissionAdConfig = answer.repetition;
                }
                // Also runs after a failed answer, when the previous settings stay in force.
                UpdateSkipMissionVideoButton();
            }));
}

void Missions::PlayVideoAndSkipMission() {
    // The level is fixed at the press. The steps after the video use this one, even if another
    // mission is selected meanwhile.
    _levelToSkip = App::SelectedLevel();
    if (!_levelToSkip || (_levelToSkip->BelongsToRegion() && !_missionStartButton->Interactable())) return;
    // The energy must cover the cost even when the settings do not spend it on a watch.
    if (App::User().Energy() < _levelToSkip->EnergyCost()) {
        // Makes OnEnergyChanged come back to this method, rather than to TryStartMission, once
        // energy arrives.
        _notEnoughEnergyFromSkipMission = true;
        _buyEnergyPopup->ShowNotEnoughEnergy();
        return;
    }
    _notEnoughEnergyFromSkipMission = false;
    _buyEnergyPopup->Dismiss();
    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", "SkipMission");
    App::Ads().ShowIncentivizedVideo(ads::VideoLocation::SkipMission, Guard(this, [this](bool completed) {
                                         // A video that was not completed gives nothing and leaves
                                         // the mission as it was.
                                         if (completed) OnSuccessfulWatch();
                                     }));
}

void Missions::OnSuccessfulWatch() {
    // PlayVideoAndSkipMission does not check the mission's kind, so it is checked here before a
    // reward is shown.
    if (!_levelToSkip || !IsSkippable(*_levelToSkip)) return;
    const economy::RewardInfo reward = _levelToSkip->MissionReward();
    analytics::EconomyVariation variation;
    variation.AddCurrencyVariation("Soft", reward.softCurrency);
    variation.AddCurrencyVariation("Pvp", reward.pvpCurrency);
    analytics::AdsAnalytics::VideoReward("CityMission.SkipMissionVideoBonus", "CityMission", variation);
    economy::CollectRewardsPopupPlayer& rewards = economy::CollectRewardsPopupPlayer::Of(Popups());
    // Subscribed before the rewards are shown: a reward player with nothing left to animate reports that it is done
    // within the call, and that report must still win the level.
    rewards.OnDoneDisplayingRewards.Subscribe(this, &Missions::OnDoneDisplayingRewardsAfterSkippingMission);
    rewards.CollectRewards(Localization::Get("VideoWatched"), {}, reward.softCurrency, reward.hardCurrency,
                           reward.pvpCurrency);
}

void Missions::OnDoneDisplayingRewardsAfterSkippingMission() {
    // Let go of the reward player before anything else, and whatever the level is: the player is shared by the menus,
    // and the next rewards it shows must not win this level again.
    economy::CollectRewardsPopupPlayer::Of(Popups()).OnDoneDisplayingRewards.Unsubscribe(
        this, &Missions::OnDoneDisplayingRewardsAfterSkippingMission);
    if (!_levelToSkip || !IsSkippable(*_levelToSkip)) return;
    const Ref<LevelData> level = _levelToSkip;
    // The settings of the mission's own kind decide whether the skip costs energy.
    if (GetSkipMissionConfig(level->IsPrimary()).ShouldSpendEnergyOnWatch) App::SpendEnergy(*level);
    // Only primary missions are remembered, so a repetition mission can be offered for skipping
    // again.
    if (level->IsPrimary()) SaveSkippedMissionsList(*level);
    // No run came before this win: headshots left from an earlier, failed run of the level would otherwise be paid
    // on top of the reward that the player was just shown.
    level->SetRecentHeadshots(0);
    level->Win();
}

}  // namespace karvex::campaign
