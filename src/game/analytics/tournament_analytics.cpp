/*
 * Turns the moments of a tournament into analytics events. Each public method gathers its
 * arguments into named parameters and ends in Log, which sends them under the event type's name. A
 * mission's start and finish also pass through AddMods, which adds the player's mods before the
 * event goes out. No state is held between calls, so the weapon and mods reported are those at the
 * time of the call.
 */
#include "game/analytics/tournament_analytics.h"

#include <set>

#include "game/analytics/analytics.h"
#include "game/app/holdings.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::analytics {
namespace {

// The mod manager belongs to the running application; without one (a restart under way) the player has no mods to
// report. A mod whose definition is gone can be neither counted as a kind nor named, and is left out.
void AddMods(Parameters& parameters) {
    // The counts start at zero and the text empty, so the three mod parameters are written even
    // when there is no manager to ask.
    int equipped = 0;
    int available = 0;
    std::string text;
    if (mods::ModManager* manager = app::Holdings::Find<mods::ModManager>()) {
        // Definitions are compared by address, so several owned copies of one mod count once:
        // owning two of one kind and one of another gives 2.
        std::set<const mods::ModData*> kinds;
        for (const mods::ModItemPtr& owned : manager->OwnedMods()) {
            if (owned && owned->ModInfo()) kinds.insert(owned->ModInfo().Get());
        }
        available = static_cast<int>(kinds.size());
        for (const mods::ModItemPtr& mod : manager->EquippedMods()) {
            if (!mod || !mod->ModInfo()) continue;
            // Unlike the owned kinds, equipped mods are counted one by one, so two with the same
            // definition add 2.
            ++equipped;
            // The separator goes in front of each entry but the first. Keys "a" at level 2 and "b"
            // at level 5 give "a_2_b_5", in the order the manager lists them.
            if (!text.empty()) text += "_";
            text += mod->ModInfo()->AnalyticsKey() + "_" + std::to_string(mod->CurrentLevel());
        }
    }
    // An entry already present under one of these three names is replaced, not kept.
    parameters.insert_or_assign("NumMods", equipped);
    parameters.insert_or_assign("NumAvbMods", available);
    // Nothing equipped is the empty text, which the wrapper sends as "none".
    parameters.insert_or_assign("Mods", text);
}

// The event's name is taken from the enumerator through EnumName, so no separate text has to be
// kept in step with it here.
void Log(EventType event, const Parameters& parameters) {
    Analytics::ToolsAnalytics().LogEvent(EnumName(event), parameters, false);
}

}  // namespace

void TournamentAnalytics::TournamentMissionStartClicked(const campaign::LevelData* level, int difficultyLevel,
                                                        std::string_view /*missionDescription*/,
                                                        const std::string& reason) {
    Log(EventType::TournamentMissionStartedClicked,
        {{"DifficultyLevel", difficultyLevel}, {"LevelDesc", Analytics::GetLevelDesc(level)}, {"Reason", reason}});
}

void TournamentAnalytics::TournamentMissionStarted(const campaign::LevelData* level, const std::string& tournamentId,
                                                   std::string_view /*levelDescription*/, int difficultyLevel,
                                                   int playCount, int totalPlayCount, int weekScore,
                                                   int rankingPosition) {
    // The week's score is sent as "Points" in this event; the finish event sends it as "Score" and
    // has a separate value under "Points".
    Parameters parameters{{"Weapon", Analytics::SelectedWeaponText()},
                          {"TournamentId", tournamentId},
                          {"DifficultyLevel", difficultyLevel},
                          {"Points", weekScore},
                          {"RankingPosition", rankingPosition},
                          {"LevelDesc", Analytics::GetLevelDesc(level)},
                          {"LevelOrder", playCount},
                          {"LevelOrderTotal", totalPlayCount}};
    // The mods must be added before Log, which sends the parameters as they stand.
    AddMods(parameters);
    Log(EventType::TournamentMissionStarted, parameters);
}

void TournamentAnalytics::TournamentMissionFinished(const campaign::LevelData* level, int difficultyLevel,
                                                    int weekScore, int secondsLeft, const std::string& failMessage,
                                                    const std::string& tournamentId, bool won, int points,
                                                    int rankingPosition, int playCount, int totalPlayCount) {
    // "Status" has two values, "won" and "lose". The fail message is passed on as given, whatever
    // the outcome.
    Parameters parameters{{"LevelDesc", Analytics::GetLevelDesc(level)},
                          {"DifficultyLevel", difficultyLevel},
                          {"Weapon", Analytics::SelectedWeaponText()},
                          {"Score", weekScore},
                          {"TimeLeftForCurrentSubEvent", secondsLeft},
                          {"FailMessage", failMessage},
                          {"Status", won ? "won" : "lose"},
                          {"TournamentId", tournamentId},
                          {"Points", points},
                          {"RankingPosition", rankingPosition},
                          {"LevelOrder", playCount},
                          {"LevelOrderTotal", totalPlayCount}};
    AddMods(parameters);
    Log(EventType::TournamentMissionFinished, parameters);
}

void TournamentAnalytics::TournamentEventStart(const std::string& tournamentId) {
    Log(EventType::TournamentStarted, {{"TournamentId", tournamentId}});
}

// The number of missions played in the period goes out as "PlayCount".
void TournamentAnalytics::TournamentEventEnded(const std::string& tournamentId, int missionsPlayed) {
    Log(EventType::TournamentFinished, {{"TournamentId", tournamentId}, {"PlayCount", missionsPlayed}});
}

void TournamentAnalytics::TournamentPinClicked() {
    // The press has no details of its own, so the parameters are empty.
    Log(EventType::TournamentPinClicked, {});
}

void TournamentAnalytics::TournamentDifficultyChanged(int difficultyLevel) {
    Log(EventType::TournamentDifficultyChanged, {{"DifficultyLevel", difficultyLevel}});
}

}  // namespace karvex::analytics
