#include "game/gear/powerscore/power_score_fetchers.h"

#include <functional>
#include <utility>

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "game/app/holdings.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::gear {

namespace {

using ListAnswer = PowerScoreHandler::GetAllItemPowerScoreResponse;
using ItemAnswer = PowerScoreHandler::GetItemPowerScoreResponse;
/// One of the handler's requests for a single item's score.
using ItemRequest = void (PowerScoreHandler::*)(const std::string&, PowerScoreHandler::Success<ItemAnswer>,
                                                PowerScoreHandler::Failure) const;

/// A score of a weapon whose own fetch has started with no score to set aside.
constexpr std::int64_t WeaponWithoutScoreMarker = -2;
constexpr std::int64_t GearMarker = -1;

// The weapon and the gear fetchers take the steps below alike. Each has two retries of its own, the whole list's and
// a single item's, and each retry a pending routine and a wait.

/// Waits, forgets the pending retry, then fetches again. Offline the fetch fails before it returns, and that failure
/// must find no retry pending, or the retries would end there.
Routine WaitAndFetch(float seconds, RoutineHandle* pending, std::function<void()> fetch) {
    co_await RealSeconds(seconds);
    *pending = {};
    fetch();
}

/// Doubles the wait, starts the retry after it and raises the fetcher's `FetchFailed`. While a retry is pending, a
/// failure changes nothing and raises nothing.
template <class Fetcher>
void ScheduleRetry(Fetcher& fetcher, app::IRoutineRunner& runner, RoutineHandle& pending, float& wait,
                   std::function<void()> fetch) {
    if (pending) return;
    wait *= Fetcher::TimeIncreaseRate;
    pending = runner.StartRoutine(WaitAndFetch(wait, &pending, std::move(fetch)));
    fetcher.FetchFailed();
}

/// Stops the pending retry, if any, so that the next failure schedules a new one after the initial wait, doubled.
template <class Fetcher>
void StopRetry(RoutineHandle& pending, float& wait) {
    pending.Stop();
    wait = Fetcher::InitialWaitTime;
}

/// Stores a whole list's answer. Each score is announced as it is stored, as a single answer's would be.
void StoreList(PowerScoreDictionary& scores, const ListAnswer& answer, std::string& error, bool& fetched) {
    PowerScoreDictionary::Entries entries;
    entries.reserve(answer.scores->size());
    for (const ItemPowerScore& score : *answer.scores) entries.emplace_back(score.id, score.score);
    scores.SetMany(entries);
    error.clear();
    fetched = true;
}

/// Sends one item's request; its answer or failure comes back to the fetcher with the id and owned flag asked for.
template <class Fetcher>
void RequestItem(Fetcher* fetcher, metagame::IMetagameCommunication& communication, ItemRequest request,
                 const std::string& id, bool isOwned,
                 void (Fetcher::*answered)(const std::string&, bool, const ItemPowerScore&),
                 void (Fetcher::*failed)(const std::string&, bool)) {
    auto success = Guard(fetcher, [fetcher, answered, id, isOwned](const ItemAnswer& answer) {
        (fetcher->*answered)(id, isOwned, *answer.itemScore);
    });
    auto failure = Guard(fetcher, [fetcher, failed, id, isOwned] { (fetcher->*failed)(id, isOwned); });
    const PowerScoreHandler handler(communication);
    (handler.*request)(id, std::move(success), std::move(failure));
}

/// An answer of 0 is a score that the server has not calculated yet: it is stored, and the error says so.
void StoreUncalculated(PowerScoreDictionary& scores, const ItemPowerScore& answer, bool isOwned, std::string& error) {
    scores.Set(answer.id, 0);
    error = isOwned ? "Power Score not calculated" : "Base Power Score not calculated";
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

void WeaponPowerScoreDataFetcher::OnAllWeaponsAnswered(const ListAnswer& answer) {
    StoreList(_weaponPowerScores, answer, _error, _fetched);
    FetchSucceeded();
    StopFetchRetry();
}

void WeaponPowerScoreDataFetcher::FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    // A score is set aside as its negation (0 stays 0, and is written again); none becomes the marker.
    const std::int64_t current = _weaponPowerScores.Get(weaponId);
    _weaponPowerScores.Set(weaponId, _weaponPowerScores.Has(weaponId) ? -current : WeaponWithoutScoreMarker);
    RequestItem(this, _metagameCommunication,
                isWeaponOwned ? &PowerScoreHandler::GetWeaponPowerScore : &PowerScoreHandler::GetWeaponBasePowerScore,
                weaponId, isWeaponOwned, &WeaponPowerScoreDataFetcher::OnWeaponAnswered,
                &WeaponPowerScoreDataFetcher::OnWeaponFailed);
}

void WeaponPowerScoreDataFetcher::OnWeaponAnswered(const std::string& requestedId, bool isWeaponOwned,
                                                   const ItemPowerScore& answer) {
    if (answer.score == 0) {
        StoreUncalculated(_weaponPowerScores, answer, isWeaponOwned, _error);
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
    ScheduleRetry(*this, _routineRunner, _waitAndFetchRoutine, _waitTimeFetch, [this] { Fetch(); });
}

void WeaponPowerScoreDataFetcher::StopFetchRetry() {
    StopRetry<WeaponPowerScoreDataFetcher>(_waitAndFetchRoutine, _waitTimeFetch);
}

void WeaponPowerScoreDataFetcher::ScheduleWeaponFetch(const std::string& weaponId, bool isWeaponOwned) {
    ScheduleRetry(*this, _routineRunner, _waitAndFetchWeaponRoutine, _waitTimeFetchWeapon,
                  [this, weaponId, isWeaponOwned] { FetchWeaponPowerScore(weaponId, isWeaponOwned); });
}

void WeaponPowerScoreDataFetcher::StopWeaponFetchRetry() {
    StopRetry<WeaponPowerScoreDataFetcher>(_waitAndFetchWeaponRoutine, _waitTimeFetchWeapon);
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

void GearPowerScoreDataFetcher::OnAllGearsAnswered(const ListAnswer& answer) {
    StoreList(_gearPowerScores, answer, _error, _fetched);
    FetchSucceeded();
    StopFetchRetry();
}

void GearPowerScoreDataFetcher::FetchGearPowerScore(const std::string& gearId, bool isGearOwned) {
    // Negative, so the map keeps the marker without writing or announcing it.
    _gearPowerScores.Set(gearId, GearMarker);
    RequestItem(this, _metagameCommunication,
                isGearOwned ? &PowerScoreHandler::GetGearPowerScore : &PowerScoreHandler::GetGearBasePowerScore, gearId,
                isGearOwned, &GearPowerScoreDataFetcher::OnGearAnswered, &GearPowerScoreDataFetcher::OnGearFailed);
}

void GearPowerScoreDataFetcher::OnGearAnswered(const std::string& requestedId, bool isGearOwned,
                                               const ItemPowerScore& answer) {
    if (answer.score == 0) {
        StoreUncalculated(_gearPowerScores, answer, isGearOwned, _error);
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
    ScheduleRetry(*this, _routineRunner, _waitAndFetchRoutine, _waitTimeFetch, [this] { Fetch(); });
}

void GearPowerScoreDataFetcher::StopFetchRetry() {
    StopRetry<GearPowerScoreDataFetcher>(_waitAndFetchRoutine, _waitTimeFetch);
}

void GearPowerScoreDataFetcher::ScheduleGearFetch(const std::string& gearId, bool isGearOwned) {
    ScheduleRetry(*this, _routineRunner, _waitAndFetchGearRoutine, _waitTimeFetchGear,
                  [this, gearId, isGearOwned] { FetchGearPowerScore(gearId, isGearOwned); });
}

void GearPowerScoreDataFetcher::StopGearFetchRetry() {
    StopRetry<GearPowerScoreDataFetcher>(_waitAndFetchGearRoutine, _waitTimeFetchGear);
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
