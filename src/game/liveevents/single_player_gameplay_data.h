#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/logging/tag_logger.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents {

/// How one run of a campaign mission went, for the events that score such missions.
struct SinglePlayerGameplayData {
    struct Shot {
        struct Hit {
            bool isTarget = false;
            bool isHeadshot = false;
            bool isKillShot = false;
            bool isScenery = false;
            bool isDestructable = false;
            bool isDestroyed = false;

            void Describe(Fields& fields);
        };

        std::string weaponId;
        std::vector<Hit> hits;

        void Describe(Fields& fields);
    };

    /// "City{0:D2}{1}{2:D3}": City03Daily007.
    static std::string FormatLevelID(int cityNumber, int levelNumber, std::string_view levelType);

    std::string levelID;
    /// Absent when no shot was fired.
    std::optional<std::vector<Shot>> shots;
    int targetsKilled = 0;
    int timeElapsedInSeconds = 0;
    bool victory = false;
    bool finished = false;

    void Describe(Fields& fields);
};

/// Fills one record during a mission. The shots and the time reach it only when the run ends.
class SinglePlayerGameplayDataCollector {
public:
    SinglePlayerGameplayDataCollector(int cityNumber, std::string_view levelType, int levelNumber);

    void AddShot(SinglePlayerGameplayData::Shot shot) { _shots.push_back(std::move(shot)); }
    void RegisterTargetsKilled(int targetsKilled) { _gameplayData.targetsKilled = targetsKilled; }
    void FinishLevel(bool victory);
    void ExitLevelWithoutFinishing();
    /// Hands the record to the live-events service's reporter.
    void Publish() const;

private:
    void AssignShots();
    void AssignTime();

    core::TagLogger _logger;
    SinglePlayerGameplayData _gameplayData;
    std::vector<SinglePlayerGameplayData::Shot> _shots;
    float _initialTimestamp;
};

}  // namespace karvex::liveevents
