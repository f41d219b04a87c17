#include "game/metagame/core/handler.h"

namespace karvex::metagame {
namespace {

/// The shared answer handling of the actions whose callback takes only the success flag.
ResponseHandler RaiseDefaultCallback(SuccessCallback callback) {
    return [callback = std::move(callback)](const JsonValue& answer) {
        if (callback) callback(net::KarvexStatusCodes::IsSuccess(MetagameUtils::ExtractResponseCode(answer)));
    };
}

}  // namespace

HandlerSender::HandlerSender(IMetagameCommunication& communication, net::RouteBuilder routeBuilder)
    : _metagameCommunication(&communication), _routeBuilder(routeBuilder) {}

HandlerSender::HandlerSender(IMetagameCommunication& communication, std::string_view handlerName)
    : HandlerSender(communication, net::RouteBuilder(ServerNames::Metagame, handlerName)) {}

void HandlerSender::SendCommand(std::string_view action, const JsonValue& request, SuccessCallback callback) const {
    Queue(action, request, RaiseDefaultCallback(std::move(callback)));
}

void HandlerSender::SendCommandParallel(std::string_view action, const JsonValue& request,
                                        SuccessCallback callback) const {
    Bypass(action, request, RaiseDefaultCallback(std::move(callback)));
}

void HandlerSender::Queue(std::string_view action, const JsonValue& payload, ResponseHandler handler) const {
    _metagameCommunication->SendRequest(_routeBuilder.RouteForAction(action), payload, std::move(handler));
}

void HandlerSender::Bypass(std::string_view action, const JsonValue& payload, ResponseHandler handler) const {
    _metagameCommunication->SendRequestParallel(_routeBuilder.RouteForAction(action), payload, std::move(handler));
}

}  // namespace karvex::metagame
