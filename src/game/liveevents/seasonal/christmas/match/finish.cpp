/*
 * Turns a finished match into the figures of the end screen and settles them with the server. The
 * result creator first estimates the result from the score counter, the player's state and the
 * configuration; the finish then packs kills, damage, weapon and worn gear into a report for the
 * handler. The answer's points replace the estimate's, and the merged result goes to the
 * listeners, the points log and the high score, in that order. An error code ends that path with
 * an error notification alone. Keeping the win streak recomputes the estimate locally, without a
 * report.
 */
#include "game/liveevents/seasonal/christmas/match/finish.h"

#include "game/liveevents/seasonal/match_finish_impl.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/points_config.h"
#include "game/liveevents/seasonal/christmas/christmas_handler.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/christmas/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::christmas {

// The result

void MatchResultData::Load(const ChristmasLiveEventReportGameplayResponseData& answer) {
    using Source = ChristmasLiveEventReportGameplayResponseData::PointSource;
    // A source may be missing from the answer, so each pointer is checked before it is read; a
    // missing win streak adds nothing.
    const Source* winStreak = answer.Source("winstreak");
    const Source* lose = answer.Source("lose");
    const Source* kills = answer.Source("kills");
    const Source* gearAndWeapons = answer.Source("gear_and_weapons");
    const float streakDelta = winStreak ? winStreak->delta : 0;
    // An answer that names neither the kills nor the loss keeps the client's own kill points.
    if (lose || kills) {
        // The loss goes first because its pointsAfter already has the penalty taken off. Without
        // it, the condition above guarantees that kills is set. Both parts are cut to whole points
        // before they are added: 70.6 and 10.6 give 80, not 81.
        EnemyKilledScore = static_cast<int>(lose ? lose->pointsAfter : kills->value) + static_cast<int>(streakDelta);
    }
    if (lose) {
        EnemyKilledScorePercentLostDueDeath = lose->value;
        // Taking the change back out gives the points before the penalty: pointsAfter 70 with a
        // delta of -30 gives 100.
        EnemyKilledScoreLostDueDeath = static_cast<int>(lose->pointsAfter - lose->delta);
    }
    if (gearAndWeapons) GearAndWeaponUpgradeBonus = static_cast<int>(gearAndWeapons->delta);
    TotalScore = answer.totalPoints;
    // Must follow the bonus and the total, since it reads both: a total of 130 with a bonus of 30
    // leaves 100.
    NormalScore = TotalScore - GearAndWeaponUpgradeBonus;
}

// The penalty is a fraction of the score, taken only from a dead player, and the result is
// truncated: 250 points at a loss of 0.25 leave 187.5, returned as 187, while a survivor keeps
// 250.
int MatchResultCreator::GetTotalScore(const ScoreConfig& scoreConfig) const {
    const float score = _playerScoreCounter.Score();
    return _playerStatus.IsDead() ? static_cast<int>(score - score * scoreConfig.ScorePercentLostByDeath)
                                  : static_cast<int>(score);
}

// The gear bonus and NormalScore are not estimated here: they stay zero until an answer is loaded.
MatchResultData MatchResultCreator::Create(bool keepWinStreak) const {
    // A match whose configuration could not be built counts its kills without a death penalty.
    const ChristmasLiveEventGameplayConfig* config = _configGetter.Get();
    const ScoreConfig scoreConfig = config ? config->scoreConfig : ScoreConfig{};
    MatchResultData result;
    result.HasDied = _playerStatus.IsDead();
    result.TotalScore = GetTotalScore(scoreConfig);
    result.EnemyKilledScore = result.TotalScore;
    // The score before the penalty, 250 beside a total of 187 for instance; for a survivor the two
    // are equal.
    result.EnemyKilledScoreLostDueDeath = static_cast<int>(_playerScoreCounter.Score());
    result.EnemyKilledScorePercentLostDueDeath = scoreConfig.ScorePercentLostByDeath;
    result.WinStreakConfig = GetWinStreakConfig(keepWinStreak);
    result.Rewards = GetRewards(result.TotalScore);
    result.MilestoneConfig = GetMilestoneConfig(result.TotalScore);
    return result;
}

// Survival is tested first, so keepWinStreak matters only after a death.
WinStreakConfig MatchResultCreator::WinStreakAfterMatch(const ChristmasLiveEventData& data, bool died,
                                                        bool keepWinStreak) {
    if (!died) return data.GetIncrementedWinStreakConfig();
    if (keepWinStreak) return data.GetWinStreakConfig();
    int tier = data.GetWinStreakTier(data.winStreak);
    // A death at a formatted streak of zero costs a tier; otherwise only the progress within the
    // tier is lost. Tier 2 falls to 1 at zero but stays 2 at a streak of 3, and tier 0 can fall no
    // lower.
    if (data.GetFormattedWinStreak(data.winStreak) == 0) tier = std::max(0, tier - 1);
    // The reported Tier is one above the index used for the multiplier: index 1 is reported as
    // Tier 2.
    return {.Tier = tier + 1,
            .Multiplier = data.GetWinStreakMultiplier(tier),
            .CurrentStreak = 0,
            .TotalStreaks = data.winStreakTierBucket,
            .IsInLastTier = false};
}

// The finish

namespace {

std::unique_ptr<ChristmasLiveEventProxyHandler> HandlerOf(const std::shared_ptr<LiveEvent>& event) {
    // Without the game's services or the event there is no server to report to; the finish then reports nothing.
    if (!App::IsValid() || !event) return nullptr;
    // The service makes a new handler on its metagame communication for the event's id, owned by this finish.
    return App::ServicesProvider().GetChristmasLiveEventService().GetHandler(event->id);
}

}  // namespace

// The handler is made from the member _liveEvent because the parameter has been moved from by
// then; this relies on _liveEvent being declared before _handler. The storage and the result
// creator are held as plain references and must outlive this object.
ChristmasLiveEventMatchFinish::ChristmasLiveEventMatchFinish(std::shared_ptr<LiveEvent> liveEvent,
                                                             std::shared_ptr<ChristmasLiveEventData> liveEventData,
                                                             PlayerStatus& playerStatus,
                                                             KilledEnemyStorage& killedEnemyStorage,
                                                             ChristmasLiveEventMatchTimer& matchTimer,
                                                             MatchResultCreator& matchResultCreator)
    : _liveEvent(std::move(liveEvent)),
      _playerStatus(&playerStatus),
      _killedZombieStorage(killedEnemyStorage),
      _matchTimer(&matchTimer),
      _liveEventData(std::move(liveEventData)),
      _matchResultCreator(matchResultCreator),
      _handler(HandlerOf(_liveEvent)) {}

ChristmasLiveEventMatchFinish::~ChristmasLiveEventMatchFinish() {
    // Called here, not left to the base's destructor, because this class's members are already
    // destroyed when that one runs.
    DisposeUnlessDisposed();
}

void ChristmasLiveEventMatchFinish::ReportMatchFinish() {
    MatchResultData result = _matchResultCreator.Create(false);
    ChristmasLiveEventReportGameplayData report;
    // The net loss of health, so health regained during the match lowers it.
    report.damageTaken = _playerStatus->MaxHealth() - _playerStatus->CurrentHealth();
    report.hasDied = _playerStatus->IsDead();
    report.weaponId = _playerStatus->WeaponId();
    for (const KilledEnemyData& kill : _killedZombieStorage.KilledZombieDataList()) {
        report.kills.push_back(kill.ToPayload());
    }
    // No game around the match (its tests): no gear is worn.
    if (App::IsValid()) {
        for (const auto& [slot, item] : App::GearManager().EquippedGear()) {
            if (item) report.equippedGearIDs.push_back(item->UniqueId());
        }
    }
    // This check must stay ahead of the send, as _handler may be null.
    if (!Reported(result)) return;
    // The result is captured by value, so the estimate is still there to merge into after this
    // method has returned.
    _handler->ReportGameplayData(
        report, Guard(this, [this, result](const std::string& errorCode,
                                           const std::optional<ChristmasLiveEventReportGameplayResponseData>& answer) {
            OnReportAnswered(errorCode, answer, result);
        }));
}

void ChristmasLiveEventMatchFinish::ReportMatchFinishFromKeepWinStreak() {
    const MatchResultData result = _matchResultCreator.Create(true);
    NotifyMatchResultReported(result);
}

void ChristmasLiveEventMatchFinish::OnReportAnswered(
    const std::string& errorCode, const std::optional<ChristmasLiveEventReportGameplayResponseData>& answer,
    MatchResultData result) {
    if (!errorCode.empty()) {
        NotifyMatchResultReceivedError(errorCode);
        return;
    }
    // An answer without its result keeps the client's figures.
    if (answer) {
        result.Load(*answer);
        // Load leaves the milestone alone, so it is worked out again from the server's total.
        result.MilestoneConfig = _matchResultCreator.GetMilestoneConfig(result.TotalScore);
    }
    NotifyMatchResultReceived(result);
    LogPointsScored(result);
    RaiseHighScore(result);
}

void ChristmasLiveEventMatchFinish::LogPointsScored(const MatchResultData& result) const {
    // The mode's holder may hold no event (a level loaded without the mode's menus): such a match logs no points.
    if (!_liveEvent) return;
    // The server folds the weapon's and the gear's bonus into one figure; the multiplier is the event's own.
    float weaponMultiplier = 0;
    // Without a points configuration or the game's services the multiplier is logged as zero.
    if (_liveEvent->pointsBaseConfig && App::IsValid()) {
        const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
        weaponMultiplier = _liveEvent->pointsBaseConfig->GetEventWeaponBonusMultiplier(
            weapon ? weapon->UniqueId() : std::string(), weapon ? weapon->TotalUpgrades() : 0);
    }
    seasonal::SeasonalMatchFinishRules::LogPointsScored(
        *_liveEvent, {.TotalScore = result.TotalScore,
                      .HasDied = result.HasDied,
                      .WinStreak = result.WinStreakConfig,
                      .MatchCount = _liveEventData ? _liveEventData->totalMatches : 0,
                      .NormalPoints = result.NormalScore,
                      .BonusWeaponPoints = result.GearAndWeaponUpgradeBonus,
                      .BonusWeaponMultiplier = weaponMultiplier,
                      .EndMissionWithEventTierAndData = true});
}

}  // namespace karvex::liveevents::christmas

// The one explicit instantiation that the header's extern template declaration refers to; without
// it, users of that header could fail to link.
template class karvex::liveevents::seasonal::SeasonalLiveEventMatchFinish<
    karvex::liveevents::christmas::ChristmasLiveEventMatchFinish, karvex::liveevents::christmas::MatchResultData,
    karvex::liveevents::christmas::ChristmasLiveEventProxyHandler>;
