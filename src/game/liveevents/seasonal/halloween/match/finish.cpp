/*
 * Turns a match's kill points, health and selected weapon into one result, then reports the match
 * and passes that result on. The scoring rules are static functions on plain values; `Create`
 * feeds them from the counters and the configuration, then adds the streak, the prizes and the
 * milestone. `ReportMatchFinish` computes the result before it sends anything and keeps a copy for
 * the answer, where an error code stops the logging of points and the raising of the high score.
 * The keep-streak path computes a new result and sends no report itself.
 */
#include "game/liveevents/seasonal/halloween/match/finish.h"

#include "game/liveevents/seasonal/match_finish_impl.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::halloween {

// The result

float MatchResultCreator::TotalScoreWithoutBonus(int score, bool died, bool tookDamage,
                                                 const ScoreConfig& scoreConfig) {
    float base = static_cast<float>(score);
    // The share is a fraction of the kill points, 0.25 for a quarter, and is not rounded here: 45
    // points become 33.75.
    if (died) base -= scoreConfig.ScorePercentLostByDeath * static_cast<float>(score);
    // Tested apart from the death and added after it, so the death's share is never taken from
    // this bonus. With a multiplier of 1 and a `NoDamageScore` of 100, 45 kill points become 145.
    if (!tookDamage) base += scoreConfig.KillZombieScoreMultiplier * static_cast<float>(scoreConfig.NoDamageScore);
    return base;
}

// Damage is judged by the health at the time of the call, not by a record of hits: full health
// counts as undamaged.
float MatchResultCreator::GetTotalScoreWithoutBonus(const ScoreConfig& scoreConfig) const {
    return TotalScoreWithoutBonus(_playerScoreCounter.Score(), _playerStatus.IsDead(),
                                  _playerStatus.CurrentHealth() < _playerStatus.MaxHealth(), scoreConfig);
}

MatchResultData MatchResultCreator::Create(bool keepWinStreak) const {
    // A match whose configuration could not be built counts its kills plainly: no penalty, bonus or multiplier.
    const HalloweenLiveEventGameplayConfig* config = _configGetter.Get();
    // The default record has a lost share, a no-damage score and bonus multipliers of 0, so its
    // `KillZombieScoreMultiplier` of 1 has nothing to multiply.
    const ScoreConfig scoreConfig = config ? config->scoreConfig : ScoreConfig{};
    // No game around the match (its tests), or no selected rifle: no upgrades to reward.
    const Ref<weapons::WeaponData> weapon = App::IsValid() ? App::User().SelectedWeapon() : nullptr;
    MatchResultData result = ScoreAfterMatch(
        _playerScoreCounter.Score(), GetTotalScoreWithoutBonus(scoreConfig), _playerStatus.IsDead(),
        _playerStatus.CurrentHealth() < _playerStatus.MaxHealth(), scoreConfig, weapon ? weapon->TotalUpgrades() : 0);
    result.WinStreakConfig = GetWinStreakConfig(keepWinStreak);
    // The prizes and the milestone depend on the final total, so they can only follow the scoring
    // above.
    result.Rewards = GetRewards(result.TotalScore);
    result.MilestoneConfig = GetMilestoneConfig(result.TotalScore);
    return result;
}

// Both bonuses are shares of the same base and do not compound. Each figure is cut to whole points
// on its own, so the parts may add up to less than the total: a base of 33.75 with multipliers of
// 0.5 for the weapon and 0.25 for the gear gives 59.0625, shown as 59, while its parts show as 33,
// 16 and 8, which make 57.
MatchResultData MatchResultCreator::ScoreAfterMatch(int score, float base, bool died, bool tookDamage,
                                                    const ScoreConfig& scoreConfig, int weaponUpgrades) {
    const float lostFraction = scoreConfig.ScorePercentLostByDeath;
    // The configured multiplier counts once per upgrade: 0.25 with two upgrades gives 0.5, and no
    // upgrades give no weapon bonus. The gear multiplier below is used as it stands.
    const float weaponMultiplier = scoreConfig.WeaponUpgradesBasePointsMultiplier * static_cast<float>(weaponUpgrades);
    const float gear = base * scoreConfig.GearUpgradesBasePointsMultiplier;
    const float weaponBonus = base * weaponMultiplier;

    MatchResultData result;
    result.HasDied = died;
    result.TookDamage = tookDamage;
    result.TotalScore = static_cast<int>(gear + (base + weaponBonus));
    result.ZombieKilledScore = KillPointsAfterMatch(score, lostFraction, died);
    result.ZombieKilledScoreLostDueDeath = score;
    result.ZombieKilledScorePercentLostDueDeath = lostFraction;
    // The configured figure, filled in even when damage was taken and without
    // `KillZombieScoreMultiplier`; `TookDamage` tells whether the bonus counted.
    result.NoDamageScore = scoreConfig.NoDamageScore;
    result.WeaponAndGearsBonus = static_cast<int>(gear + weaponBonus);
    result.NormalScore = static_cast<int>(base);
    result.BonusWeaponScore = static_cast<int>(weaponBonus);
    result.BonusWeaponMultiplier = weaponMultiplier;
    result.BonusGearScore = static_cast<int>(gear);
    result.BonusGearMultiplier = scoreConfig.GearUpgradesBasePointsMultiplier;
    return result;
}

int MatchResultCreator::KillPointsAfterMatch(int score, float lostFraction, bool died) {
    if (!died) return score;
    // The penalty's whole points come off: 45 points less a quarter are 45 less 11, 34, where the total's base cuts
    // the points left (33.75 to 33).
    return score - static_cast<int>(lostFraction * static_cast<float>(score));
}

// Works out the streak to show without changing the play data. Tiers count from 0 in the data and
// from 1 in the result.
WinStreakConfig MatchResultCreator::WinStreakAfterMatch(const HalloweenLiveEventData& data, bool died,
                                                        bool keepWinStreak) {
    const int bucket = data.winStreakTierBucket;
    if (!died || keepWinStreak) {
        // A win shows the streak with this match added; a death with the streak kept shows it
        // unchanged.
        const int streak = died ? data.winStreak : data.GetIncrementedWinStreak(1);
        const int tier = data.GetWinStreakTier(streak);
        return {.Tier = tier + 1,
                .Multiplier = data.GetWinStreakMultiplier(tier),
                .CurrentStreak = data.GetFormattedWinStreak(streak),
                .TotalStreaks = bucket,
                .IsInLastTier = data.IsOnLastTier(streak)};
    }
    int tier = data.GetWinStreakTier(data.winStreak);
    // A lost streak shows the tier it was lost in. When the formatted streak is 0, that is the
    // tier before: tier 2 goes back to 1 and shows as 2, while tier 0 stays and shows as 1.
    if (data.GetFormattedWinStreak(data.winStreak) == 0) tier = std::max(0, tier - 1);
    return {.Tier = tier + 1,
            .Multiplier = data.GetWinStreakMultiplier(tier),
            .CurrentStreak = 0,
            .TotalStreaks = bucket,
            .IsInLastTier = false};
}

// The finish

namespace {

std::unique_ptr<HalloweenEventProxyHandler> HandlerOf(const std::shared_ptr<LiveEvent>& event) {
    // Without the game's services or the event there is no server to report to; the finish then reports nothing.
    if (!App::IsValid() || !event) return nullptr;
    // The service makes a new handler on its metagame communication for the event's id, owned by this finish.
    return App::ServicesProvider().GetHalloweenLiveEventService().GetHandler(event->id);
}

}  // namespace

// The handler is made from the member `_halloweenEvent`, as the parameter has been moved from by
// then. This relies on the class declaring `_halloweenEvent` before `_handler`, since members are
// initialized in the order of their declaration.
HalloweenLiveEventMatchFinish::HalloweenLiveEventMatchFinish(
    std::shared_ptr<LiveEvent> halloweenEvent, std::shared_ptr<HalloweenLiveEventData> halloweenLiveEventData,
    PlayerStatus& playerStatus, KilledZombieStorage& killedZombieStorage, HalloweenLiveEventMatchTimer& matchTimer,
    MatchResultCreator& matchResultCreator)
    : _halloweenEvent(std::move(halloweenEvent)),
      _halloweenLiveEventData(std::move(halloweenLiveEventData)),
      _playerStatus(&playerStatus),
      _killedZombieStorage(killedZombieStorage),
      _matchTimer(&matchTimer),
      _matchResultCreator(matchResultCreator),
      _handler(HandlerOf(_halloweenEvent)) {}

HalloweenLiveEventMatchFinish::~HalloweenLiveEventMatchFinish() {
    // Called here and not left to the base's destructor, which runs only after this class's
    // signals and other members are gone.
    DisposeUnlessDisposed();
}

void HalloweenLiveEventMatchFinish::ReportMatchFinish() {
    const MatchResultData result = _matchResultCreator.Create(false);
    HalloweenLiveEventReportGameplayData report;
    // The health missing at the end, not the sum of the hits.
    report.damageTaken = _playerStatus->MaxHealth() - _playerStatus->CurrentHealth();
    report.hasDied = _playerStatus->IsDead();
    report.weaponId = _playerStatus->WeaponId();
    for (const KilledZombieData& kill : _killedZombieStorage.KilledZombieDataList()) {
        report.kills.push_back(kill.ToPayload());
    }
    // `_handler` is used unchecked below and may be null, so nothing may be sent before this test.
    if (!Reported(result)) return;
    // The lambda holds its own copy of the result, as the local one ends with this method and the
    // answer may come later.
    _handler->ReportGameplayData(::karvex::ToJson(report), Guard(this, [this, result](const std::string& errorCode) {
                                     OnReportAnswered(errorCode, result);
                                 }));
}

void HalloweenLiveEventMatchFinish::ReportMatchFinishFromKeepWinStreak() {
    const MatchResultData result = _matchResultCreator.Create(true);
    NotifyMatchResultReported(result);
}

// An empty code means success. Listeners are told of the result before the points are logged and
// the high score is raised.
void HalloweenLiveEventMatchFinish::OnReportAnswered(const std::string& errorCode, const MatchResultData& result) {
    if (!errorCode.empty()) {
        NotifyMatchResultReceivedError(errorCode);
        return;
    }
    NotifyMatchResultReceived(result);
    LogPointsScored(result);
    RaiseHighScore(result);
}

void HalloweenLiveEventMatchFinish::LogPointsScored(const MatchResultData& result) const {
    // The mode's holder may hold no event (a level loaded without the mode's menus): such a match logs no points.
    if (!_halloweenEvent) return;
    // The points are the result's whole numbers, already cut, and the match count is 0 when there
    // is no play data.
    seasonal::SeasonalMatchFinishRules::LogPointsScored(
        *_halloweenEvent, {.TotalScore = result.TotalScore,
                           .HasDied = result.HasDied,
                           .WinStreak = result.WinStreakConfig,
                           .MatchCount = _halloweenLiveEventData ? _halloweenLiveEventData->matchCount : 0,
                           .NormalPoints = result.NormalScore,
                           .BonusWeaponPoints = result.BonusWeaponScore,
                           .BonusWeaponMultiplier = result.BonusWeaponMultiplier,
                           .BonusGearPoints = result.BonusGearScore,
                           .BonusGearMultiplier = result.BonusGearMultiplier});
}

}  // namespace karvex::liveevents::halloween

// The one instantiation that the header's `extern template` promises to other sources; without it
// their calls into the base would not link. It stands outside the mode's namespace because an
// explicit instantiation must be in a namespace that encloses the template's own.
template class karvex::liveevents::seasonal::SeasonalLiveEventMatchFinish<
    karvex::liveevents::halloween::HalloweenLiveEventMatchFinish, karvex::liveevents::halloween::MatchResultData,
    karvex::liveevents::halloween::HalloweenEventProxyHandler>;
