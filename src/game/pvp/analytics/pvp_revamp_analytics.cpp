/*
 * Builds the events of a visit to the PvP hub and sends them. Most methods fill a parameter map
 * with what is particular to their event and pass it to LogWithLoadout, which adds the player's
 * loadout and hands the whole to Log, where the enum entry's name becomes the event id. The loaded
 * event goes straight to Log, past the application check. The open tab is read from the view state
 * at the moment of the call, so a show or exit must be logged while that state still names the
 * right tab.
 */
#include "game/pvp/analytics/pvp_revamp_analytics.h"

#include <string>

#include "base/json.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/screens/pvp_view_state.h"

namespace karvex::pvp {

void PvpRevampAnalytics::Log(Event analyticsEvent, analytics::Parameters parameters) {
    LogEvent(EnumName(analyticsEvent), std::move(parameters));
}

std::string PvpRevampAnalytics::EquipmentJson() {
    const auto text = [](const gear::TemporaryBoostData* boost) {
        return boost ? boost->ToJson().Dump() : std::string("{}");
    };
    gear::GearManager& gear = App::GearManager();
    // Each boost goes in as text, not as a nested object, so a reader parses twice. With neither
    // applied, both keys hold the text "{}".
    return JsonValue::Object({{DecalKey, text(gear.CurrentAppliedDecal().Get())},
                              {PatternKey, text(gear.CurrentAppliedPattern().Get())}})
        .Dump();
}

std::string PvpRevampAnalytics::CurrentTab() const {
    return std::string(EnumName(_pvpViewState.CurrentPvpView()));
}

void PvpRevampAnalytics::LogWithLoadout(Event analyticsEvent, analytics::Parameters parameters) {
    // Nothing while the application is starting or ending.
    if (!App::IsValid()) return;
    // Set after the caller's parameters, so an entry already under either key is replaced.
    parameters[DefensePointsKey] = App::GearManager().GearRating();
    parameters[EquipmentKey] = EquipmentJson();
    Log(analyticsEvent, std::move(parameters));
}

void PvpRevampAnalytics::LogPvpScreenShow() {
    analytics::Parameters parameters;
    parameters[TabKey] = CurrentTab();
    LogWithLoadout(Event::PvPScreenShow, std::move(parameters));
}

void PvpRevampAnalytics::LogPvpScreenLoaded() {
    Log(Event::PvpScreenLoaded, {});
}

void PvpRevampAnalytics::LogPvpScreenExit() {
    analytics::Parameters parameters;
    parameters[TabKey] = CurrentTab();
    LogWithLoadout(Event::PvPScreenExit, std::move(parameters));
}

void PvpRevampAnalytics::LogPvPTabChange(const std::string& tabFrom, const std::string& tabTo) {
    analytics::Parameters parameters;
    parameters[TabFromKey] = tabFrom;
    parameters[TabToKey] = tabTo;
    LogWithLoadout(Event::PvPTabChange, std::move(parameters));
}

void PvpRevampAnalytics::LogPvPCollectRewardRequest(const LeagueReward& leagueReward) {
    analytics::Parameters parameters;
    // The amounts travel as one JSON text: 100 gold, 5 gems and 20 tokens give Soft 100, Hard 5
    // and Pvp 20.
    parameters[ValueKey] = JsonValue::Object({{SoftKey, leagueReward.Reward.gold},
                                              {HardKey, leagueReward.Reward.gems},
                                              {PvpKey, leagueReward.Reward.tokens}})
                               .Dump();
    LogWithLoadout(Event::PvPCollectRewardRequest, std::move(parameters));
}

void PvpRevampAnalytics::LogPvpCollectFeatureRequest(const UnlockableFeature& unlockableFeature) {
    // The type is the server's number, read as it came: one the game does not know goes as that number.
    analytics::Parameters parameters;
    parameters[ValueKey] = EnumName(unlockableFeature.Feature);
    LogWithLoadout(Event::PvPCollectFeatureRequest, std::move(parameters));
}

}  // namespace karvex::pvp
