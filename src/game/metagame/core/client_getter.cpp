/*
 * Builds the clients that features use to call the server, over the game's socket or over HTTP. A
 * client's sender passes each answer, from either transport, through one router, which picks the
 * success or the error callback by the code in the answer. The HTTP side adds JSON serializers
 * and, when the configured address names a user, basic credentials.
 */
#include "game/metagame/core/client_getter.h"

#include "engine/http/url.h"
#include "game/app/app.h"
#include "game/metagame/core/environment.h"

namespace karvex::metagame {
namespace {

using net::KarvexStatusCodes;

/// Hands an answer to the callback that its code calls for.
struct AnswerRouter {
    net::PayloadCallback onSuccess;
    net::ErrorCallback onError;

    // The form for socket answers, where the code and message are taken from the answer as they
    // are.
    void operator()(const JsonValue& answer) const {
        Route(answer, net::ErrorResponse(answer["code"].AsString(), answer["msg"].AsString()));
    }

    // The form for HTTP, where the body's code decides the outcome even when `error` is set. The
    // body's own message wins over the transport's: an empty code and message with the error
    // "timeout" become `CodeUnknown` and "timeout".
    void operator()(const std::optional<std::string>& error, const JsonValue& body) const {
        net::ErrorResponse status(body["code"].AsString(), body["msg"].AsString());
        if (status.Code.empty()) status.Code = KarvexStatusCodes::CodeUnknown;
        if (status.Msg.empty()) status.Msg = error.value_or("");
        Route(body, status);
    }

    // An outcome whose callback is missing is dropped; a success never falls through to `onError`.
    void Route(const JsonValue& answer, const net::ErrorResponse& status) const {
        if (KarvexStatusCodes::IsSuccess(status.Code)) {
            if (onSuccess) onSuccess(answer);
        } else if (onError) {
            onError(status);
        }
    }
};

}  // namespace

RequestSender::RequestSender(std::unique_ptr<net::IRestClient> restClient, IMetagameCommunication& communication)
    : _restClient(std::move(restClient)), _communication(&communication) {}

void RequestSender::Send(const std::string& route, const JsonValue& request, bool isParallel,
                         net::PayloadCallback onSuccess, net::ErrorCallback onError) {
    // The router owns both callbacks and is handed over by value, so they can outlive this call
    // until the answer comes.
    const AnswerRouter router{std::move(onSuccess), std::move(onError)};
    if (isParallel) {
        _communication->SendRequestParallel(route, request, router);
    } else {
        _communication->SendRequest(route, request, router);
    }
}

void RequestSender::Get(const std::string& path, const JsonValue& parameters, net::PayloadCallback onSuccess,
                        net::ErrorCallback onError) {
    _restClient->Get(path, parameters, net::RestCompletion(AnswerRouter{std::move(onSuccess), std::move(onError)}));
}

void RequestSender::Post(const std::string& path, const JsonValue& parameters, net::PayloadCallback onSuccess,
                         net::ErrorCallback onError) {
    _restClient->Post(path, parameters, net::RestCompletion(AnswerRouter{std::move(onSuccess), std::move(onError)}));
}

// The client owns its sender and the sender its REST client, but the communication is the
// application's own and is only referred to.
std::unique_ptr<net::Client> ClientGetter::DefaultClient(const std::string& cacheId, std::string_view serverName,
                                                         std::string_view handlerName) {
    return std::make_unique<net::Client>(
        cacheId, ClientErrorCodesToUseCache::ErrorCodes(), net::RouteBuilder(serverName, handlerName),
        std::make_unique<RequestSender>(DefaultRestClient(), App::MetagameCommunication()));
}

void MetagameRequestSerializer::Serialize(HttpRequest& request, const JsonValue& parameters) const {
    // With no parameters the request keeps no body and no content type, rather than carrying an
    // empty JSON object.
    if (parameters.Size() == 0) return;
    request.headers.Set("Content-Type", "application/json; charset=UTF-8");
    request.body = parameters.Dump();
}

JsonValue MetagameResponseSerializer::Serialize(const HttpResponse& response) const {
    if (response.body.empty()) return {};
    // The type is searched for within the header, so "application/json; charset=UTF-8" passes. A
    // missing header counts as not JSON, and the body is then read as null.
    if (response.headers.Find("Content-Type").value_or("").find("application/json") == std::string::npos) return {};
    // A body that says it is JSON and does not parse reads as none, like an empty one: reading it would throw out of
    // the transfer's completion, and the caller would never be answered.
    return JsonValue::TryParse(response.body).value_or(JsonValue());
}

std::shared_ptr<const net::RestClient::Decorators> ClientGetter::NewMetagameDecorators() {
    // The address comes from the configuration: one that does not parse, or names no user, sends no credentials.
    const std::optional<Url> url = Url::Parse(EnvironmentChooser::BackendApiUrl().Value());
    // Without credentials the shared undecorated set is returned and nothing new is built.
    if (!url || url->userName.empty()) return net::RestClient::NoRequestDecorators;
    return std::make_shared<const net::RestClient::Decorators>(
        net::RestClient::Decorators{std::make_shared<net::BasicAuthDecorator>(url->userName, url->password)});
}

// The address is read from the configuration on each call, here for the target and again for the
// credentials, so a client made after a change uses the new one.
std::unique_ptr<net::IRestClient> ClientGetter::DefaultRestClient() {
    const std::string address = EnvironmentChooser::BackendApiUrl().Value();
    return std::make_unique<net::RestClient>(address, net::UserAgent{"MetagameAPI", "1"},
                                             std::make_shared<MetagameRequestSerializer>(),
                                             std::make_shared<MetagameResponseSerializer>(), NewMetagameDecorators());
}

}  // namespace karvex::metagame
