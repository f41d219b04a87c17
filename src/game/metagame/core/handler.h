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

/// Sends the actions of one server handler and reads their answers. A request is a described record or a JsonValue;
/// an answer is a record derived from BasePayloadResponse. Answers come even if the sender is gone by then.
/// It holds no more than its two fields, so a handler that keeps its own communication and route builder makes one
/// over them for each send, and every handler shares the sending and the reading of answers written here.
class HandlerSender {
public:
    template <class Response>
    using Callback = std::function<void(const Response&)>;
    template <class Response>
    using ResultCallback = std::function<void(bool success, const Response&)>;

    HandlerSender(IMetagameCommunication& communication, net::RouteBuilder routeBuilder);
    /// For a handler of the "metagame" server; the name is a literal.
    HandlerSender(IMetagameCommunication& communication, std::string_view handlerName);

    /// `Send<Answer>(request, "action", onSuccess, onError)`: one of the two callbacks is given the answer.
    template <class Response, class Request>
    void Send(const Request& request, std::string_view action, Callback<Response> callbackSuccess,
              Callback<Response> callbackError = {}) const {
        Queue(action, PayloadOf(request), Reading(std::move(callbackSuccess), std::move(callbackError)));
    }
    template <class Response, class Request>
    void SendParallel(const Request& request, std::string_view action, Callback<Response> callbackSuccess,
                      Callback<Response> callbackError = {}) const {
        Bypass(action, PayloadOf(request), Reading(std::move(callbackSuccess), std::move(callbackError)));
    }
    /// The same for an error callback that takes no answer.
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

    // The forms below send on the same two paths and judge the answer by the same code; they exist because most
    // actions want the verdict with the answer, or only the verdict, or one member of the answer, and writing each of
    // those as a pair of callbacks over a one-member answer record would repeat the same reading in every handler.

    /// `SendRequest<Answer>("action", request, callback)`: the callback is given the verdict and the answer.
    template <class Response, class Request>
    void SendRequest(std::string_view action, const Request& request, ResultCallback<Response> callback) const {
        Queue(action, PayloadOf(request), Reading(std::move(callback)));
    }
    template <class Response, class Request>
    void SendRequestParallel(std::string_view action, const Request& request, ResultCallback<Response> callback) const {
        Bypass(action, PayloadOf(request), Reading(std::move(callback)));
    }

    /// For an action whose answer says nothing but whether it succeeded.
    void SendCommand(std::string_view action, const JsonValue& request, SuccessCallback callback) const;
    void SendCommandParallel(std::string_view action, const JsonValue& request, SuccessCallback callback) const;

    /// For an action whose answer has one member of interest, named by a literal; it is read as the callback takes it.
    template <class Value>
    void SendQuery(std::string_view action, const JsonValue& request, const char* member,
                   std::function<void(bool, Value)> callback) const {
        Queue(action, request, ReadingMember(member, std::move(callback)));
    }
    template <class Value>
    void SendQueryParallel(std::string_view action, const JsonValue& request, const char* member,
                           std::function<void(bool, Value)> callback) const {
        Bypass(action, request, ReadingMember(member, std::move(callback)));
    }

private:
    template <class Response>
    static Callback<Response> IgnoringAnswer(std::function<void()> callback) {
        return [callback = std::move(callback)](const Response&) {
            if (callback) callback();
        };
    }

    template <class Request>
    static JsonValue PayloadOf(const Request& request) {
        return net::JsonObjectInterfaceAdapter::FromClass(request);
    }

    template <class Response>
    static ResponseHandler Reading(ResultCallback<Response> callback) {
        return [callback = std::move(callback)](const JsonValue& json) {
            const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
            if (callback) callback(answer.IsSuccess(), answer);
        };
    }

    template <class Response>
    static ResponseHandler Reading(Callback<Response> onSuccess, Callback<Response> onError) {
        return [onSuccess = std::move(onSuccess), onError = std::move(onError)](const JsonValue& json) {
            const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
            if (const auto& callback = answer.IsSuccess() ? onSuccess : onError) callback(answer);
        };
    }

    template <class Value>
    static ResponseHandler ReadingMember(const char* member, std::function<void(bool, Value)> callback) {
        return [member, callback = std::move(callback)](const JsonValue& answer) {
            if (callback)
                callback(net::KarvexStatusCodes::IsSuccess(MetagameUtils::ExtractResponseCode(answer)),
                         FromJson<std::remove_cvref_t<Value>>(answer[member]));
        };
    }

    void Queue(std::string_view action, const JsonValue& payload, ResponseHandler handler) const;
    void Bypass(std::string_view action, const JsonValue& payload, ResponseHandler handler) const;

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
    using ResultCallback = HandlerSender::ResultCallback<Response>;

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
                                    [callback = std::move(callback)](const JsonValue& json) {
                                        const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
                                        if (callback) callback(answer.IsSuccess(), answer);
                                    });
    }

private:
    Ref<IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routeBuilder;
};

}  // namespace karvex::metagame
