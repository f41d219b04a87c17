#include "game/gear/powerscore/power_score_orchestrator.h"

#include "game/metagame/records/player_profile.h"

namespace karvex::gear {

PowerScoreDataFetcherOrchestrator::PowerScoreDataFetcherOrchestrator(metagame::IMetagameCommunication& communication,
                                                                     const core::TagLogger& logger,
                                                                     app::IRoutineRunner& routineRunner)
    : _logger(logger.WithTags({"data-orchestrator"})),
      _weaponPowerScores(std::string(WeaponsPlayerPrefsKey)),
      _weaponFetcher(logger, communication, routineRunner, _weaponPowerScores),
      _gearPowerScores(std::string(GearsPlayerPrefsKey)),
      _gearFetcher(logger, communication, routineRunner, _gearPowerScores),
      _totalPowerScores(std::string(TotalPlayerPrefsKey)),
      _totalFetcher(logger, communication, _totalPowerScores) {
    // Members are all built before the body runs, so the maps and fetchers are made weapons first, then gear, then
    // totals, and only then listened to. Making them sends nothing, and the gear's default zeros, stored while its
    // fetcher is made, are not relayed, as when each is listened to right after it is made.
    for (app::IDataFetcher* fetcher :
         {static_cast<app::IDataFetcher*>(&_weaponFetcher), static_cast<app::IDataFetcher*>(&_gearFetcher),
          static_cast<app::IDataFetcher*>(&_totalFetcher)}) {
        fetcher->FetchSucceeded.Subscribe(this, &PowerScoreDataFetcherOrchestrator::OnFetchSucceeded);
        fetcher->FetchFailed.Subscribe(this, &PowerScoreDataFetcherOrchestrator::OnFetchFailed);
    }
    _weaponPowerScores.PowerScoreUpdated.Subscribe(this, [this] { WeaponPowerScoreUpdated(); });
    _gearPowerScores.PowerScoreUpdated.Subscribe(this, [this] { GearPowerScoreUpdated(); });
    _totalPowerScores.PowerScoreUpdated.Subscribe(this, [this] { TotalPowerScoreUpdated(); });
}

void PowerScoreDataFetcherOrchestrator::Fetch() {
    _weaponFetcher.Fetch();
    _gearFetcher.Fetch();
    _totalFetcher.Fetch();
}

bool PowerScoreDataFetcherOrchestrator::IsDataFetched() const {
    return _weaponFetcher.IsDataFetched() && _gearFetcher.IsDataFetched() && _totalFetcher.IsDataFetched();
}

void PowerScoreDataFetcherOrchestrator::OnFetchSucceeded() {
    if (IsDataFetched()) FetchSucceeded();
}

std::string PowerScoreDataFetcherOrchestrator::GetError() const {
    std::string error;
    const auto add = [&error](std::string_view lead, const std::string& text) {
        if (!text.empty()) error.append(lead).append(text).append("\n");
    };
    add("WeaponPowerScoreDataFetcher error: ", _weaponFetcher.GetError());
    add("GearPowerScoreDataFetcher error: ", _gearFetcher.GetError());
    add("TotalPowerScoreDataFetcher error: ", _totalFetcher.GetError());
    return error;
}

void PowerScoreDataFetcherOrchestrator::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    TotalPowerScoreUpdated.Clear();
    WeaponPowerScoreUpdated.Clear();
    GearPowerScoreUpdated.Clear();
    _weaponFetcher.Dispose();
    _gearFetcher.Dispose();
    _totalFetcher.Dispose();
}

bool PowerScoreDataFetcherOrchestrator::HasWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    if (_weaponPowerScores.Has(weaponId)) return true;
    _weaponFetcher.FetchWeaponPowerScore(weaponId, isWeaponOwned);
    return false;
}

std::int64_t PowerScoreDataFetcherOrchestrator::GetWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    return HasWeaponPowerScore(weaponId, isWeaponOwned) ? _weaponPowerScores.Get(weaponId) : 0;
}

void PowerScoreDataFetcherOrchestrator::FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    _weaponFetcher.FetchWeaponPowerScore(weaponId, isWeaponOwned);
}

void PowerScoreDataFetcherOrchestrator::SetWeaponPowerScore(const metagame::PlayerWeaponInfo& info) {
    _weaponPowerScores.Set(info.weaponId, info.powerScore);
}

bool PowerScoreDataFetcherOrchestrator::HasGearPowerScore(const std::string& gearId, bool isGearOwned) {
    if (_gearPowerScores.Has(gearId)) return true;
    _gearFetcher.FetchGearPowerScore(gearId, isGearOwned);
    return false;
}

std::int64_t PowerScoreDataFetcherOrchestrator::GetGearPowerScore(const std::string& gearId, bool isGearOwned) {
    return HasGearPowerScore(gearId, isGearOwned) ? _gearPowerScores.Get(gearId) : 0;
}

void PowerScoreDataFetcherOrchestrator::FetchGearPowerScore(const std::string& gearId, bool isGearOwned) {
    _gearFetcher.FetchGearPowerScore(gearId, isGearOwned);
}

void PowerScoreDataFetcherOrchestrator::SetGearPowerScore(const metagame::PlayerGearInfo& info) {
    _gearPowerScores.Set(info.gearId, info.powerScore);
}

}  // namespace karvex::gear
