#include "game/liveevents/single_player_gameplay_data.h"

#include "base/format.h"
#include "base/numbers.h"
#include "engine/scene/time.h"

namespace karvex::liveevents {

SinglePlayerGameplayDataCollector::SinglePlayerGameplayDataCollector(int cityNumber, std::string_view levelType,
                                                                     int levelNumber)
    : _gameplayData{.levelID = Format("City{0:D2}{1}{2:D3}", cityNumber, levelType, levelNumber)},
      _initialTimestamp(Time::Now()) {}

void SinglePlayerGameplayDataCollector::FinishLevel(bool victory) {
    _gameplayData.finished = true;
    _gameplayData.victory = victory;
    AssignShotsAndTime();
}

void SinglePlayerGameplayDataCollector::ExitLevelWithoutFinishing() {
    _gameplayData.finished = false;
    AssignShotsAndTime();
}

void SinglePlayerGameplayDataCollector::AssignShotsAndTime() {
    _gameplayData.shots = _shots;
    _gameplayData.timeElapsedInSeconds = CeilToInt(Time::Now() - _initialTimestamp);
}

}  // namespace karvex::liveevents
