/*
 * Reports a campaign mission's start and end and the player's level-ups, and ties them to economy
 * transactions. CityMissionStart opens the transaction, EconomyTransaction lets callers reach it
 * while the mission runs, and CityMissionComplete reads its id, closes it and sends the result.
 * LevelUp opens and closes a transaction within one call. Start and completion both describe the
 * mission through GetLevelId, so their level fields follow the same rules. Nothing is held here
 * between calls: the transaction belongs to the shared object behind Analytics::Economy, so the
 * start has to come before the completion.
 */
#include "game/analytics/level_analytics.h"

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "base/enum.h"
#include "framework/analytics/catalog/games/karvex/city_mission_complete.pb.h"
#include "framework/analytics/catalog/games/karvex/city_mission_start.pb.h"
#include "framework/analytics/catalog/games/karvex/player_level_up.pb.h"
#include "framework/core/logging/debuglytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_commons.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/performance_analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/profile/profile.h"

namespace karvex::analytics {
namespace {

namespace messages = catalog::games::karvex;

// Used for both the start and the finish. Hours run from 00 to 23, and the text carries no time
// zone.
constexpr std::string_view TimeFormat = "yyyy-MM-dd HH:mm:ss";

// Fills in the mission's part of the completion message. The transaction id is left to the caller,
// which has the open transaction at hand.
void DescribeMission(messages::CityMissionComplete& message, const campaign::LevelData& level,
                     const LevelStatistics& statistics) {
    // Without a weapon description the field stays unset instead of holding an empty message.
    if (const auto weapon = AnalyticsCommons::GetWeapon(statistics.PlayerWeapon)) *message.mutable_weapon() = *weapon;
    *message.mutable_level() = LevelAnalytics::GetLevelId(level);
    message.set_energy_cost(level.EnergyCost());
    message.set_mission_success(LevelAnalytics::GetMissionResult(statistics.Result));
    message.set_mission_started_time(statistics.StartedTime.ToString(TimeFormat));
    message.set_mission_finished_time(statistics.FinishedTime.ToString(TimeFormat));
    message.set_shots_fired(statistics.ShotsFired);
    message.set_missed_shots(statistics.MissedShots);
    message.set_head_shots(statistics.HeadShots);
    message.set_attempts(statistics.Attempts);
    message.set_time_remaining(statistics.TimeRemaining);
}

// Called at both ends of a mission, so the transaction is given the same names before it closes as
// when it opened.
void NameMissionTransaction() {
    Analytics::Economy().Setup(FeatureNames::CityMissionReward, FeatureActions::CollectedMissionReward,
                               TransactionSource::CityMission, true);
}

void LogMissionMemory(std::string_view context, const messages::CityMissionLevel& level) {
    // A level that is not a repetition has no repetition kind: absent, rather than an empty text.
    const Value repetitionType = level.repetition_type().empty() ? Value() : Value(level.repetition_type());
    PerformanceAnalytics::LogDeviceMemory(context, {{"city", level.city()},
                                                    {"missionType", level.mission_type()},
                                                    {"missionLevel", level.mission_level()},
                                                    {"repetitionType", repetitionType}});
}

}  // namespace

// The result counts from 0 in both branches: a daily mission with 3 wins gives 3, which GetLevelId
// sends as mission level 4.
int LevelAnalytics::GetLevelNumber(const campaign::LevelData& level) {
    if (level.IsRepetition() || level.IsTimeEvent() || level.IsTournament() || level.IsDaily()) {
        return level.NumberOfWins();
    }
    return level.Number();
}

// Places 0 and 1 have names and the others are sent as digits, so the repetition at place 2 gives
// "2".
std::string LevelAnalytics::GetRepetitionType(const campaign::LevelData& level) {
    const int number = level.Number();
    if (number == 0) return "Main";
    if (number == 1) return "Secondary";
    return std::to_string(number);
}

messages::CityMissionLevel LevelAnalytics::GetLevelId(const campaign::LevelData& level) {
    messages::CityMissionLevel id;
    // A level outside the regions has no city; its city fields stay unset.
    if (const Ref<campaign::RegionData> region = level.Region()) {
        // Regions are numbered from 0 but reported from 1, as SetUserProperties also does for the
        // current city.
        id.set_city(region->Number() + 1);
        id.set_city_name(region->Title());
    }
    id.set_mission_type(EnumName(level.LevelType()));
    id.set_mission_level(GetLevelNumber(level) + 1);
    if (level.IsRepetition() || level.IsDaily()) id.set_mission_code(level.MissionCode());
    if (level.IsRepetition()) id.set_repetition_type(GetRepetitionType(level));
    return id;
}

// Any result other than a win or a loss, DidNotComplete included, is reported as not completed.
messages::CityMissionComplete::Result LevelAnalytics::GetMissionResult(LevelStatistics::LevelResult result) {
    if (result == LevelStatistics::LevelResult::Win) return messages::CityMissionComplete::WIN;
    if (result == LevelStatistics::LevelResult::Lose) return messages::CityMissionComplete::LOSE;
    return messages::CityMissionComplete::DID_NOT_COMPLETE;
}

void LevelAnalytics::CityMissionStart(const campaign::LevelData& level) {
    Analytics::Economy().StartTransaction();
    NameMissionTransaction();

    messages::CityMissionStart message;
    *message.mutable_level() = GetLevelId(level);
    Analytics::ToolsAnalytics().LogEvent(message);
    LogMissionMemory("CityMissionStart", message.level());
    graphics::TeskelSetupManager::BenchmarkScene();
}

void LevelAnalytics::CityMissionComplete(const campaign::LevelData& level, const LevelStatistics& statistics) {
    // Only a win refreshes the player's properties here, and it does so before the completion
    // event is logged.
    if (statistics.Result == LevelStatistics::LevelResult::Win) SetUserProperties();
    EconomyAnalytics& economy = Analytics::Economy();
    NameMissionTransaction();
    economy.AddWeaponUserProperties();

    messages::CityMissionComplete message;
    // Read while the transaction is still open, ahead of EndTransaction below. This id is what
    // links the event to the reward.
    message.set_economy_transaction_id(economy.GetEconomyTransactionId());
    DescribeMission(message, level, statistics);
    economy.EndTransaction();
    Analytics::ToolsAnalytics().LogEvent(message);
    LogMissionMemory("CityMissionEnd", message.level());
    graphics::TeskelSetupManager::Stop();
}

void LevelAnalytics::LevelUp(const EconomyVariation& variation, int level) {
    EconomyAnalytics& economy = Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(FeatureNames::CityMissionLevelUp, FeatureActions::CollectedReward, TransactionSource::CityMission,
                  true);
    economy.AddVariation(variation);

    messages::PlayerLevelUp message;
    message.set_economy_transaction_id(economy.GetEconomyTransactionId());
    message.set_player_level(level);
    // The property is set before the event is logged, so the event does not go out under the
    // previous level.
    Analytics::ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::PlayerLevel, level);
    economy.EndTransaction();
    Analytics::ToolsAnalytics().LogEvent(message);
}

// Sends all three properties or none. Without a profile or a top region it logs which link was
// missing and returns.
void LevelAnalytics::SetUserProperties() {
    const auto missing = [](std::string_view link) {
        core::Debuglytics::LogMessage("LevelAnalytics:SetUserProperties",
                                      fmt::format("TopRegion cannot be detected: {}", link));
    };
    // Has to come before App::User, as there is no profile to refer to without a valid
    // application.
    if (!App::IsValid()) return missing("App.User is null");
    const profile::Profile& user = App::User();
    // A profile always holds its region list, so only the top region can be missing.
    const Ref<campaign::RegionData> top = user.Regions().Top();
    if (!top) return missing("App.User.Regions.Top is null");
    Analytics::ToolsAnalytics().SetUserProperties({{AnalyticsUserProperties::PlayerXp, user.XP()},
                                                   {AnalyticsUserProperties::PlayerLevel, user.XPLevel()},
                                                   {AnalyticsUserProperties::CurrentCity, top->Number() + 1}});
}

// The same shared object that CityMissionStart opens a transaction on. A mission's reward has to
// be added before CityMissionComplete, which ends that transaction.
EconomyAnalytics& LevelAnalytics::EconomyTransaction() {
    return Analytics::Economy();
}

}  // namespace karvex::analytics
