#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/tracked.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/squadwars/squad_wars_handler.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/pvp/hub/data/pvp_config_service.h"

namespace karvex::clans {

/// Why the squad-war client could not answer: a code and a message, as the PvP hub's requests tell it.
using IErrorData = pvp::IErrorData;
using ErrorData = pvp::ErrorData;

/// The codes that every client of the game server shares.
struct CoreErrorCodes {
    static constexpr std::string_view NoConnection = "NoConnection";
};

struct ErrorCodes {
    static constexpr std::string_view NotEnabled = "NotEnabled";
    static constexpr std::string_view NoConnection = CoreErrorCodes::NoConnection;
    static constexpr std::string_view ClanWarInfoNotExists = "ClanWarInfoNotExists";
    static constexpr std::string_view CodeKVXUnauthorized = "KVX-401";

    /// Keeps the codes that pass from the server ("NotEnabled", "KVX-401"); any other becomes "NoConnection".
    static ErrorData CreateError(const std::string& errorCode, const std::string& errorMessage);
};

/// Where the player's squad stands in the current squad war, from the live events, the squad-wars handler and, when
/// there is no squad-wars event at all, the squad's own record.
class ClanWarClient : public Tracked {
public:
    using OnSuccess = std::function<void(std::shared_ptr<ISquadWarsLiveEventData>)>;
    using OnError = std::function<void(const IErrorData&)>;

    explicit ClanWarClient(std::shared_ptr<SquadWarsLiveEventHandler> handler);

    /// Exactly one of the callbacks is called, now or when an answer comes.
    void GetClanWarsCurrentInfo(OnSuccess onSuccess = {}, OnError onError = {});
    /// Forgets the cached war data; the events found stay.
    void ClearData() { _squadWarsLiveEventData.reset(); }

private:
    std::shared_ptr<ISquadWarsLiveEventData> Info() const;
    void SearchNextAndEnded();
    void FetchClanInformation(OnSuccess onSuccess, OnError onError);

    std::shared_ptr<SquadWarsLiveEventHandler> _squadWarsLiveEventHandler;
    std::shared_ptr<SquadWarsLiveEventData> _squadWarsLiveEventData;
    std::optional<liveevents::LiveEvent> _liveEvent;
    std::optional<std::string> _eventId;
    bool _hasSearchedNextEvent = false;
    bool _hasSearchedEndedEvent = false;
    std::optional<liveevents::LiveEvent> _nextEvent;
    std::optional<liveevents::LiveEvent> _endedEvent;
    /// A slot for the squad's full record, which the client never fills: the record read when there is no war is
    /// handed on in the view model.
    [[maybe_unused]] std::shared_ptr<ClanInfoFull> _playerClanInfoFull;
};

}  // namespace karvex::clans
