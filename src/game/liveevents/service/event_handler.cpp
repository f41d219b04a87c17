#include "game/liveevents/service/event_handler.h"

#include "base/format.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/rewards/claimable_handler.h"
#include "game/liveevents/service/live_events_handler.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents {
namespace {

constexpr std::string_view NotClaimable = LiveEventsErrorCodes::NotClaimable;

/// The event of that id in the running game's list, or none.
LiveEvent* FindEvent(std::string_view id) {
    LiveEvents* events = ListedEvents();
    return events ? events->GetEvent(id) : nullptr;
}

}  // namespace

bool LiveEventsLocalCacheHandler::HasSeenEventOnHub(std::string_view eventId) const {
    return Preferences::GetInt(Format(_seenEventOnHubKey, eventId), 0) == 1;
}

void LiveEventsLocalCacheHandler::SetSeenEventOnHub(std::string_view eventId) const {
    Preferences::SetInt(Format(_seenEventOnHubKey, eventId), 1);
}

bool LiveEventsLocalCacheHandler::HasReportedEndEventOnHub(std::string_view eventId) const {
    return Preferences::GetInt(Format(_reportedEndEventOnHubKey, eventId), 0) == 1;
}

void LiveEventsLocalCacheHandler::SetReportedEndEventOnHub(std::string_view eventId) const {
    Preferences::SetInt(Format(_reportedEndEventOnHubKey, eventId), 1);
}

LiveEventClaimRewardDataFetcher::LiveEventClaimRewardDataFetcher(const core::TagLogger& logger,
                                                                 metagame::IMetagameCommunication& communication,
                                                                 std::string liveEventId)
    : _logger(logger.WithTags({"claim-reward-fetcher"})),
      _metagameCommunication(&communication),
      _liveEventId(std::move(liveEventId)) {}

void LiveEventClaimRewardDataFetcher::Claim(bool isMilestone, const std::string& rewardId, ClaimCallback callback) {
    (*_claimed)[rewardId].push_back(std::move(callback));
    // A refetch drops the event handlers, and this fetcher with its handler, while a claim may be on its way. The
    // server grants what it has been sent all the same: an answer dropped with the fetcher would leave its prize
    // granted and never given to the player. So the answer still reaches the callers waiting for it; only the mark on
    // the event is left out then, as the refetch, sent after the claim on the same connection, brings the event with
    // the claim as the server holds it.
    economy::ClaimableHandler(*_metagameCommunication)
        .ApplyClaim(rewardId, [self = Ref<LiveEventClaimRewardDataFetcher>(this), claimed = _claimed, isMilestone,
                               rewardId](bool success, const economy::ClaimableHandler::ApplyClaimResponse& answer) {
            std::string errorCode;
            if (success) {
                if (isMilestone) {
                    if (self) self->MarkMilestoneAsClaimed(rewardId);
                } else if (self && !self->MarkLeaderboardRewardAsClaimed(rewardId)) {
                    Log::Error("Trying to claim a leaderboard result that wasn't fetch");
                    return;
                }
            } else {
                // A refusal without a code of its own still reaches the caller as one, never as an empty code that
                // reads as success.
                errorCode = answer.code.empty() ? "KVX-000" : answer.code;
            }
            const auto entry = claimed->find(rewardId);
            if (entry == claimed->end()) return;
            // The entry is emptied before the callbacks run rather than after: a callback that claims the same id
            // again (a retry) adds to the fresh entry and waits for its own answer.
            std::vector<ClaimCallback> callbacks = std::move(entry->second);
            entry->second.clear();
            const economy::ClaimableReceipt receipt = answer.receipt.value_or(economy::ClaimableReceipt());
            for (const ClaimCallback& waiting : callbacks) {
                if (waiting) waiting(success, errorCode, receipt);
            }
        });
}

void LiveEventClaimRewardDataFetcher::MarkMilestoneAsClaimed(const std::string& claimableId) const {
    LiveEvent* event = FindEvent(_liveEventId);
    // An event that left the list while the claim was out has no track left to mark.
    if (!event || !event->HasMilestones()) return;
    for (Milestone& milestone : event->milestones->milestones) {
        if (milestone.claimableId == claimableId) milestone.claimed = true;
        if (milestone.premiumClaimableId == claimableId) {
            milestone.premiumClaimed = true;
            return;
        }
    }
}

bool LiveEventClaimRewardDataFetcher::MarkLeaderboardRewardAsClaimed(const std::string& claimableId) const {
    LiveEvent* event = FindEvent(_liveEventId);
    // Only a missing result is the marking error; an event gone from the list, or one without a leaderboard, has
    // nothing to mark and lets the callbacks run.
    if (!event || !event->HasLeaderboard()) return true;
    if (!event->leaderboard->result) return false;
    if (event->leaderboard->result->claimableId == claimableId) event->leaderboard->result->claimed = true;
    return true;
}

EventHandler::EventHandler(std::string eventId, metagame::IMetagameCommunication& communication,
                           app::IDataFetcherWithError& liveEventsDataFetcher, const core::TagLogger& logger)
    : _logger(logger.WithTags({"event-handler"})),
      _liveEventId(std::move(eventId)),
      _liveEventsHandler(app::App::ServicesProvider().GetLiveEventsService().GetLiveEventHandler(_liveEventId)),
      _liveEventLeaderboardDataFetcher(_logger, communication, _liveEventId),
      _liveEventClaimRewardDataFetcher(_logger, communication, _liveEventId),
      _liveEventSingleEventDataFetcher(_liveEventId, communication, liveEventsDataFetcher, _logger) {}

void EventHandler::MarkEventAsSeenOnHub() {
    if (LiveEvent* event = FindEvent(_liveEventId)) event->MarkEventAsSeenOnHub();
    if (!_liveEventsLocalCacheHandler.HasSeenEventOnHub(_liveEventId)) {
        _liveEventsLocalCacheHandler.SetSeenEventOnHub(_liveEventId);
    }
}

void EventHandler::MarkEventEndReportedOnHub() {
    LiveEvent* event = FindEvent(_liveEventId);
    // An event that has left the list has no end to report; its mark is stored with the next report, if it returns.
    if (!event) return;
    _liveEventsLocalCacheHandler.SetReportedEndEventOnHub(event->id);
    // Made when missing, as the event's own seen mark does, so that an event listed without a hub record is still
    // marked rather than left to report its end again.
    if (!event->eventsHub) event->eventsHub.emplace();
    event->eventsHub->hasReportedEnd = true;
}

void EventHandler::ClaimMilestone(int index, ClaimCallback callback, bool isPremiumReward) {
    const LiveEvent* event = FindEvent(_liveEventId);
    const auto* track = event && event->milestones ? &event->milestones->milestones : nullptr;
    const std::string* id = nullptr;
    if (track && index >= 0 && index < static_cast<int>(track->size())) {
        const Milestone& milestone = (*track)[static_cast<std::size_t>(index)];
        id = isPremiumReward ? &milestone.premiumClaimableId : &milestone.claimableId;
    }
    // An id that is no hyphenated GUID, or the empty one, names nothing the server could grant.
    if (!id || !MilestoneExtensions::IsValidClaimableId(*id)) {
        if (callback) callback(false, std::string(NotClaimable), {});
        return;
    }
    _liveEventClaimRewardDataFetcher.ClaimMilestone(*id, std::move(callback));
}

void EventHandler::ClaimLeaderboardReward(ClaimCallback callback) {
    const LiveEvent* event = FindEvent(_liveEventId);
    const auto* result =
        event && event->leaderboard && event->leaderboard->result ? &*event->leaderboard->result : nullptr;
    if (!result || !MilestoneExtensions::IsValidClaimableId(result->claimableId)) {
        if (callback) callback(false, std::string(NotClaimable), {});
        return;
    }
    _liveEventClaimRewardDataFetcher.ClaimLeaderboardReward(result->claimableId, std::move(callback));
}

void EventHandler::ActivateEventElitePass(const std::string& eventId, std::function<void()> onSuccess,
                                          std::function<void(const std::string& errorCode)> onFail) {
    // Neither answer needs this handler: a refetch while the pass is being activated (the player joined or left a
    // squad) replaces it, and an answer dropped with it would leave the screen waiting for good with the pass active
    // on the server. The reload goes through the handler object that the service keeps for the id, which outlives
    // the refetch.
    _liveEventsHandler.ActivateElitePassInEvent(
        eventId, [eventId, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](
                     bool success, const LiveEventsHandler::ActivateElitePassResponse& answer) {
            if (!success) {
                if (onFail) onFail(answer.code);
                return;
            }
            app::App::ServicesProvider().GetLiveEventsService().GetLiveEventHandler(eventId).FetchEvents(
                {eventId},
                [eventId, onSuccess, onFail](bool fetched, const LiveEventsHandler::FetchEventsResponse& events) {
                    if (!fetched) {
                        if (onFail) onFail(events.code);
                        return;
                    }
                    std::optional<LiveEvents> received = events.ReadEvents();
                    const LiveEvent* refetched = received ? received->GetEvent(eventId) : nullptr;
                    LiveEvent* current = FindEvent(eventId);
                    // An answer without the event, or an event that has left the list meanwhile, leaves nothing to
                    // update: the activation is told as failed rather than as done with the old track.
                    if (!refetched || !current) {
                        if (onFail) onFail(std::string(LiveEventsErrorCodes::MissingEvents));
                        return;
                    }
                    if (!current->eventsHub) current->eventsHub.emplace();
                    current->eventsHub->activeStatus = true;
                    current->milestones = refetched->milestones;
                    if (onSuccess) onSuccess();
                });
        });
}

void EventHandler::Dispose() {
    _liveEventLeaderboardDataFetcher.Dispose();
    _liveEventClaimRewardDataFetcher.Dispose();
    _liveEventSingleEventDataFetcher.Dispose();
}

}  // namespace karvex::liveevents
