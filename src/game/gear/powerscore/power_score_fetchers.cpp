#include "game/gear/powerscore/power_score_fetchers.h"

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "game/app/holdings.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::gear {

namespace {

/// A score of a weapon whose own fetch has started with no score to set aside.
constexpr std::int64_t WeaponWithoutScoreMarker = -2;
constexpr std::int64_t GearMarker = -1;

PowerScoreDictionary::Entries Entries(const std::vector<ItemPowerScore>& scores) {
    PowerScoreDictionary::Entries entries;
    entries.reserve(scores.size());
    for (const ItemPowerScore& score : scores) entries.emplace_back(score.id, score.score);
    return entries;
}

}  // namespace

// The weapons

WeaponPowerScoreDataFetcher::WeaponPowerScoreDataFetcher(const core::TagLogger& logger,
                                                         metagame::IMetagameCommunication& communication,
                                                         app::IRoutineRunner& routineRunner,
                                                         PowerScoreDictionary& weaponPowerScores)
    : _logger(logger.WithTags({"weapon-power-score", "data-fetcher"})),
      _metagameCommunication(communication),
      _routineRunner(routineRunner),
      _weaponPowerScores(weaponPowerScores) {}

WeaponPowerScoreDataFetcher::~WeaponPowerScoreDataFetcher() {
    // Disposing leaves a pending retry running; a fetcher that is gone must not be called back by it.
    _waitAndFetchRoutine.Stop();
    _waitAndFetchWeaponRoutine.Stop();
}

void WeaponPowerScoreDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void WeaponPowerScoreDataFetcher::Fetch() {
    _fetched = false;
    PowerScoreHandler(_metagameCommunication)
        .GetAllWeaponsPowerScore(Guard(this, &WeaponPowerScoreDataFetcher::OnAllWeaponsAnswered), Guard(this, [this] {
                                     _error = "Failed to Fetch All Weapons Power Score";
                                     ScheduleFetch();
                                 }));
}

void WeaponPowerScoreDataFetcher::OnAllWeaponsAnswered(const PowerScoreHandler::GetAllItemPowerScoreResponse& answer) {
    // Each score is announced as it is stored, as a single answer's would be.
    _weaponPowerScores.SetMany(Entries(*answer.scores));
    _error.clear();
    _fetched = true;
    FetchSucceeded();
    StopFetchRetry();
}

void WeaponPowerScoreDataFetcher::FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    // A score is set aside as its negation (0 stays 0, and is written again); none becomes the marker.
    const std::int64_t current = _weaponPowerScores.Get(weaponId);
    _weaponPowerScores.Set(weaponId, _weaponPowerScores.Has(weaponId) ? -current : WeaponWithoutScoreMarker);
    const PowerScoreHandler handler(_metagameCommunication);
    auto success = Guard(this, [this, weaponId, isWeaponOwned](const PowerScoreHandler::GetItemPowerScoreResponse& a) {
        OnWeaponAnswered(weaponId, isWeaponOwned, *a.itemScore);
    });
    auto failure = Guard(this, [this, weaponId, isWeaponOwned] { OnWeaponFailed(weaponId, isWeaponOwned); });
    if (isWeaponOwned) {
        handler.GetWeaponPowerScore(weaponId, std::move(success), std::move(failure));
    } else {
        handler.GetWeaponBasePowerScore(weaponId, std::move(success), std::move(failure));
    }
}

void WeaponPowerScoreDataFetcher::OnWeaponAnswered(const std::string& requestedId, bool isWeaponOwned,
                                                   const ItemPowerScore& answer) {
    if (answer.score == 0) {
        _weaponPowerScores.Set(answer.id, 0);
        _error = isWeaponOwned ? "Power Score not calculated" : "Base Power Score not calculated";
        ScheduleWeaponFetch(requestedId, isWeaponOwned);
        return;
    }
    _weaponPowerScores.Set(answer.id, answer.score);
    _error.clear();
    _fetched = true;
    // An owned weapon's answer leaves a pending retry of another weapon as it is.
    if (!isWeaponOwned) StopWeaponFetchRetry();
}

void WeaponPowerScoreDataFetcher::OnWeaponFailed(const std::string& requestedId, bool isWeaponOwned) {
    _error = isWeaponOwned ? "Failed to Fetch Weapon Power Score" : "Failed to Fetch Weapon Base Power Score";
    ScheduleWeaponFetch(requestedId, isWeaponOwned);
}

void WeaponPowerScoreDataFetcher::ScheduleFetch() {
    if (_waitAndFetchRoutine) return;
    _waitTimeFetch *= TimeIncreaseRate;
    _waitAndFetchRoutine = _routineRunner.StartRoutine(WaitAndFetch(_waitTimeFetch));
    FetchFailed();
}

void WeaponPowerScoreDataFetcher::StopFetchRetry() {
    _waitAndFetchRoutine.Stop();
    _waitTimeFetch = InitialWaitTime;
}

void WeaponPowerScoreDataFetcher::ScheduleWeaponFetch(const std::string& weaponId, bool isWeaponOwned) {
    if (_waitAndFetchWeaponRoutine) return;
    _waitTimeFetchWeapon *= TimeIncreaseRate;
    _waitAndFetchWeaponRoutine =
        _routineRunner.StartRoutine(WaitAndFetchWeapon(_waitTimeFetchWeapon, weaponId, isWeaponOwned));
    FetchFailed();
}

void WeaponPowerScoreDataFetcher::StopWeaponFetchRetry() {
    _waitAndFetchWeaponRoutine.Stop();
    _waitTimeFetchWeapon = InitialWaitTime;
}

Routine WeaponPowerScoreDataFetcher::WaitAndFetch(float seconds) {
    co_await RealSeconds(seconds);
    // Offline the fetch fails before it returns, and that failure must find no retry pending, or the retries would
    // end there.
    _waitAndFetchRoutine = {};
    Fetch();
}

Routine WeaponPowerScoreDataFetcher::WaitAndFetchWeapon(float seconds, std::string weaponId, bool isWeaponOwned) {
    co_await RealSeconds(seconds);
    // Cleared before the fetch for the same reason as the whole list's retry.
    _waitAndFetchWeaponRoutine = {};
    FetchWeaponPowerScore(weaponId, isWeaponOwned);
}

// The gear

GearPowerScoreDataFetcher::GearPowerScoreDataFetcher(const core::TagLogger& logger,
                                                     metagame::IMetagameCommunication& communication,
                                                     app::IRoutineRunner& routineRunner,
                                                     PowerScoreDictionary& gearPowerScores)
    : _logger(logger.WithTags({"gear-power-score", "data-fetcher"})),
      _metagameCommunication(communication),
      _routineRunner(routineRunner),
      _gearPowerScores(gearPowerScores) {
    const GearManager* gearManager = app::Holdings::Find<GearManager>();
    // Without the gear manager there is no catalogue to name the default gear; the scores then start as stored.
    if (!gearManager) return;
    PowerScoreDictionary::Entries defaults;
    for (const Ref<GearData>& gear : gearManager->GetDefaultGears()) {
        if (gear && !_gearPowerScores.Has(gear->UniqueId())) defaults.emplace_back(gear->UniqueId(), 0);
    }
    _gearPowerScores.SetMany(defaults);
}

GearPowerScoreDataFetcher::~GearPowerScoreDataFetcher() {
    // As for the weapons: a pending retry must not call back a fetcher that is gone.
    _waitAndFetchRoutine.Stop();
    _waitAndFetchGearRoutine.Stop();
}

void GearPowerScoreDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void GearPowerScoreDataFetcher::Fetch() {
    _fetched = false;
    PowerScoreHandler(_metagameCommunication)
        .GetAllGearsPowerScore(Guard(this, &GearPowerScoreDataFetcher::OnAllGearsAnswered), Guard(this, [this] {
                                   _error = "Failed to Fetch All Gears Power Score";
                                   ScheduleFetch();
                               }));
}

void GearPowerScoreDataFetcher::OnAllGearsAnswered(const PowerScoreHandler::GetAllItemPowerScoreResponse& answer) {
    // Each score is announced as it is stored, as a single answer's would be.
    _gearPowerScores.SetMany(Entries(*answer.scores));
    _error.clear();
    _fetched = true;
    FetchSucceeded();
    StopFetchRetry();
}

void GearPowerScoreDataFetcher::FetchGearPowerScore(const std::string& gearId, bool isGearOwned) {
    // Negative, so the map keeps the marker without writing or announcing it.
    _gearPowerScores.Set(gearId, GearMarker);
    const PowerScoreHandler handler(_metagameCommunication);
    auto success = Guard(this, [this, gearId, isGearOwned](const PowerScoreHandler::GetItemPowerScoreResponse& a) {
        OnGearAnswered(gearId, isGearOwned, *a.itemScore);
    });
    auto failure = Guard(this, [this, gearId, isGearOwned] { OnGearFailed(gearId, isGearOwned); });
    if (isGearOwned) {
        handler.GetGearPowerScore(gearId, std::move(success), std::move(failure));
    } else {
        handler.GetGearBasePowerScore(gearId, std::move(success), std::move(failure));
    }
}

void GearPowerScoreDataFetcher::OnGearAnswered(const std::string& requestedId, bool isGearOwned,
                                               const ItemPowerScore& answer) {
    if (answer.score == 0) {
        _gearPowerScores.Set(answer.id, 0);
        _error = isGearOwned ? "Power Score not calculated" : "Base Power Score not calculated";
        ScheduleGearFetch(requestedId, isGearOwned);
        return;
    }
    if (_gearPowerScores.Get(answer.id) == answer.score) return;
    _gearPowerScores.Set(answer.id, answer.score);
    _error.clear();
    _fetched = true;
    StopGearFetchRetry();
}

void GearPowerScoreDataFetcher::OnGearFailed(const std::string& requestedId, bool isGearOwned) {
    _error = isGearOwned ? "Failed to Fetch Gear Power Score" : "Failed to Fetch Gear Base Power Score";
    ScheduleGearFetch(requestedId, isGearOwned);
}

void GearPowerScoreDataFetcher::ScheduleFetch() {
    if (_waitAndFetchRoutine) return;
    _waitTimeFetch *= TimeIncreaseRate;
    _waitAndFetchRoutine = _routineRunner.StartRoutine(WaitAndFetch(_waitTimeFetch));
    FetchFailed();
}

void GearPowerScoreDataFetcher::StopFetchRetry() {
    _waitAndFetchRoutine.Stop();
    _waitTimeFetch = InitialWaitTime;
}

void GearPowerScoreDataFetcher::ScheduleGearFetch(const std::string& gearId, bool isGearOwned) {
    if (_waitAndFetchGearRoutine) return;
    _waitTimeFetchGear *= TimeIncreaseRate;
    _waitAndFetchGearRoutine = _routineRunner.StartRoutine(WaitAndFetchGear(_waitTimeFetchGear, gearId, isGearOwned));
    FetchFailed();
}

void GearPowerScoreDataFetcher::StopGearFetchRetry() {
    _waitAndFetchGearRoutine.Stop();
    _waitTimeFetchGear = InitialWaitTime;
}

Routine GearPowerScoreDataFetcher::WaitAndFetch(float seconds) {
    co_await RealSeconds(seconds);
    // Cleared before the fetch, as the weapons' retry is: a failure that comes at once must find no retry pending.
    _waitAndFetchRoutine = {};
    Fetch();
}

Routine GearPowerScoreDataFetcher::WaitAndFetchGear(float seconds, std::string gearId, bool isGearOwned) {
    co_await RealSeconds(seconds);
    // Cleared before the fetch for the same reason.
    _waitAndFetchGearRoutine = {};
    FetchGearPowerScore(gearId, isGearOwned);
}

// The totals

void TotalPowerScoreDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void TotalPowerScoreDataFetcher::Fetch() {
    _fetched = false;
    PowerScoreHandler(_metagameCommunication)
        .GetTotalPowerScore(Guard(this,
                                  [this](const PowerScoreHandler::GetTotalPowerScoreResponse& answer) {
                                      const TotalPowerScore& totals = *answer.powerScore;
                                      _totalPowerScores.Set(TotalWeaponScoreKey, totals.totalWeaponScore);
                                      _totalPowerScores.Set(TotalGearScoreKey, totals.totalGearScore);
                                      _fetched = true;
                                      FetchSucceeded();
                                  }),
                            Guard(this, [this] {
                                _error = "Fetch failed";
                                FetchFailed();
                            }));
}

std::int64_t TotalPowerScoreDataFetcher::GetTotalWeaponPowerScore() const {
    return _totalPowerScores.Get(TotalWeaponScoreKey);
}

std::int64_t TotalPowerScoreDataFetcher::GetTotalGearPowerScore() const {
    return _totalPowerScores.Get(TotalGearScoreKey);
}

}  // namespace karvex::gear
