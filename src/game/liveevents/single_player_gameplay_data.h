#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvex::liveevents {

/// How one run of a campaign mission went, for the events that score such missions.
struct SinglePlayerGameplayData {
    struct Hit {
        bool isTarget = false;
        bool isHeadshot = false;
        bool isKillShot = false;
        bool isScenery = false;
        bool isDestructable = false;
        bool isDestroyed = false;
    };

    struct Shot {
        std::string weaponId;
        std::vector<Hit> hits;
    };

    std::string levelID;
    std::vector<Shot> shots;
    int targetsKilled = 0;
    int timeElapsedInSeconds = 0;
    bool victory = false;
    bool finished = false;
};

/// Fills one record during a mission. The shots and the time reach it only when the run ends.
class SinglePlayerGameplayDataCollector {
public:
    /// Whether any running event wants the records.
    // TODO(liveevents): ask the configuration and the running events.
    static bool IsWanted() { return false; }

    SinglePlayerGameplayDataCollector(int cityNumber, std::string_view levelType, int levelNumber);

    void AddShot(SinglePlayerGameplayData::Shot shot) { _shots.push_back(std::move(shot)); }
    void RegisterTargetsKilled(int targetsKilled) { _gameplayData.targetsKilled = targetsKilled; }
    void FinishLevel(bool victory);
    void ExitLevelWithoutFinishing();
    // TODO(liveevents): hand the record to the service's reporter.
    void Publish() const {}

private:
    void AssignShotsAndTime();

    SinglePlayerGameplayData _gameplayData;
    std::vector<SinglePlayerGameplayData::Shot> _shots;
    float _initialTimestamp;
};

}  // namespace karvex::liveevents
