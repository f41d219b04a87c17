#include "game/metagame/core/handler.h"

namespace karvex::metagame {

// Reads just the answer's code, without building a record as TypedAnswer does; an empty callback
// makes the answer a no-op.
ResponseHandler SuccessAnswer(SuccessCallback callback) {
    return [callback = std::move(callback)](const JsonValue& answer) {
        if (callback) callback(net::KarvexStatusCodes::IsSuccess(MetagameUtils::ExtractResponseCode(answer)));
    };
}

HandlerSender::HandlerSender(IMetagameCommunication& communication, net::RouteBuilder routeBuilder)
    : _metagameCommunication(&communication), _routeBuilder(routeBuilder) {}

// Delegates to the other constructor, so both forms send through a route builder kept by the
// sender.
HandlerSender::HandlerSender(IMetagameCommunication& communication, std::string_view handlerName)
    : HandlerSender(communication, net::RouteBuilder(ServerNames::Metagame, handlerName)) {}

}  // namespace karvex::metagame
