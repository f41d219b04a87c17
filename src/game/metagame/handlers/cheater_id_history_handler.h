#pragma once

#include <string>

#include "base/signal.h"
#include "framework/net/socket/routes.h"
#include "framework/net/socket/socket_handler.h"
#include "game/metagame/core/handler.h"

namespace karvex::metagame {

/// Both ids as GUIDs in their hyphenated lower-case form.
struct ReportUserIDChangeRequest : BasePayloadRequest<ReportUserIDChangeRequest> {
    std::string oldUserID;
    std::string newUserID;

    void Describe(Fields& fields);
};

struct ReportUserIDChangeResponse : BasePayloadResponse {};

/// Tells the server that the player's user id is being replaced. It goes straight on the socket, beside the request
/// queue, which stays blocked for a player whom the server refuses.
class CheaterIDHistorySocketHandler : public Tracked {
public:
    static constexpr const char* handlerName = "historyIDCheaterHandler";
    static constexpr const char* ReportUserIDChangeAction = "reportUserIDChange";
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};

    explicit CheaterIDHistorySocketHandler(net::ISocketHandler& socketHandler);

    /// From the application's current user id to `newUserID`. Fails before anything is sent when either id is no
    /// GUID. The callback may be empty.
    void ReportUserIDChange(const std::string& newUserID, SuccessCallback callback = {});

private:
    net::ISocketHandler& _socketHandler;
};

}  // namespace karvex::metagame
