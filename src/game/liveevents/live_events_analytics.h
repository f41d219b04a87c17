/*
 * Declares the static calls through which game code reports live events, with no state kept
 * between them. Callers pass the LiveEvent and, where a report needs more, one of the parameter
 * structs, a receipt or a map of additional data. That map is optional: it is taken by pointer,
 * and null means there is none.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/enum.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::economy {
// A declaration is enough here because receipts are only passed by reference.
struct ClaimableReceipt;
}

namespace catalog::games::karvex {
// GetEventId returns this type by value, which a declaration allows, but code that calls it needs
// the generated message header.
class LiveEventIdData;
}

namespace karvex::liveevents {

/// What live events tell analytics.
class LiveEventsAnalytics {
public:
    // The enumerators' names are the names of the logged events, through EnumName. Renaming one
    // changes what analytics receives.
    KARVEX_ENUM(Events, LiveEventsClickStartMission, LiveEventsEndMission, LiveEventsShowWinStreakPopup,
                LiveEventsSwitchTabs, LiveEventsBoughtKeepWinStreak, LiveEventsClaimMilestoneReward,
                LiveEventsClaimLeaderboardReward, LiveEventsFailedToFetchLeaderboard);

    using AnalyticsData = OrderedMap<std::string, JsonValue>;

    // Totals and tier are the caller's to fill: a field left alone is logged with its default of 0
    // or false, not skipped.
    struct LogEndMissionParams {
        std::int64_t pointsScored = 0;
        std::int64_t totalPoints = 0;
        int winStreakLevel = 0;
        bool missionSuccess = false;
        int missionCount = 0;
        int leaderboardTier = 0;
    };

    // Filled by the caller for the LiveEventPointsScored message. It has no leaderboard tier,
    // which is read from the event instead.
    struct PointsScoredParams {
        std::int64_t PointsScored = 0;
        std::int64_t TotalPoints = 0;
        std::int64_t TotalClanPoints = 0;
        int WinStreakLevel = 0;
        bool MissionSuccess = false;
        int MissionCount = 0;
        // The streak and league multipliers start at 1, which leaves points unchanged when
        // multiplied, while the weapon and gear bonus multipliers start at 0. They are only
        // reported here; no points are computed from them.
        float WinStreakMultiplier = 1;
        float LeagueMultiplier = 1;
        int NormalPoints = 0;
        int BonusWeaponPoints = 0;
        float BonusWeaponMultiplier = 0;
        int BonusGearPoints = 0;
        float BonusGearMultiplier = 0;
    };

    static void LogClickStartMission(const std::string& eventId);
    static void LogStartLevel(const LiveEvent& liveEvent);
    static void LogEndMission(const LiveEvent& liveEvent, const LogEndMissionParams& parameters,
                              const AnalyticsData* additionalAnalyticsData);
    static void LogPointsScored(const LiveEvent& liveEvent, const PointsScoredParams& parameters);
    static void LogClaimMilestoneReward(const LiveEvent& liveEvent, int milestoneNumber,
                                        const economy::ClaimableReceipt& claimableReceipt,
                                        const AnalyticsData* additionalAnalyticsData);
    static void LogClaimLeaderboardReward(const LiveEvent& liveEvent, const economy::ClaimableReceipt& claimableReceipt,
                                          const AnalyticsData* additionalAnalyticsData);
    static void LogWinStreakLostPopup(const LiveEvent& liveEvent, bool showedPopup, int costToKeepStreak);
    static void LogBoughtKeepWinStreak(const LiveEvent& liveEvent, int gemsValue);
    static void LogSwitchTabs(const std::string& eventId, const std::string& tabId);
    static void LogFailedToFetchLeaderboard(const std::string& eventId);
    static void LogEventEnd(const LiveEvent& liveEvent, const AnalyticsData* additionalAnalyticsData);

    /// Which event the catalogue's messages are about: its id and type, its name and dates, and whether the squad
    /// plays it.
    static catalog::games::karvex::LiveEventIdData GetEventId(const LiveEvent& liveEvent);
    /// "eventName": the type, "_" and the start date as yyyyMMdd.
    static std::string EventName(const LiveEvent& liveEvent);
    /// Every entry whose value, as text, is not empty.
    static void AddAnalyticsData(const AnalyticsData* analyticsData, OrderedMap<std::string, std::string>& target);
};

}  // namespace karvex::liveevents
