#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/gear/powerscore/power_score_dictionary.h"
#include "game/gear/powerscore/power_score_handler.h"

namespace karvex::gear {

/// The weapons' scores: the whole collection, or one weapon. Failed requests are asked again after 2, 4, 8... seconds
/// of real time, until they succeed. Each error is kept for `GetError` rather than written to its logger.
class WeaponPowerScoreDataFetcher final : public app::IDataFetcherWithError, public Tracked {
public:
    static constexpr float InitialWaitTime = 1;
    static constexpr float TimeIncreaseRate = 2;

    WeaponPowerScoreDataFetcher(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                                app::IRoutineRunner& routineRunner, PowerScoreDictionary& weaponPowerScores);
    WeaponPowerScoreDataFetcher(const WeaponPowerScoreDataFetcher&) = delete;
    ~WeaponPowerScoreDataFetcher() override;

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    std::string GetError() const override { return _error; }
    void Dispose() override;

    /// One weapon's score: its own when the player owns it, else its base score.
    void FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned);

private:
    void OnAllWeaponsAnswered(const PowerScoreHandler::GetAllItemPowerScoreResponse& answer);
    void OnWeaponAnswered(const std::string& requestedId, bool isWeaponOwned, const ItemPowerScore& answer);
    void OnWeaponFailed(const std::string& requestedId, bool isWeaponOwned);
    void ScheduleFetch();
    void StopFetchRetry();
    void ScheduleWeaponFetch(const std::string& weaponId, bool isWeaponOwned);
    void StopWeaponFetchRetry();

    core::TagLogger _logger;
    metagame::IMetagameCommunication& _metagameCommunication;
    app::IRoutineRunner& _routineRunner;
    PowerScoreDictionary& _weaponPowerScores;
    RoutineHandle _waitAndFetchRoutine;
    RoutineHandle _waitAndFetchWeaponRoutine;
    bool _fetched = false;
    std::string _error;
    float _waitTimeFetch = InitialWaitTime;
    float _waitTimeFetchWeapon = InitialWaitTime;
};

/// The gear's scores, as the weapons' are; the default gear counts 0 until the server says otherwise.
class GearPowerScoreDataFetcher final : public app::IDataFetcherWithError, public Tracked {
public:
    static constexpr float InitialWaitTime = 1;
    static constexpr float TimeIncreaseRate = 2;

    GearPowerScoreDataFetcher(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                              app::IRoutineRunner& routineRunner, PowerScoreDictionary& gearPowerScores);
    GearPowerScoreDataFetcher(const GearPowerScoreDataFetcher&) = delete;
    ~GearPowerScoreDataFetcher() override;

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    std::string GetError() const override { return _error; }
    void Dispose() override;

    /// One gear item's score: its own when the player owns it, else its base score.
    void FetchGearPowerScore(const std::string& gearId, bool isGearOwned);
    /// Seconds that the whole list's next retry waits.
    float WaitTimeFetch() const { return _waitTimeFetch; }

private:
    void OnAllGearsAnswered(const PowerScoreHandler::GetAllItemPowerScoreResponse& answer);
    void OnGearAnswered(const std::string& requestedId, bool isGearOwned, const ItemPowerScore& answer);
    void OnGearFailed(const std::string& requestedId, bool isGearOwned);
    void ScheduleFetch();
    void StopFetchRetry();
    void ScheduleGearFetch(const std::string& gearId, bool isGearOwned);
    void StopGearFetchRetry();

    core::TagLogger _logger;
    metagame::IMetagameCommunication& _metagameCommunication;
    app::IRoutineRunner& _routineRunner;
    PowerScoreDictionary& _gearPowerScores;
    RoutineHandle _waitAndFetchRoutine;
    RoutineHandle _waitAndFetchGearRoutine;
    bool _fetched = false;
    std::string _error;
    float _waitTimeFetch = InitialWaitTime;
    float _waitTimeFetchGear = InitialWaitTime;
};

/// The two totals of the collection; a failure is not asked again.
class TotalPowerScoreDataFetcher final : public app::IDataFetcherWithError, public Tracked {
public:
    static constexpr std::string_view TotalWeaponScoreKey = "totalWeaponScore";
    static constexpr std::string_view TotalGearScoreKey = "totalGearScore";

    TotalPowerScoreDataFetcher(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                               PowerScoreDictionary& totalPowerScores)
        : _logger(logger.WithTags({"total-power", "data-fetcher"})),
          _metagameCommunication(communication),
          _totalPowerScores(totalPowerScores) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    std::string GetError() const override { return _error; }
    void Dispose() override;

    std::int64_t GetTotalPowerScore() const { return GetTotalWeaponPowerScore() + GetTotalGearPowerScore(); }
    std::int64_t GetTotalWeaponPowerScore() const;
    std::int64_t GetTotalGearPowerScore() const;

private:
    core::TagLogger _logger;
    metagame::IMetagameCommunication& _metagameCommunication;
    PowerScoreDictionary& _totalPowerScores;
    std::string _error;
    bool _fetched = false;
};

}  // namespace karvex::gear
