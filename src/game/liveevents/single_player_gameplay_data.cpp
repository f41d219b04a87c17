/*
 * Builds the record of one campaign mission run and hands it to the reporter that the live-events
 * service holds. The collector gathers shots and kills while the mission runs; FinishLevel or
 * ExitLevelWithoutFinishing then copies the shots and the elapsed time into the record. Publish
 * sends the record as it stands, so one of those two has to come first, or the record goes out
 * without shots and with a time of zero.
 */
#include "game/liveevents/single_player_gameplay_data.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/numbers.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/liveevents/reporting/gameplay_data_reporter.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents {

void SinglePlayerGameplayData::Shot::Hit::Describe(Fields& fields) {
    fields("isTarget", isTarget);
    fields("isHeadshot", isHeadshot);
    fields("isKillShot", isKillShot);
    fields("isScenery", isScenery);
    fields("isDestructable", isDestructable);
    fields("isDestroyed", isDestroyed);
}

void SinglePlayerGameplayData::Shot::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("hits", hits);
}

// The parameters run city, level, type, while the id puts the type between the two numbers. The
// collector's constructor takes them in the id's order, so mind the swap when calling either.
std::string SinglePlayerGameplayData::FormatLevelID(int cityNumber, int levelNumber, std::string_view levelType) {
    return Format("City{0:D2}{1}{2:D3}", cityNumber, levelType, levelNumber);
}

void SinglePlayerGameplayData::Describe(Fields& fields) {
    fields("levelID", levelID);
    fields("shots", shots);
    fields("targetsKilled", targetsKilled);
    fields("timeElapsedInSeconds", timeElapsedInSeconds);
    fields("victory", victory);
    fields("finished", finished);
}

void SinglePlayerGameplayDataCollector::Publish() const {
    // A level played without the game's root (the tools) has no service to report to.
    if (!App::IsValid()) return;
    _logger.Log("Publishing {0}: {1} shots, finished {2}", _gameplayData.levelID,
                _gameplayData.shots ? _gameplayData.shots->size() : 0, _gameplayData.finished);
    // The reporter is looked up at each publish, so one set on the service during the mission
    // receives the record.
    App::ServicesProvider().GetLiveEventsService().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(
        _gameplayData);
}

SinglePlayerGameplayDataCollector::SinglePlayerGameplayDataCollector(int cityNumber, std::string_view levelType,
                                                                     int levelNumber)
    : _logger({"single-player-gameplay-data-reporter", "single-player-collector"}),
      _gameplayData{.levelID = SinglePlayerGameplayData::FormatLevelID(cityNumber, levelNumber, levelType)},
      _initialTimestamp(Time::Now()) {}

void SinglePlayerGameplayDataCollector::FinishLevel(bool victory) {
    _gameplayData.finished = true;
    _gameplayData.victory = victory;
    AssignShots();
    AssignTime();
}

// Leaves the victory flag alone: it is false unless FinishLevel has set it.
void SinglePlayerGameplayDataCollector::ExitLevelWithoutFinishing() {
    _gameplayData.finished = false;
    AssignShots();
    AssignTime();
}

void SinglePlayerGameplayDataCollector::AssignShots() {
    // Copied, not moved, so that ending the run again gives the same shots. With none, the
    // optional stays empty instead of holding an empty list.
    if (!_shots.empty()) _gameplayData.shots = _shots;
}

void SinglePlayerGameplayDataCollector::AssignTime() {
    // Rounded up: a run of 61.2 seconds counts as 62.
    _gameplayData.timeElapsedInSeconds = CeilToInt(Time::Now() - _initialTimestamp);
}

}  // namespace karvex::liveevents
