#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/gear/powerscore/power_score_fetchers.h"

namespace karvex::metagame {
struct PlayerWeaponInfo;
struct PlayerGearInfo;
}  // namespace karvex::metagame

namespace karvex::gear {

/// Owns the three stores of scores and their fetchers, answers what screens ask, and passes their events on.
class PowerScoreDataFetcherOrchestrator final : public app::IDataFetcherWithError, public Tracked {
public:
    static constexpr std::string_view WeaponsPlayerPrefsKey = "PowerScoresWeapons";
    static constexpr std::string_view GearsPlayerPrefsKey = "PowerScoresGears";
    static constexpr std::string_view TotalPlayerPrefsKey = "PowerScoresTotal";

    PowerScoreDataFetcherOrchestrator(metagame::IMetagameCommunication& communication, const core::TagLogger& logger,
                                      app::IRoutineRunner& routineRunner);

    Signal<> TotalPowerScoreUpdated;
    Signal<> WeaponPowerScoreUpdated;
    Signal<> GearPowerScoreUpdated;

    /// The weapons, the gear and the totals, in that order.
    void Fetch() override;
    bool IsDataFetched() const override;
    std::string GetError() const override;
    void Dispose() override;

    std::int64_t GetTotalPowerScore() const { return _totalPowerScoreDataFetcher->GetTotalPowerScore(); }
    std::int64_t GetTotalWeaponPowerScore() const { return _totalPowerScoreDataFetcher->GetTotalWeaponPowerScore(); }
    std::int64_t GetTotalGearPowerScore() const { return _totalPowerScoreDataFetcher->GetTotalGearPowerScore(); }
    void FetchTotalPowerScore() { _totalPowerScoreDataFetcher->Fetch(); }

    /// Without a score, these start the item's own fetch.
    bool HasWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned);
    std::int64_t GetWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned);
    void FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned);
    void SetWeaponPowerScore(const metagame::PlayerWeaponInfo& info);
    bool HasGearPowerScore(const std::string& gearId, bool isGearOwned);
    std::int64_t GetGearPowerScore(const std::string& gearId, bool isGearOwned);
    void FetchGearPowerScore(const std::string& gearId, bool isGearOwned);
    void SetGearPowerScore(const metagame::PlayerGearInfo& info);

    /// The two fetchers, for the tests that follow their retries.
    WeaponPowerScoreDataFetcher& WeaponFetcher() { return *_weaponPowerScoreDataFetcher; }
    GearPowerScoreDataFetcher& GearFetcher() { return *_gearPowerScoreDataFetcher; }

private:
    void OnFetchSucceeded();
    void OnFetchFailed() { FetchFailed(); }

    template <class Fetcher>
    void Listen(Fetcher& fetcher);

    core::TagLogger _logger;
    // Each made in the constructor's body, a map before its fetcher, and each kind listened to before the next is
    // made. A fetcher only refers to its map, so the maps need an owner here, the totals' one too (it is read through
    // its fetcher); a fetcher's destructor, run after its map's, touches only its own retries.
    std::optional<WeaponPowerScoreDataFetcher> _weaponPowerScoreDataFetcher;
    std::optional<GearPowerScoreDataFetcher> _gearPowerScoreDataFetcher;
    std::optional<TotalPowerScoreDataFetcher> _totalPowerScoreDataFetcher;
    std::optional<PowerScoreDictionary> _weaponPowerScores;
    std::optional<PowerScoreDictionary> _gearPowerScores;
    std::optional<PowerScoreDictionary> _totalPowerScores;
};

}  // namespace karvex::gear
