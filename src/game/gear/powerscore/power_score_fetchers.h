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

/// The scores of one kind of item: the whole collection, or one item. Failed requests are asked again after 2, 4,
/// 8... seconds of real time, until they succeed. The weapons' and the gear's fetchers share it, so the map it fills,
/// the single item's retry and its wait are named for an item rather than for a weapon or a piece of gear. Each error
/// is kept for `GetError` rather than written to its logger.
class ItemPowerScoreDataFetcher : public app::IDataFetcherWithError, public Tracked {
public:
    static constexpr float InitialWaitTime = 1;
    static constexpr float TimeIncreaseRate = 2;

    ItemPowerScoreDataFetcher(const ItemPowerScoreDataFetcher&) = delete;
    ~ItemPowerScoreDataFetcher() override;

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    std::string GetError() const override { return _error; }
    void Dispose() override;

    /// One item's score: its own when the player owns it, else its base score.
    void FetchItemPowerScore(const std::string& id, bool isOwned);

    float WaitTimeFetch() const { return _waitTimeFetch; }

protected:
    enum class Kind { Weapon, Gear };

    ItemPowerScoreDataFetcher(Kind kind, const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                              app::IRoutineRunner& routineRunner, PowerScoreDictionary& scores);

    PowerScoreDictionary& _scores;

private:
    void OnAllAnswered(const PowerScoreHandler::GetAllItemPowerScoreResponse& answer);
    void OnItemAnswered(const std::string& requestedId, bool isOwned, const ItemPowerScore& answer);
    void OnItemFailed(const std::string& requestedId, bool isOwned);
    void ScheduleFetch();
    void StopFetchRetry();
    void ScheduleItemFetch(const std::string& id, bool isOwned);
    void StopItemFetchRetry();
    Routine WaitAndFetch(float seconds);
    Routine WaitAndFetchItem(float seconds, std::string id, bool isOwned);

    Kind _kind;
    core::TagLogger _logger;
    metagame::IMetagameCommunication& _metagameCommunication;
    app::IRoutineRunner& _routineRunner;
    RoutineHandle _waitAndFetchRoutine;
    RoutineHandle _waitAndFetchItemRoutine;
    bool _fetched = false;
    std::string _error;
    float _waitTimeFetch = InitialWaitTime;
    float _waitTimeFetchItem = InitialWaitTime;
};

/// The weapons' scores.
class WeaponPowerScoreDataFetcher final : public ItemPowerScoreDataFetcher {
public:
    WeaponPowerScoreDataFetcher(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                                app::IRoutineRunner& routineRunner, PowerScoreDictionary& weaponPowerScores)
        : ItemPowerScoreDataFetcher(Kind::Weapon, logger, communication, routineRunner, weaponPowerScores) {}

    void FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
        FetchItemPowerScore(weaponId, isWeaponOwned);
    }
};

/// The gear's scores. The default gear counts 0 until the server says otherwise.
class GearPowerScoreDataFetcher final : public ItemPowerScoreDataFetcher {
public:
    GearPowerScoreDataFetcher(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                              app::IRoutineRunner& routineRunner, PowerScoreDictionary& gearPowerScores);

    void FetchGearPowerScore(const std::string& gearId, bool isGearOwned) { FetchItemPowerScore(gearId, isGearOwned); }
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
