#pragma once

#include <string>
#include <string_view>

namespace karvex::campaign {
class LevelData;
}

namespace karvex::analytics {

/// The weekly tournament: its pin, the difficulty, the start press, each mission's start and end with the player's
/// mods, and the start and end of a tournament period.
class TournamentAnalytics {
public:
    /// The mission's description (its difficulty's analytics key) is handed over but is not part of the report.
    static void TournamentMissionStartClicked(const campaign::LevelData* level, int difficultyLevel,
                                              std::string_view missionDescription, const std::string& reason);
    /// The level's description (its mission's scene) is handed over but is not part of the report: "LevelDesc" is
    /// the descriptor built from the level.
    static void TournamentMissionStarted(const campaign::LevelData* level, const std::string& tournamentId,
                                         std::string_view levelDescription, int difficultyLevel, int playCount,
                                         int totalPlayCount, int weekScore, int rankingPosition);
    static void TournamentMissionFinished(const campaign::LevelData* level, int difficultyLevel, int weekScore,
                                          int secondsLeft, const std::string& failMessage,
                                          const std::string& tournamentId, bool won, int points, int rankingPosition,
                                          int playCount, int totalPlayCount);
    static void TournamentEventStart(const std::string& tournamentId);
    static void TournamentEventEnded(const std::string& tournamentId, int missionsPlayed);
    static void TournamentPinClicked();
    static void TournamentDifficultyChanged(int difficultyLevel);
};

}  // namespace karvex::analytics
