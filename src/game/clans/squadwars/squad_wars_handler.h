#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/signal.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/liveevents/model/leaderboard.h"
#include "game/metagame/core/handler.h"

namespace karvex::clans {

/// The body of "setSquadParticipation": true signs the squad up, false takes it out.
struct SetSquadParticipationRequest {
    bool participation = false;

    void Describe(Fields& fields);
};

/// The body of "getWarStatus" and "getWarResult": the squad-wars event asked about.
struct GetWarRequest {
    std::string eventId;

    void Describe(Fields& fields);
};

struct GetSquadParticipationResponse : metagame::BasePayloadResponse {
    bool hasSquad = false;
    bool participation = false;

    void Describe(Fields& fields);
};

struct GetWarStatusResponse : metagame::BasePayloadResponse {
    bool participating = false;
    /// The war chat's room; empty when the answer names none.
    std::string warChatID;
    /// None when the answer has no squads; a squad without an id is absent.
    std::optional<liveevents::WarSquadsSummary::WarParticipantSquads> participantSquads;

    void Describe(Fields& fields);
};

struct GetWarResultResponse : metagame::BasePayloadResponse {
    bool hasProcessedWarEnd = false;
    bool wonWar = false;
    std::int32_t trophiesDelta = 0;
    std::optional<economy::ClaimableReceipt> rewardsReceipt;
    /// The claim that grants the receipt, which the server grants once: the war's rewards are collected through the
    /// claims handler with this id, so that collecting twice (a second device, a screen shown again) cannot grant
    /// them twice. Empty once they were claimed.
    std::string claimableId;

    void Describe(Fields& fields);
};

/// The game server's "squadWars": the squad's participation, a war's status and its result.
class SquadWarsLiveEventHandler : protected metagame::Handler {
public:
    template <class Response>
    using Callback = std::function<void(bool success, const Response&)>;

    explicit SquadWarsLiveEventHandler(metagame::IMetagameCommunication& communication);
    virtual ~SquadWarsLiveEventHandler() = default;

    void GetSquadParticipation(Callback<GetSquadParticipationResponse> callback) const;
    virtual void SetSquadParticipation(bool participation, Callback<metagame::BasePayloadResponse> callback);
    void GetWarStatus(const std::string& eventId, Callback<GetWarStatusResponse> callback) const;
    void GetWarResult(const std::string& eventId, Callback<GetWarResultResponse> callback) const;
};

/// The one handler through which the squad's participation changes; it tells who listens once the server accepted.
class SquadWarsLiveEventProxyHandler : public SquadWarsLiveEventHandler, public Tracked {
public:
    /// The participation that the server just accepted.
    Signal<bool> ParticipationStatusChanged;

    explicit SquadWarsLiveEventProxyHandler(metagame::IMetagameCommunication& communication);

    void SetSquadParticipation(bool participation, Callback<metagame::BasePayloadResponse> callback) override;

private:
    SquadWarsLiveEventHandler _inner;
};

}  // namespace karvex::clans
