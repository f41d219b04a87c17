#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/enum_over.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "game/app/app_state.h"
#include "game/liveevents/model/events_hub_config.h"
#include "game/liveevents/model/leaderboard.h"
#include "game/liveevents/model/points_config.h"
#include "game/liveevents/model/rewards.h"

namespace karvex::liveevents {

KARVEX_ENUM(LiveEventState, ComingSoon, InProgress, Ended);
KARVEX_ENUM_OVER(LiveEventType, std::int16_t, None, Halloween, Xmas, HeadHunters, SquadWars, ZivazAru);
KARVEX_ENUM_OVER(LiveEventLayout, std::int16_t, Default, Generic);
KARVEX_ENUM_OVER(LiveEventPlayEligibility, std::int16_t, CanPlay, NotSquadContributor, NotInASquad, GameModeBlocked,
                 InvalidWeapon, InvalidWeaponCategory, SquadLocked);

/// One live event as the game server describes it to the player. Every answer is computed anew from the fields and
/// the trusted clock.
struct LiveEvent {
    KARVEX_ENUM(ContributionMode, Individual, Squad);

    /// Stands for "nothing to claim" in claim ids.
    static constexpr std::string_view emptyUUID = MilestoneExtensions::EmptyId;

    std::string id;
    std::string type;
    std::string localizationKey;
    std::int64_t progress = 0;
    std::string layout;
    OrderedMap<std::string, JsonValue> analyticsData;
    int tier = 0;
    std::int64_t highScore = 1000;
    std::int64_t startDate = 0;
    std::int64_t endDate = 0;
    std::string energyType;
    std::string contributionMode;
    std::int64_t participationDeadline = 0;
    std::optional<PointProcessor> pointProcessors;
    std::optional<PointsBaseConfig> pointsBaseConfig;
    std::optional<PointProcessorFilter> pointProcessorFilter;
    std::optional<MilestoneInfo> milestones;
    std::optional<TugOfWarInfo> tugOfWar;
    std::optional<Leaderboard> leaderboard;
    std::optional<ContributionInfo> squadContribution;
    std::optional<ContributionInfo> enemySquadContribution;
    std::optional<EventsHubEventConfig> eventsHub;
    std::optional<NotificationConfig> notificationConfig;

    DateTime GetStartDate() const;
    DateTime GetEndDate() const;
    DateTime GetParticipationDeadline() const;
    /// By the trusted clock; both bounds count as in progress.
    LiveEventState GetEventState() const;
    bool IsComingSoon() const { return GetEventState() == LiveEventState::ComingSoon; }
    bool IsEventRunning() const { return GetEventState() == LiveEventState::InProgress; }
    bool HasEventEnded() const { return GetEventState() == LiveEventState::Ended; }
    LiveEventType GetLiveEventType() const;
    /// Generic when the text names no layout.
    LiveEventLayout GetLayout() const;
    /// The game mode of the event's energy: "singlePlayer" Default, "zivazAru" ZivazAru, "arena" PVP, else Default.
    app::GameMode GameMode() const;
    ContributionMode GetContributionMode() const;
    bool IsSquadEvent() const;
    bool HasMilestones() const;
    bool HasLeaderboard() const { return leaderboard && leaderboard->hasLeaderboard; }
    bool HasTugOfWar() const;
    bool HasPremiumTrack() const;
    bool HasNotificationConfig() const { return notificationConfig.has_value(); }
    bool PremiumStatus() const;
    bool IsElitePassActive() const { return eventsHub && eventsHub->activeStatus; }
    bool PlayerCanContribute() const;
    /// Whether the player is not listed among the squad's non-contributors.
    bool IsPlayerSquadContributor() const;
    LiveEventPlayEligibility GetPlayEligibility() const;
    float GetProgressPercentageToTheNextMilestone() const;
    float GetProgressPercentageToTheLastMilestone() const;
    int GetNumberOfUnclaimedPrizes() const;
    int GetNumberOfUnclaimedMilestonePrizes() const;
    int GetNumberOfUnclaimedLeaderboardPrizes() const;
    int GetNumberOfUnclaimedTugOfWarPrizes() const;
    /// The unclaimed prizes; else 1 for a running event not yet seen on the hub; else 0.
    int GetNumberOfEventNotifications() const;
    bool HasBeenSeen() const { return eventsHub && eventsHub->hasBeenSeen; }
    void MarkEventAsSeenOnHub();
    void MarkTugOfWarRewardAsClaimed();
    /// Ended, ranked, and the final standing not yet known: the leaderboard is to be fetched again.
    bool HasEndedAndNotUpdated() const;
    bool HasEndedAndHasLeader() const { return HasEndedAndNotUpdated(); }
    bool HasToReportEnd() const;
    /// The names as a list made on each call rather than a lazy sequence read when enumerated: a sequence kept past
    /// the next fetch would read an event that the fetch has freed, where a collected language keeps the old one
    /// alive; a list holds the names that the event had when asked.
    std::vector<std::string> GetEventHubBundlesNames() const;
    std::vector<std::string> GetEventCardBundlesNames() const;
    BoostOverview GetBoostOverview(const profile::IWeaponManager& weaponManager,
                                   const gear::IGearManager& gearManager) const;

    void Describe(Fields& fields);
};

/// The events the server lists for the player, in its order.
struct LiveEvents {
    std::vector<LiveEvent> events;

    LiveEvent* GetEvent(std::string_view id);
    const LiveEvent* GetEvent(std::string_view id) const;
    /// The caller keeps the index in range; one outside throws rather than reading past the list.
    LiveEvent& GetEvent(int index) { return events.at(static_cast<std::size_t>(index)); }
    /// -1 when not listed.
    int GetEventIndex(std::string_view id) const;
    bool HasAnyEventEndedAndNotUpdated() const;
    bool HasAnySquadEvent() const;
    bool HasAnyEventHasUnclaimedPrizes() const;
    int GetNumberOfEventNotifications() const;
    std::vector<std::string> GetEventCardsBundlesNames() const;
    bool AnyEventUsesSinglePlayerData() const;
    /// The event itself when it is not a squad event, else the running individual event of the same type.
    const LiveEvent* FindIndividualEventOrDefault(const LiveEvent& current) const;
    /// The event itself when it is a squad event, else the running squad event of the same type that the player
    /// may contribute to.
    const LiveEvent* FindClanEventOrDefault(const LiveEvent& current) const;
    void MarkEventAsSeenOnHub(std::string_view id);
    void MarkTugOfWarRewardAsClaimed(std::string_view id);

    void Describe(Fields& fields);
};

}  // namespace karvex::liveevents
