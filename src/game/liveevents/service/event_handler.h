#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "base/ordered_map.h"
#include "framework/core/logging/tag_logger.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/liveevents/service/data_fetchers.h"

namespace karvex::liveevents {

class LiveEventsHandler;

/// The marks that the device keeps for each event.
class LiveEventsLocalCacheHandler {
public:
    static constexpr std::string_view keyFormat = "LiveEvents::{0}";

    bool HasSeenEventOnHub(std::string_view eventId) const;
    void SetSeenEventOnHub(std::string_view eventId) const;
    bool HasReportedEndEventOnHub(std::string_view eventId) const;
    void SetReportedEndEventOnHub(std::string_view eventId) const;

private:
    /// Key patterns, each formatted with an event id; the integer stored under a key is 1 once set.
    const std::string _seenEventOnHubKey = Format(keyFormat, "SeenEventOnHub::{0}");
    const std::string _reportedEndEventOnHubKey = Format(keyFormat, "ReportedEndEventOnHub::{0}");
};

/// Given whether the claim succeeded, the server's code when it did not, and what it granted.
using ClaimCallback = std::function<void(bool success, const std::string& errorCode, const economy::ClaimableReceipt&)>;

/// Claims the rewards of one event through the game server's claimable handler.
class LiveEventClaimRewardDataFetcher : public Tracked {
public:
    LiveEventClaimRewardDataFetcher(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                                    std::string liveEventId);

    void ClaimMilestone(const std::string& rewardId, ClaimCallback callback) {
        Claim(true, rewardId, std::move(callback));
    }
    void ClaimLeaderboardReward(const std::string& rewardId, ClaimCallback callback) {
        Claim(false, rewardId, std::move(callback));
    }
    void MarkMilestoneAsClaimed(const std::string& claimableId) const;
    /// False when the leaderboard's result has not been fetched.
    bool MarkLeaderboardRewardAsClaimed(const std::string& claimableId) const;
    /// The claims under way are not dropped: the server grants a claim it has been sent, and its answer still reaches
    /// the callers waiting for it, so that what it granted is given to the player.
    void Dispose() {}

private:
    using Waiting = OrderedMap<std::string, std::vector<ClaimCallback>>;

    /// Every request is sent; the first answer for an id calls every callback gathered for it so far.
    void Claim(bool isMilestone, const std::string& rewardId, ClaimCallback callback);

    core::TagLogger _logger;
    /// Shared with the answers awaited, which may come after this fetcher has gone with its event's handler.
    std::shared_ptr<Waiting> _claimed = std::make_shared<Waiting>();
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
    std::string _liveEventId;
};

/// Everything about one event that its screens ask for: its fetchers, its claims, its elite pass and its device marks.
class EventHandler : public Tracked {
public:
    /// Every operation looks the event up in the running game's list; the elite pass is activated through the handler
    /// object that the running game's service keeps for the id.
    EventHandler(std::string eventId, metagame::IMetagameCommunication& communication,
                 app::IDataFetcherWithError& liveEventsDataFetcher, const core::TagLogger& logger);

    app::IDataFetcherWithError& GetLeaderboardDataFetcher() { return _liveEventLeaderboardDataFetcher; }
    app::IDataFetcherWithError& GetEventDataFetcher() { return _liveEventSingleEventDataFetcher; }

    /// Sets the seen mark, and stores it once.
    void MarkEventAsSeenOnHub();
    void MarkEventEndReportedOnHub();
    /// Index from 0 in the event's track. An index outside it, or an id that cannot be claimed, fails at once.
    void ClaimMilestone(int index, ClaimCallback callback, bool isPremiumReward);
    /// Fails at once without a result that can be claimed.
    void ClaimLeaderboardReward(ClaimCallback callback);
    /// On success the event's milestones are those fetched again and its elite pass is active.
    void ActivateEventElitePass(const std::string& eventId, std::function<void()> onSuccess,
                                std::function<void(const std::string& errorCode)> onFail);
    /// Disposes the three fetchers; the service calls it for every handler when it refetches or is disposed.
    void Dispose();

private:
    core::TagLogger _logger;
    std::string _liveEventId;
    LiveEventsHandler& _liveEventsHandler;
    LiveEventsLocalCacheHandler _liveEventsLocalCacheHandler;
    LiveEventLeaderboardDataFetcher _liveEventLeaderboardDataFetcher;
    LiveEventClaimRewardDataFetcher _liveEventClaimRewardDataFetcher;
    LiveEventSingleEventDataFetcher _liveEventSingleEventDataFetcher;
};

}  // namespace karvex::liveevents
