/*
 * Reports a change of user id to the server, as an old and new pair of GUIDs. The old id is taken
 * from the application when the call is made, so the call has to come before the application
 * switches to the new one.
 */
#include "game/metagame/handlers/cheater_id_history_handler.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/guid.h"
#include "game/app/app.h"

namespace karvex::metagame {

void ReportUserIDChangeRequest::Describe(Fields& fields) {
    fields("oldUserID", oldUserID);
    fields("newUserID", newUserID);
}

// Only a reference is kept, so the socket handler must outlive this object.
CheaterIDHistorySocketHandler::CheaterIDHistorySocketHandler(net::ISocketHandler& socketHandler)
    : _socketHandler(socketHandler) {}

void CheaterIDHistorySocketHandler::ReportUserIDChange(const std::string& newUserID, SuccessCallback callback) {
    const std::optional<Guid> oldId = Guid::TryParse(App::UserId());
    const std::optional<Guid> newId = Guid::TryParse(newUserID);
    if (!oldId || !newId) {
        // Runs the callback at once, before ReportUserIDChange returns, whereas a server answer
        // comes through the socket handler.
        if (callback) callback(false);
        return;
    }
    const ReportUserIDChangeRequest request{.oldUserID = oldId->ToString(), .newUserID = newId->ToString()};
    _socketHandler.SendRequest(routesBuilder.RouteForAction(ReportUserIDChangeAction), request.ToJson(),
                               Guard(this, [callback](const JsonValue& answer) {
                                   const auto response =
                                       net::JsonObjectInterfaceAdapter::ToClass<ReportUserIDChangeResponse>(answer);
                                   if (callback) callback(response.IsSuccess());
                               }));
}

}  // namespace karvex::metagame
