#include "game/pvp/analytics/pvp_revamp_analytics.h"

#include <functional>

#include "base/json.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::pvp {

void PvpRevampAnalytics::Log(Event analyticsEvent, analytics::Parameters parameters) {
    LogEvent(EnumName(analyticsEvent), std::move(parameters));
}

std::string PvpRevampAnalytics::EquipmentJson() {
    const auto text = [](const gear::TemporaryBoostData* boost) {
        return boost ? boost->ToJson().Dump() : std::string("{}");
    };
    gear::GearManager& gear = App::GearManager();
    return JsonValue::Object({{"Decal", text(gear.CurrentAppliedDecal().Get())},
                              {"Pattern", text(gear.CurrentAppliedPattern().Get())}})
        .Dump();
}

void PvpRevampAnalytics::LogWithLoadout(Event analyticsEvent, analytics::Parameters parameters) {
    // Nothing while the application is starting or ending.
    if (!App::IsValid()) return;
    parameters["DefensePoints"] = App::GearManager().GearRating();
    parameters["Equipment"] = EquipmentJson();
    Log(analyticsEvent, std::move(parameters));
}

void PvpRevampAnalytics::LogPvpScreenShow() {
    analytics::Parameters parameters;
    parameters["Tab"] = CurrentTab ? CurrentTab() : std::string();
    LogWithLoadout(Event::PvPScreenShow, std::move(parameters));
}

void PvpRevampAnalytics::LogPvpScreenLoaded() {
    Log(Event::PvpScreenLoaded, {});
}

void PvpRevampAnalytics::LogPvpScreenExit() {
    analytics::Parameters parameters;
    parameters["Tab"] = CurrentTab ? CurrentTab() : std::string();
    LogWithLoadout(Event::PvPScreenExit, std::move(parameters));
}

void PvpRevampAnalytics::LogPvPTabChange(const std::string& tabFrom, const std::string& tabTo) {
    analytics::Parameters parameters;
    parameters["TabFrom"] = tabFrom;
    parameters["TabTo"] = tabTo;
    LogWithLoadout(Event::PvPTabChange, std::move(parameters));
}

void PvpRevampAnalytics::LogPvPCollectRewardRequest(const LeagueReward& leagueReward) {
    analytics::Parameters parameters;
    parameters["Value"] = JsonValue::Object({{"Soft", leagueReward.reward.gold},
                                             {"Hard", leagueReward.reward.gems},
                                             {"Pvp", leagueReward.reward.tokens}})
                              .Dump();
    LogWithLoadout(Event::PvPCollectRewardRequest, std::move(parameters));
}

void PvpRevampAnalytics::LogPvpCollectFeatureRequest(const UnlockableFeature& unlockableFeature) {
    constexpr const char* Names[] = {"Squad", "WeeklyCompetition", "ArenaChallenge"};
    analytics::Parameters parameters;
    parameters["Value"] = Names[static_cast<int>(unlockableFeature.featureType)];
    LogWithLoadout(Event::PvPCollectFeatureRequest, std::move(parameters));
}

}  // namespace karvex::pvp
