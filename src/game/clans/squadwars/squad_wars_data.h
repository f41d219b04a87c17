#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/economy/rewards/claimable_receipt.h"
#include "game/liveevents/model/leaderboard.h"
#include "game/liveevents/model/live_event_data.h"

namespace karvex::clans {

/// A war's result, once the server knows it.
struct SquadWarsLiveEventWarResultData {
    bool wonWar = false;
    std::int32_t trophiesDelta = 0;
    std::optional<economy::ClaimableReceipt> rewardsReceipt;
    /// The claim through which the server grants the receipt, once.
    std::string claimableId;
    /// The player collected the rewards; the server's claim is what keeps them from being granted again.
    bool hasClaimedRewards = false;
};

/// The squad's participation and war status in one squad-wars event.
struct SquadWarsLiveEventData : liveevents::LiveEventData {
    bool optInStatus = false;
    bool participating = false;
    bool hasSquad = false;
    /// The war chat's room; empty without one.
    std::string warChatID;
    /// A squad whose summary has no id is absent.
    liveevents::WarSquadsSummary::WarParticipantSquads participantSquads;
    /// The war-result fetcher's own record, shared: whether its rewards were collected is kept there for the next
    /// opening of the screen.
    std::shared_ptr<SquadWarsLiveEventWarResultData> warResult;

    bool HasPlayerSquad() const { return !participantSquads.playerSquad.summary.id.empty(); }
    bool HasEnemySquad() const { return !participantSquads.enemySquad.summary.id.empty(); }
    void SetWarResult(std::shared_ptr<SquadWarsLiveEventWarResultData> result) { warResult = std::move(result); }
};

}  // namespace karvex::clans
