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

}  // namespace

ItemPowerScoreDataFetcher::ItemPowerScoreDataFetcher(Kind kind, const core::TagLogger& logger,
                                                     metagame::IMetagameCommunication& communication,
                                                     app::IRoutineRunner& routineRunner, PowerScoreDictionary& scores)
    : _scores(scores),
      _kind(kind),
      _logger(logger.WithTags({kind == Kind::Weapon ? "weapon-power-score" : "gear-power-score", "data-fetcher"})),
      _metagameCommunication(communication),
      _routineRunner(routineRunner) {}

ItemPowerScoreDataFetcher::~ItemPowerScoreDataFetcher() {
    // Disposing leaves a pending retry running; a fetcher that is gone must not be called back by it.
    _waitAndFetchRoutine.Stop();
    _waitAndFetchItemRoutine.Stop();
}

void ItemPowerScoreDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void ItemPowerScoreDataFetcher::Fetch() {
    _fetched = false;
    const PowerScoreHandler handler(_metagameCommunication);
    auto success = Guard(this, &ItemPowerScoreDataFetcher::OnAllAnswered);
    auto failure = Guard(this, [this] {
        _error =
            _kind == Kind::Weapon ? "Failed to Fetch All Weapons Power Score" : "Failed to Fetch All Gears Power Score";
        ScheduleFetch();
    });
    if (_kind == Kind::Weapon) {
        handler.GetAllWeaponsPowerScore(std::move(success), std::move(failure));
    } else {
        handler.GetAllGearsPowerScore(std::move(success), std::move(failure));
    }
}

void ItemPowerScoreDataFetcher::OnAllAnswered(const PowerScoreHandler::GetAllItemPowerScoreResponse& answer) {
    // Each score is announced as it is stored, as a single answer's would be.
    PowerScoreDictionary::Entries entries;
    entries.reserve(answer.scores->size());
    for (const ItemPowerScore& score : *answer.scores) entries.emplace_back(score.id, score.score);
    _scores.SetMany(entries);
    _error.clear();
    _fetched = true;
    FetchSucceeded();
    StopFetchRetry();
}

void ItemPowerScoreDataFetcher::FetchItemPowerScore(const std::string& id, bool isOwned) {
    if (_kind == Kind::Weapon) {
        const std::int64_t current = _scores.Get(id);
        _scores.Set(id, _scores.Has(id) ? -current : WeaponWithoutScoreMarker);
    } else {
        _scores.Mark(id, GearMarker);
    }
    const PowerScoreHandler handler(_metagameCommunication);
    auto success = Guard(this, [this, id, isOwned](const PowerScoreHandler::GetItemPowerScoreResponse& answer) {
        OnItemAnswered(id, isOwned, *answer.itemScore);
    });
    auto failure = Guard(this, [this, id, isOwned] { OnItemFailed(id, isOwned); });
    if (_kind == Kind::Weapon) {
        if (isOwned) {
            handler.GetWeaponPowerScore(id, std::move(success), std::move(failure));
        } else {
            handler.GetWeaponBasePowerScore(id, std::move(success), std::move(failure));
        }
    } else if (isOwned) {
        handler.GetGearPowerScore(id, std::move(success), std::move(failure));
    } else {
        handler.GetGearBasePowerScore(id, std::move(success), std::move(failure));
    }
}

void ItemPowerScoreDataFetcher::OnItemAnswered(const std::string& requestedId, bool isOwned,
                                               const ItemPowerScore& answer) {
    if (answer.score == 0) {
        _scores.Set(answer.id, 0);
        _error = isOwned ? "Power Score not calculated" : "Base Power Score not calculated";
        ScheduleItemFetch(requestedId, isOwned);
        return;
    }
    if (_kind == Kind::Gear && _scores.Get(answer.id) == answer.score) return;
    _scores.Set(answer.id, answer.score);
    _error.clear();
    _fetched = true;
    if (!isOwned || _kind == Kind::Gear) StopItemFetchRetry();
}

void ItemPowerScoreDataFetcher::OnItemFailed(const std::string& requestedId, bool isOwned) {
    if (_kind == Kind::Weapon) {
        _error = isOwned ? "Failed to Fetch Weapon Power Score" : "Failed to Fetch Weapon Base Power Score";
    } else {
        _error = isOwned ? "Failed to Fetch Gear Power Score" : "Failed to Fetch Gear Base Power Score";
    }
    ScheduleItemFetch(requestedId, isOwned);
}

void ItemPowerScoreDataFetcher::ScheduleFetch() {
    if (_waitAndFetchRoutine) return;
    _waitTimeFetch *= TimeIncreaseRate;
    _waitAndFetchRoutine = _routineRunner.StartRoutine(WaitAndFetch(_waitTimeFetch));
    FetchFailed();
}

void ItemPowerScoreDataFetcher::StopFetchRetry() {
    _waitAndFetchRoutine.Stop();
    _waitTimeFetch = InitialWaitTime;
}

void ItemPowerScoreDataFetcher::ScheduleItemFetch(const std::string& id, bool isOwned) {
    if (_waitAndFetchItemRoutine) return;
    _waitTimeFetchItem *= TimeIncreaseRate;
    _waitAndFetchItemRoutine = _routineRunner.StartRoutine(WaitAndFetchItem(_waitTimeFetchItem, id, isOwned));
    FetchFailed();
}

void ItemPowerScoreDataFetcher::StopItemFetchRetry() {
    _waitAndFetchItemRoutine.Stop();
    _waitTimeFetchItem = InitialWaitTime;
}

Routine ItemPowerScoreDataFetcher::WaitAndFetch(float seconds) {
    co_await RealSeconds(seconds);
    // Offline the fetch fails before it returns, and that failure must find no retry pending.
    _waitAndFetchRoutine = {};
    Fetch();
}

Routine ItemPowerScoreDataFetcher::WaitAndFetchItem(float seconds, std::string id, bool isOwned) {
    co_await RealSeconds(seconds);
    // Cleared before the fetch for the same reason as the whole list's retry.
    _waitAndFetchItemRoutine = {};
    FetchItemPowerScore(id, isOwned);
}

GearPowerScoreDataFetcher::GearPowerScoreDataFetcher(const core::TagLogger& logger,
                                                     metagame::IMetagameCommunication& communication,
                                                     app::IRoutineRunner& routineRunner,
                                                     PowerScoreDictionary& gearPowerScores)
    : ItemPowerScoreDataFetcher(Kind::Gear, logger, communication, routineRunner, gearPowerScores) {
    const GearManager* gearManager = app::Holdings::Find<GearManager>();
    // Without the gear manager there is no catalogue to name the default gear; the scores then start as stored.
    if (!gearManager) return;
    PowerScoreDictionary::Entries defaults;
    for (const Ref<GearData>& gear : gearManager->GetDefaultGears()) {
        if (gear && !_scores.Has(gear->UniqueId())) defaults.emplace_back(gear->UniqueId(), 0);
    }
    _scores.SetMany(defaults);
}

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
