/*
 * Runs the weapon, gear and total score fetchers as one data fetcher and answers score lookups.
 * The constructor pairs each fetcher with a map, then ties the map's update event to a public
 * signal and the fetcher's outcome events to shared handlers. Success is announced once all three
 * report their data fetched, while a failure is passed on as it comes. Item lookups read the map
 * first and ask the fetcher when it has no score, so a caller answered with 0 listens for the
 * update signal and asks again.
 */
#include "game/gear/powerscore/power_score_orchestrator.h"

#include "game/metagame/records/player_profile.h"

namespace karvex::gear {

PowerScoreDataFetcherOrchestrator::PowerScoreDataFetcherOrchestrator(metagame::IMetagameCommunication& communication,
                                                                     const core::TagLogger& logger,
                                                                     app::IRoutineRunner& routineRunner)
    : _logger(logger.WithTags({"data-orchestrator"})) {
    _weaponPowerScores.emplace(std::string(WeaponsPlayerPrefsKey));
    _weaponPowerScoreDataFetcher.emplace(logger, communication, routineRunner, *_weaponPowerScores);
    Listen(*_weaponPowerScoreDataFetcher);
    // Tied to the map rather than to the fetcher's outcome events, because SetWeaponPowerScore
    // writes to the map without any fetch.
    _weaponPowerScores->PowerScoreUpdated.Subscribe(this, [this] { WeaponPowerScoreUpdated(); });

    // The gear's fetcher stores the default gear's zeros as it is made, before the gear map is listened to.
    _gearPowerScores.emplace(std::string(GearsPlayerPrefsKey));
    _gearPowerScoreDataFetcher.emplace(logger, communication, routineRunner, *_gearPowerScores);
    Listen(*_gearPowerScoreDataFetcher);
    _gearPowerScores->PowerScoreUpdated.Subscribe(this, [this] { GearPowerScoreUpdated(); });

    _totalPowerScores.emplace(std::string(TotalPlayerPrefsKey));
    _totalPowerScoreDataFetcher.emplace(logger, communication, *_totalPowerScores);
    Listen(*_totalPowerScoreDataFetcher);
    _totalPowerScores->PowerScoreUpdated.Subscribe(this, [this] { TotalPowerScoreUpdated(); });
}

template <class Fetcher>
void PowerScoreDataFetcherOrchestrator::Listen(Fetcher& fetcher) {
    fetcher.FetchSucceeded.Subscribe(this, &PowerScoreDataFetcherOrchestrator::OnFetchSucceeded);
    fetcher.FetchFailed.Subscribe(this, &PowerScoreDataFetcherOrchestrator::OnFetchFailed);
}

void PowerScoreDataFetcherOrchestrator::Fetch() {
    _weaponPowerScoreDataFetcher->Fetch();
    _gearPowerScoreDataFetcher->Fetch();
    _totalPowerScoreDataFetcher->Fetch();
}

bool PowerScoreDataFetcherOrchestrator::IsDataFetched() const {
    return _weaponPowerScoreDataFetcher->IsDataFetched() && _gearPowerScoreDataFetcher->IsDataFetched() &&
           _totalPowerScoreDataFetcher->IsDataFetched();
}

// Runs for whichever fetcher finishes: if weapons and gear come in first, both calls stay silent
// and the totals' call raises FetchSucceeded. This relies on a fetcher counting as fetched by the
// time it raises its event. A later success, such as a refresh of the totals, can raise it again.
void PowerScoreDataFetcherOrchestrator::OnFetchSucceeded() {
    if (IsDataFetched()) FetchSucceeded();
}

std::string PowerScoreDataFetcherOrchestrator::GetError() const {
    std::string error;
    // Fetchers without an error add no line, so no errors give an empty string. If only the gear
    // reports "timeout", the result is "GearPowerScoreDataFetcher error: timeout" and a line
    // break.
    const auto add = [&error](std::string_view lead, const std::string& text) {
        if (!text.empty()) error.append(lead).append(text).append("\n");
    };
    add("WeaponPowerScoreDataFetcher error: ", _weaponPowerScoreDataFetcher->GetError());
    add("GearPowerScoreDataFetcher error: ", _gearPowerScoreDataFetcher->GetError());
    add("TotalPowerScoreDataFetcher error: ", _totalPowerScoreDataFetcher->GetError());
    return error;
}

void PowerScoreDataFetcherOrchestrator::Dispose() {
    // The public signals are cleared first, so anything a fetcher raises while it is being
    // disposed of reaches no outside listener.
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    TotalPowerScoreUpdated.Clear();
    WeaponPowerScoreUpdated.Clear();
    GearPowerScoreUpdated.Clear();
    _weaponPowerScoreDataFetcher->Dispose();
    _gearPowerScoreDataFetcher->Dispose();
    _totalPowerScoreDataFetcher->Dispose();
}

// A query with a side effect: a miss starts a fetch and still returns false. Ownership matters
// only on a miss, where it is handed to the fetcher.
bool PowerScoreDataFetcherOrchestrator::HasWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    if (_weaponPowerScores->Has(weaponId)) return true;
    _weaponPowerScoreDataFetcher->FetchWeaponPowerScore(weaponId, isWeaponOwned);
    return false;
}

std::int64_t PowerScoreDataFetcherOrchestrator::GetWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    return HasWeaponPowerScore(weaponId, isWeaponOwned) ? _weaponPowerScores->Get(weaponId) : 0;
}

// Asks the fetcher even when the map already has a score, unlike the lookups above.
void PowerScoreDataFetcherOrchestrator::FetchWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    _weaponPowerScoreDataFetcher->FetchWeaponPowerScore(weaponId, isWeaponOwned);
}

void PowerScoreDataFetcherOrchestrator::SetWeaponPowerScore(const metagame::PlayerWeaponInfo& info) {
    _weaponPowerScores->Set(info.weaponId, info.powerScore);
}

bool PowerScoreDataFetcherOrchestrator::HasGearPowerScore(const std::string& gearId, bool isGearOwned) {
    if (_gearPowerScores->Has(gearId)) return true;
    _gearPowerScoreDataFetcher->FetchGearPowerScore(gearId, isGearOwned);
    return false;
}

// 0 also stands for a missing score, so a caller that must tell the two apart asks
// HasGearPowerScore first.
std::int64_t PowerScoreDataFetcherOrchestrator::GetGearPowerScore(const std::string& gearId, bool isGearOwned) {
    return HasGearPowerScore(gearId, isGearOwned) ? _gearPowerScores->Get(gearId) : 0;
}

void PowerScoreDataFetcherOrchestrator::FetchGearPowerScore(const std::string& gearId, bool isGearOwned) {
    _gearPowerScoreDataFetcher->FetchGearPowerScore(gearId, isGearOwned);
}

// Stores the score that came with the item's record, so an upgrade needs no request for it.
void PowerScoreDataFetcherOrchestrator::SetGearPowerScore(const metagame::PlayerGearInfo& info) {
    _gearPowerScores->Set(info.gearId, info.powerScore);
}

}  // namespace karvex::gear
