#include "game/gear/powerscore/power_score_orchestrator.h"

#include "game/metagame/records/player_profile.h"

namespace karvex::gear {

PowerScoreDataFetcherOrchestrator::PowerScoreDataFetcherOrchestrator(metagame::IMetagameCommunication& communication,
                                                                     const core::TagLogger& logger,
                                                                     app::IRoutineRunner& routineRunner)
    : _logger(logger.WithTags({"data-orchestrator"})) {
    _weaponPowerScores.emplace(std::string(WeaponsPlayerPrefsKey));
    _weaponFetcher.emplace(logger, communication, routineRunner, *_weaponPowerScores);
    Listen(*_weaponFetcher);
    _weaponPowerScores->PowerScoreUpdated.Subscribe(this, [this] { WeaponPowerScoreUpdated(); });

    // The gear's fetcher stores the default gear's zeros as it is made, before the gear map is listened to.
    _gearPowerScores.emplace(std::string(GearsPlayerPrefsKey));
    _gearFetcher.emplace(logger, communication, routineRunner, *_gearPowerScores);
    Listen(*_gearFetcher);
    _gearPowerScores->PowerScoreUpdated.Subscribe(this, [this] { GearPowerScoreUpdated(); });

    _totalPowerScores.emplace(std::string(TotalPlayerPrefsKey));
    _totalFetcher.emplace(logger, communication, *_totalPowerScores);
    Listen(*_totalFetcher);
    _totalPowerScores->PowerScoreUpdated.Subscribe(this, [this] { TotalPowerScoreUpdated(); });
}

template <class Fetcher>
void PowerScoreDataFetcherOrchestrator::Listen(Fetcher& fetcher) {
    fetcher.FetchSucceeded.Subscribe(this, &PowerScoreDataFetcherOrchestrator::OnFetchSucceeded);
    fetcher.FetchFailed.Subscribe(this, &PowerScoreDataFetcherOrchestrator::OnFetchFailed);
}

void PowerScoreDataFetcherOrchestrator::Fetch() {
    _weaponFetcher->Fetch();
    _gearFetcher->Fetch();
    _totalFetcher->Fetch();
}

bool PowerScoreDataFetcherOrchestrator::IsDataFetched() const {
    return _weaponFetcher->IsDataFetched() && _gearFetcher->IsDataFetched() && _totalFetcher->IsDataFetched();
}

void PowerScoreDataFetcherOrchestrator::OnFetchSucceeded() {
    if (IsDataFetched()) FetchSucceeded();
}

std::string PowerScoreDataFetcherOrchestrator::GetError() const {
    std::string error;
    const auto add = [&error](std::string_view lead, const std::string& text) {
        if (!text.empty()) error.append(lead).append(text).append("\n");
    };
    add("WeaponPowerScoreDataFetcher error: ", _weaponFetcher->GetError());
    add("GearPowerScoreDataFetcher error: ", _gearFetcher->GetError());
    add("TotalPowerScoreDataFetcher error: ", _totalFetcher->GetError());
    return error;
}

void PowerScoreDataFetcherOrchestrator::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    TotalPowerScoreUpdated.Clear();
    WeaponPowerScoreUpdated.Clear();
    GearPowerScoreUpdated.Clear();
    _weaponFetcher->Dispose();
    _gearFetcher->Dispose();
    _totalFetcher->Dispose();
}

bool PowerScoreDataFetcherOrchestrator::HasWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    if (_weaponPowerScores->Has(weaponId)) return true;
    _weaponFetcher->FetchWeaponPowerScore(weaponId, isWeaponOwned);
    return false;
}

std::int64_t PowerScoreDataFetcherOrchestrator::GetWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    return HasWeaponPowerScore(weaponId, isWeaponOwned) ? _weaponPowerScores->Get(weaponId) : 0;
}

void PowerScoreDataFetcherOrchestrator::FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    _weaponFetcher->FetchWeaponPowerScore(weaponId, isWeaponOwned);
}

void PowerScoreDataFetcherOrchestrator::SetWeaponPowerScore(const metagame::PlayerWeaponInfo& info) {
    _weaponPowerScores->Set(info.weaponId, info.powerScore);
}

bool PowerScoreDataFetcherOrchestrator::HasGearPowerScore(const std::string& gearId, bool isGearOwned) {
    if (_gearPowerScores->Has(gearId)) return true;
    _gearFetcher->FetchGearPowerScore(gearId, isGearOwned);
    return false;
}

std::int64_t PowerScoreDataFetcherOrchestrator::GetGearPowerScore(const std::string& gearId, bool isGearOwned) {
    return HasGearPowerScore(gearId, isGearOwned) ? _gearPowerScores->Get(gearId) : 0;
}

void PowerScoreDataFetcherOrchestrator::FetchGearPowerScore(const std::string& gearId, bool isGearOwned) {
    _gearFetcher->FetchGearPowerScore(gearId, isGearOwned);
}

void PowerScoreDataFetcherOrchestrator::SetGearPowerScore(const metagame::PlayerGearInfo& info) {
    _gearPowerScores->Set(info.gearId, info.powerScore);
}

}  // namespace karvex::gear
