#pragma once

#include <functional>
#include <string_view>

#include "base/ref.h"
#include "framework/net/socket/json_adapter.h"
#include "framework/net/socket/routes.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {

/// Given whether the answer's code means success. Like every callback of a handler, it may be empty.
using SuccessCallback = std::function<void(bool success)>;
/// Given whether the answer's code means success, and the answer as its record.
template <class Response>
using ResultCallback = std::function<void(bool success, const Response&)>;

/// The answer handler that a handler gives its communication when its caller wants the verdict with the answer: the
/// answer is read as its record (a fresh one when it is missing or unreadable, which counts as a failure) and handed
/// on, when there is a callback, with whether its code means success.
template <class Response>
ResponseHandler TypedAnswer(ResultCallback<Response> callback) {
    return [callback = std::move(callback)](const JsonValue& json) {
        const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
        if (callback) callback(answer.IsSuccess(), answer);
    };
}

/// The same for a caller that wants only the verdict.
ResponseHandler SuccessAnswer(SuccessCallback callback);

/// Sends the actions of one server handler and reads their answers: the success callback is given the answer when its
/// code means success, the error callback otherwise. A request is a described record or a JsonValue; an answer is a
/// record derived from BasePayloadResponse. Answers come even if the sender is gone by then.
class HandlerSender {
public:
    template <class Response>
    using Callback = std::function<void(const Response&)>;

    HandlerSender(IMetagameCommunication& communication, net::RouteBuilder routeBuilder);
    /// For a handler of the "metagame" server; the name is a literal.
    HandlerSender(IMetagameCommunication& communication, std::string_view handlerName);

    /// `Send<Answer>(request, "action", onSuccess, onError)` on the queued path.
    template <class Response, class Request>
    void Send(const Request& request, std::string_view action, Callback<Response> callbackSuccess,
              Callback<Response> callbackError = {}) const {
        _metagameCommunication->SendRequest(_routeBuilder.RouteForAction(action),
                                            net::JsonObjectInterfaceAdapter::FromClass(request),
                                            Reading(std::move(callbackSuccess), std::move(callbackError)));
    }
    /// The same on the parallel path.
    template <class Response, class Request>
    void SendParallel(const Request& request, std::string_view action, Callback<Response> callbackSuccess,
                      Callback<Response> callbackError = {}) const {
        _metagameCommunication->SendRequestParallel(_routeBuilder.RouteForAction(action),
                                                    net::JsonObjectInterfaceAdapter::FromClass(request),
                                                    Reading(std::move(callbackSuccess), std::move(callbackError)));
    }
    /// The two forms for an error callback that takes no answer.
    template <class Response, class Request>
    void Send(const Request& request, std::string_view action, Callback<Response> callbackSuccess,
              std::function<void()> callbackError) const {
        Send<Response>(request, action, std::move(callbackSuccess), IgnoringAnswer<Response>(std::move(callbackError)));
    }
    template <class Response, class Request>
    void SendParallel(const Request& request, std::string_view action, Callback<Response> callbackSuccess,
                      std::function<void()> callbackError) const {
        SendParallel<Response>(request, action, std::move(callbackSuccess),
                               IgnoringAnswer<Response>(std::move(callbackError)));
    }

private:
    template <class Response>
    static Callback<Response> IgnoringAnswer(std::function<void()> callback) {
        if (!callback) return {};
        return [callback = std::move(callback)](const Response&) { callback(); };
    }

    template <class Response>
    static ResponseHandler Reading(Callback<Response> onSuccess, Callback<Response> onError) {
        return [onSuccess = std::move(onSuccess), onError = std::move(onError)](const JsonValue& json) {
            const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
            if (const auto& callback = answer.IsSuccess() ? onSuccess : onError) callback(answer);
        };
    }

    Ref<IMetagameCommunication> _metagameCommunication;
    net::RouteBuilder _routeBuilder;
};

/// Base of a feature's handler: one method for each action, each sent on the queued path with the answer handed on
/// with its verdict.
class Handler {
public:
    template <class Response>
    using Callback = HandlerSender::Callback<Response>;
    template <class Response>
    using ResultCallback = metagame::ResultCallback<Response>;

protected:
    Handler(IMetagameCommunication& communication, net::RouteBuilder routeBuilder)
        : _socketHandler(&communication), _routeBuilder(routeBuilder) {}
    /// For a handler of the "metagame" server; the name is a literal.
    Handler(IMetagameCommunication& communication, std::string_view handlerName)
        : Handler(communication, net::RouteBuilder(ServerNames::Metagame, handlerName)) {}

    /// `SendRequest<Answer>("action", request, callback)`: the callback, when there is one, is given the verdict and
    /// the answer.
    template <class Response, class Request>
    void SendRequest(std::string_view action, const Request& request, ResultCallback<Response> callback) const {
        _socketHandler->SendRequest(_routeBuilder.RouteForAction(action),
                                    net::JsonObjectInterfaceAdapter::FromClass(request),
                                    TypedAnswer<Response>(std::move(callback)));
    }

private:
    Ref<IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routeBuilder;
};

}  // namespace karvex::metagame
