/*
 * Reports what happens in a live event along two routes: named events with a flat parameter map,
 * and typed catalogue messages filled field by field. Both routes carry the event's identity, from
 * AddEventId for the map and GetEventId for the messages. Claims and the paid win streak also
 * record an economy transaction, whose id is copied into the named event so the two records can be
 * matched. A caller's additional data comes last and either fills gaps in the parameters or goes
 * into a message's info map.
 */
#include "game/liveevents/live_events_analytics.h"

#include "framework/analytics/catalog/games/karvex/live_event_end.pb.h"
#include "framework/analytics/catalog/games/karvex/live_event_points_scored.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_commons.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/analytics/performance_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {
namespace {

namespace messages = catalog::games::karvex;
using analytics::Analytics;
using analytics::Parameters;

// Null becomes an empty text, which AddAnalyticsData then drops but AddMissing still logs as an
// empty value. A string gives its own characters; any other kind goes through Dump.
std::string TextOf(const JsonValue& value) {
    if (value.IsNull()) return {};
    return value.IsString() ? value.AsString() : value.Dump();
}

// Overwrites entries that already use these four keys. Callers therefore run it after their own
// parameters and before AddMissing, so neither can replace the event's identity.
void AddEventId(const LiveEvent& liveEvent, Parameters& parameters) {
    parameters.insert_or_assign("eventId", liveEvent.id);
    parameters.insert_or_assign("eventType", liveEvent.type);
    parameters.insert_or_assign("eventName", LiveEventsAnalytics::EventName(liveEvent));
    parameters.insert_or_assign("squadEvent", liveEvent.IsSquadEvent() ? 1 : 0);
}

// Additional data never replaces a parameter: if totalPoints is already 100, an additional
// totalPoints of 5 is ignored. The order of calls matters for that reason, since a key set after
// this one would overwrite the additional value. A null pointer adds nothing.
void AddMissing(const LiveEventsAnalytics::AnalyticsData* additional, Parameters& parameters) {
    if (!additional) return;
    for (const auto& [key, value] : *additional) {
        if (!parameters.contains(key)) parameters.insert_or_assign(key, TextOf(value));
    }
}

// Takes a message type that has an info map, found through its kInfoFieldNumber; a type without
// that constant does not compile. The data first passes through AddAnalyticsData, so null data or
// blank values leave no entries.
template <class Message>
void AddInfo(const LiveEventsAnalytics::AnalyticsData* data, Message& message) {
    OrderedMap<std::string, std::string> info;
    LiveEventsAnalytics::AddAnalyticsData(data, info);
    // Through SetMapEntry, not mutable_info(): the generated map forgets the order of the event's data.
    for (const auto& [key, value] : info) analytics::SetMapEntry(message, Message::kInfoFieldNumber, key, value);
}

// Shared by both kinds of claim; isMilestone picks the feature name and the logged event, while
// specific holds the one parameter that differs. Later writes win up to the transaction id:
// specific may replace totalPoints, and the tier and the event's identity may replace specific.
// Additional data only fills what is still absent.
void LogClaim(const LiveEvent& liveEvent, bool isMilestone, const Parameters& specific,
              const economy::ClaimableReceipt& receipt, const LiveEventsAnalytics::AnalyticsData* additional) {
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    // The feature, action, source and variation set below belong to this transaction, so they all
    // stand between StartTransaction and EndTransaction.
    economy.StartTransaction();
    economy.SetFeatureName(isMilestone ? analytics::FeatureNames::EventMilestone(liveEvent.type)
                                       : analytics::FeatureNames::EventLeaderboard(liveEvent.type),
                           true);
    economy.SetFeatureAction(liveEvent.IsSquadEvent() ? "CollectedSquadReward" : "CollectedEventReward", true);
    economy.SetTransactionSource(analytics::TransactionSource::Event(liveEvent.type), true);
    Parameters parameters{{"totalPoints", liveEvent.progress}};
    for (const auto& [key, value] : specific) parameters.insert_or_assign(key, value);
    parameters.insert_or_assign("leaderboardTier", liveEvent.tier);
    AddEventId(liveEvent, parameters);
    // Read while the transaction is still open, so the id is that of this claim. It is set before
    // AddMissing, which keeps additional data from supplying another.
    parameters.insert_or_assign("economy_transaction_id", economy.GetEconomyTransactionId());
    AddMissing(additional, parameters);
    // What the player gains comes from the receipt alone; the logged parameters carry no amounts
    // of the reward.
    economy.AddVariation(analytics::EconomyVariation::FromClaimableReceipt(receipt));
    economy.EndTransaction();
    Analytics::ToolsAnalytics().LogEvent(
        EnumName(isMilestone ? LiveEventsAnalytics::Events::LiveEventsClaimMilestoneReward
                             : LiveEventsAnalytics::Events::LiveEventsClaimLeaderboardReward),
        parameters);
}

}  // namespace

// Gives the catalogue messages the same identity that AddEventId gives the parameter maps, plus
// the dates. The dates are cut to the day, so the hour at which an event starts or ends is not
// reported.
messages::LiveEventIdData LiveEventsAnalytics::GetEventId(const LiveEvent& liveEvent) {
    messages::LiveEventIdData id;
    id.set_id(liveEvent.id);
    id.set_type(liveEvent.type);
    id.set_name(EventName(liveEvent));
    id.set_clan_event(liveEvent.IsSquadEvent() ? 1 : 0);
    id.set_start_date(liveEvent.GetStartDate().ToString("yyyy-MM-dd"));
    id.set_end_date(liveEvent.GetEndDate().ToString("yyyy-MM-dd"));
    return id;
}

// Two events of one type that start on the same day get the same name; only the id tells them
// apart.
std::string LiveEventsAnalytics::EventName(const LiveEvent& liveEvent) {
    return liveEvent.type + "_" + liveEvent.GetStartDate().ToString("yyyyMMdd");
}

// Unlike AddMissing, this replaces a key the target already holds. A blank value is skipped and
// does not erase an earlier entry, and null data leaves the target as it was.
void LiveEventsAnalytics::AddAnalyticsData(const AnalyticsData* analyticsData,
                                           OrderedMap<std::string, std::string>& target) {
    if (!analyticsData) return;
    for (const auto& [key, value] : *analyticsData) {
        std::string text = TextOf(value);
        // The emptiness test has to come before the move, since the text must not be relied on
        // afterwards.
        if (!text.empty()) target.insert_or_assign(key, std::move(text));
    }
}

void LiveEventsAnalytics::LogClickStartMission(const std::string& eventId) {
    Analytics::ToolsAnalytics().LogEvent(EnumName(Events::LiveEventsClickStartMission), {{"eventId", eventId}});
}

// Records device memory under "LiveEventStart"; LogEndMission records it under "LiveEventEnd" with
// the same liveEventType, so the two readings can be compared for one type of event. No named
// event is logged here.
void LiveEventsAnalytics::LogStartLevel(const LiveEvent& liveEvent) {
    analytics::PerformanceAnalytics::LogDeviceMemory("LiveEventStart", {{"liveEventType", liveEvent.type}});
}

// The points, streak and tier are taken from p as the caller filled it, not from the event's own
// progress and tier. The event contributes only its identity and the type sent with the memory
// reading.
void LiveEventsAnalytics::LogEndMission(const LiveEvent& liveEvent, const LogEndMissionParams& p,
                                        const AnalyticsData* additionalAnalyticsData) {
    Parameters parameters{{"pointsScored", p.pointsScored},     {"totalPoints", p.totalPoints},
                          {"winStreakLevel", p.winStreakLevel}, {"missionSuccess", p.missionSuccess},
                          {"missionCount", p.missionCount},     {"leaderboardTier", p.leaderboardTier}};
    AddEventId(liveEvent, parameters);
    AddMissing(additionalAnalyticsData, parameters);
    Analytics::ToolsAnalytics().LogEvent(EnumName(Events::LiveEventsEndMission), parameters);
    Analytics::Economy().AddWeaponUserProperties();
    analytics::PerformanceAnalytics::LogDeviceMemory("LiveEventEnd", {{"liveEventType", liveEvent.type}});
}

// The info map is filled from the event's own analyticsData, so the caller has no additional data
// to pass. The equipment goes out as user properties, not as fields of the message, and is set
// before the message is logged.
void LiveEventsAnalytics::LogPointsScored(const LiveEvent& liveEvent, const PointsScoredParams& p) {
    // Without the game's root (while the game shuts down) there is no profile to read the equipment from; the
    // message still goes.
    if (App::IsValid()) {
        // No selected weapon is a valid state: the properties are still sent, with an empty name
        // and a damage of 0.
        const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
        Analytics::ToolsAnalytics().SetUserProperties({
            {"equipped_weapon.name", weapon ? weapon->Name() : std::string()},
            {"equipped_weapon.damage", weapon ? weapon->UpgradedParams().Damage() : 0.0F},
            {"equipped_gears", analytics::AnalyticsCommons::EquippedGears()},
            {"equipped_gear.rating", App::GearManager().GearRating()},
        });
    }
    messages::LiveEventPointsScored message;
    *message.mutable_event() = GetEventId(liveEvent);
    message.set_total_points(p.TotalPoints);
    message.set_total_clan_points(p.TotalClanPoints);
    message.set_points_scored(p.PointsScored);
    message.set_win_streak_level(p.WinStreakLevel);
    message.set_mission_count(p.MissionCount);
    // The message has an enum where the parameters have a bool: true becomes WIN and false becomes
    // LOSE.
    message.set_mission_success(p.MissionSuccess ? messages::LiveEventPointsScored::WIN
                                                 : messages::LiveEventPointsScored::LOSE);
    // PointsScoredParams has no tier, so this one comes from the event, whereas LogEndMission uses
    // the tier in its parameters.
    message.set_leaderboard_tier(liveEvent.tier);
    message.set_win_streak_multiplier(p.WinStreakMultiplier);
    message.set_league_multiplier(p.LeagueMultiplier);
    message.set_normal_points(p.NormalPoints);
    message.set_bonus_weapon_points(p.BonusWeaponPoints);
    message.set_bonus_weapon_multiplier(p.BonusWeaponMultiplier);
    message.set_bonus_gear_points(p.BonusGearPoints);
    message.set_bonus_gear_multiplier(p.BonusGearMultiplier);
    AddInfo(&liveEvent.analyticsData, message);
    Analytics::ToolsAnalytics().LogEvent(message);
}

// The milestone number is logged as given, without being checked against the event's milestones.
// The totalPoints beside it is the event's progress at the time of the call.
void LiveEventsAnalytics::LogClaimMilestoneReward(const LiveEvent& liveEvent, int milestoneNumber,
                                                  const economy::ClaimableReceipt& claimableReceipt,
                                                  const AnalyticsData* additionalAnalyticsData) {
    LogClaim(liveEvent, true, {{"milestoneNumber", milestoneNumber}}, claimableReceipt, additionalAnalyticsData);
}

void LiveEventsAnalytics::LogClaimLeaderboardReward(const LiveEvent& liveEvent,
                                                    const economy::ClaimableReceipt& claimableReceipt,
                                                    const AnalyticsData* additionalAnalyticsData) {
    // A claim is only offered on a fetched leaderboard; an event sent without one logs position 0 rather than failing.
    const int position = liveEvent.leaderboard ? liveEvent.leaderboard->playerPosition : 0;
    LogClaim(liveEvent, false, {{"playerPosition", position}}, claimableReceipt, additionalAnalyticsData);
}

// The cost is only a parameter here: no economy transaction is opened, because nothing has been
// paid yet. The payment itself goes through LogBoughtKeepWinStreak.
void LiveEventsAnalytics::LogWinStreakLostPopup(const LiveEvent& liveEvent, bool showedPopup, int costToKeepStreak) {
    Parameters parameters{{"showedPopup", showedPopup}, {"costToKeepStreak", costToKeepStreak}};
    AddEventId(liveEvent, parameters);
    Analytics::ToolsAnalytics().LogEvent(EnumName(Events::LiveEventsShowWinStreakPopup), parameters);
}

// Takes the price as a positive number. The logged event keeps that sign while the economy
// variation negates it: a gemsValue of 50 is logged as 50 and recorded as -50 of "Hard".
void LiveEventsAnalytics::LogBoughtKeepWinStreak(const LiveEvent& liveEvent, int gemsValue) {
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    economy.StartTransaction();
    economy.SetFeatureName(analytics::FeatureNames::EventPayToKeepWinStreak(liveEvent.type), true);
    economy.SetFeatureAction("PayToKeepWinStreak", true);
    economy.SetTransactionSource(analytics::TransactionSource::Event(liveEvent.type), true);
    economy.SetTransactionCostType("PayToKeepWinStreak", true);
    Parameters parameters{{"gemsValue", gemsValue}};
    AddEventId(liveEvent, parameters);
    // Taken before EndTransaction so that the event logged at the end names this same purchase.
    parameters.insert_or_assign("economy_transaction_id", economy.GetEconomyTransactionId());
    analytics::EconomyVariation variation;
    variation.AddCurrencyVariation("Hard", -gemsValue);
    economy.AddVariation(variation);
    economy.EndTransaction();
    Analytics::ToolsAnalytics().LogEvent(EnumName(Events::LiveEventsBoughtKeepWinStreak), parameters);
}

void LiveEventsAnalytics::LogSwitchTabs(const std::string& eventId, const std::string& tabId) {
    Analytics::ToolsAnalytics().LogEvent(EnumName(Events::LiveEventsSwitchTabs),
                                         {{"eventId", eventId}, {"tabId", tabId}});
}

void LiveEventsAnalytics::LogFailedToFetchLeaderboard(const std::string& eventId) {
    Analytics::ToolsAnalytics().LogEvent(EnumName(Events::LiveEventsFailedToFetchLeaderboard), {{"eventId", eventId}});
}

// Builds the closing message from the state held in the event. The leaderboard, milestone and clan
// parts are each filled only when the event has the data for them; otherwise their fields stay
// unset, which differs from a position of 0 set on purpose.
void LiveEventsAnalytics::LogEventEnd(const LiveEvent& liveEvent, const AnalyticsData* additionalAnalyticsData) {
    messages::LiveEventEnd message;
    *message.mutable_event() = GetEventId(liveEvent);
    message.set_total_points(liveEvent.progress);
    message.set_leaderboard_tier(liveEvent.tier);
    // Both checks are needed: the pointer may be null, and a leaderboard object can exist with
    // hasLeaderboard false.
    if (liveEvent.leaderboard && liveEvent.leaderboard->hasLeaderboard) {
        message.set_player_position(liveEvent.leaderboard->playerPosition);
        if (!liveEvent.leaderboard->entries.empty()) {
            // Distance to the first entry: a front score of 500 and a progress of 420 give 80. The
            // result depends on the order of the entries, which is not sorted here.
            message.set_total_points_delta(liveEvent.leaderboard->entries.front().score - liveEvent.progress);
        }
    }
    if (liveEvent.HasMilestones()) {
        // HasMilestones guards the dereference. The number is worked out from the progress at the
        // time of the call.
        message.set_milestone_number(liveEvent.milestones->GetCurrentMilestoneNumber(liveEvent.progress));
    }
    if (liveEvent.IsSquadEvent()) {
        // Calling mutable_clan already makes the submessage present, so a squad event carries a
        // clan part even when both blocks below are skipped.
        messages::LiveEventClanResultData& clan = *message.mutable_clan();
        // As for the equipment: without the game's root there is no player record, and the squad is left unnamed.
        if (liveEvent.PlayerCanContribute() && App::IsValid()) {
            const auto& player = App::PvpManager().Player();
            Analytics::ToolsAnalytics().SetUserProperties({{"clan_id", player.clanId}, {"clan_name", player.clanName}});
            clan.set_id(player.clanId);
            clan.set_name(player.clanName);
        }
        // The contribution, its list and the list's content are checked in that order, because
        // each test relies on the one before it and front() on an empty list is undefined.
        if (liveEvent.squadContribution && liveEvent.squadContribution->contributors &&
            !liveEvent.squadContribution->contributors->empty()) {
            const ContributionInfo& contribution = *liveEvent.squadContribution;
            const std::int64_t own = contribution.GetPlayerContribution();
            clan.set_contributors_number(static_cast<std::int64_t>(contribution.contributors->size()));
            clan.set_contribution_points(own);
            // Distance to the first contributor: a front score of 900 and an own contribution of
            // 250 give 650.
            clan.set_contribution_points_delta(contribution.contributors->front().score - own);
            clan.set_contribution_position(contribution.GetPlayerPosition());
        }
    }
    // This info comes from the caller's data, unlike LogPointsScored, which sends the event's own
    // analyticsData.
    AddInfo(additionalAnalyticsData, message);
    Analytics::ToolsAnalytics().LogEvent(message);
}

}  // namespace karvex::liveevents
