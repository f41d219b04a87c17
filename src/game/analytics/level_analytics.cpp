#include "game/analytics/level_analytics.h"

#include <string_view>

#include "framework/analytics/catalog/games/karvex/city_mission_complete.pb.h"
#include "framework/analytics/catalog/games/karvex/city_mission_start.pb.h"
#include "framework/analytics/catalog/games/karvex/player_level_up.pb.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_commons.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/performance_analytics.h"
#include "game/graphics/monitor/teskel_setup_manager.h"

namespace karvex::analytics {
namespace {

namespace messages = catalog::games::karvex;

constexpr std::string_view TimeFormat = "yyyy-MM-dd HH:mm:ss";

messages::CityMissionLevel GetLevelId(const campaign::LevelData& level) {
    // TODO(analytics): fill in the city, the mission's type, number and code, and the repetition kind.
    return {};
}

messages::CityMissionComplete::Result GetMissionResult(LevelStatistics::LevelResult result) {
    if (result == LevelStatistics::LevelResult::Win) return messages::CityMissionComplete::WIN;
    if (result == LevelStatistics::LevelResult::Lose) return messages::CityMissionComplete::LOSE;
    return messages::CityMissionComplete::DID_NOT_COMPLETE;
}

messages::CityMissionComplete DescribeMission(const campaign::LevelData& level, const LevelStatistics& statistics) {
    messages::CityMissionComplete message;
    if (const auto weapon = AnalyticsCommons::GetWeapon(statistics.PlayerWeapon)) *message.mutable_weapon() = *weapon;
    *message.mutable_level() = GetLevelId(level);
    // TODO(analytics): set the level's energy cost.
    message.set_mission_success(GetMissionResult(statistics.Result));
    message.set_mission_started_time(statistics.StartedTime.ToString(TimeFormat));
    message.set_mission_finished_time(statistics.FinishedTime.ToString(TimeFormat));
    message.set_shots_fired(statistics.ShotsFired);
    message.set_missed_shots(statistics.MissedShots);
    message.set_head_shots(statistics.HeadShots);
    message.set_attempts(statistics.Attempts);
    message.set_time_remaining(statistics.TimeRemaining);
    return message;
}

void NameMissionTransaction() {
    Analytics::Economy().Setup(FeatureNames::CityMissionReward, FeatureActions::CollectedMissionReward,
                               TransactionSource::CityMission, true);
}

void LogMissionMemory(std::string_view context, const messages::CityMissionLevel& level) {
    PerformanceAnalytics::LogDeviceMemory(context, {{"city", level.city()},
                                                    {"missionType", level.mission_type()},
                                                    {"missionLevel", level.mission_level()},
                                                    {"repetitionType", level.repetition_type()}});
}

}  // namespace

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
    if (statistics.Result == LevelStatistics::LevelResult::Win) SetUserProperties();
    EconomyAnalytics& economy = Analytics::Economy();
    NameMissionTransaction();
    economy.AddWeaponUserProperties();

    messages::CityMissionComplete message = DescribeMission(level, statistics);
    message.set_economy_transaction_id(economy.GetEconomyTransactionId());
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
    Analytics::ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::PlayerLevel, level);
    economy.EndTransaction();
    Analytics::ToolsAnalytics().LogEvent(message);
}

void LevelAnalytics::SetUserProperties() {
    // TODO(analytics): send the profile's experience, level and top region.
}

EconomyAnalytics& LevelAnalytics::EconomyTransaction() {
    return Analytics::Economy();
}

}  // namespace karvex::analytics
