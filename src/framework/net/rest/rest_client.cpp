/*
 * Turns Get, Put, Post and Delete calls into HTTP requests and hands each answer to a completion.
 * The overloads whose completion takes no status wrap it and call their counterparts, which all
 * end in CreateAndSend. That one builds the address, writes the query or body, runs the
 * before-send callback and the decorators, and sends. The serializers and decorators are public
 * members read anew for each request, so replacing one affects later calls, while a request
 * already sent keeps the response serializer it was given.
 */
#include "framework/net/rest/rest_client.h"

#include <fmt/core.h>

#include <cmath>

#include "base/errors.h"
#include "base/strings.h"
#include "framework/core/app/build_info.h"

namespace karvex::net {
namespace {

bool IsBaseUrl(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        const std::size_t start = url.find(scheme);
        if (start != url.npos && url.find('/', start + scheme.size()) != url.npos) return true;
    }
    return false;
}

/// The two-argument completion, which drops the status.
RestStatusCompletion WithoutStatus(RestCompletion completion) {
    // An empty completion stays empty. Wrapped, it would pass the check made when the answer
    // arrives, and calling it would throw std::bad_function_call.
    if (!completion) return nullptr;
    return [completion = std::move(completion)](const std::optional<std::string>& error, const JsonValue& body, int) {
        completion(error, body);
    };
}

}  // namespace

// An empty list instead of null lets CreateAndSend loop over the decorators without a check.
const std::shared_ptr<const RestClient::Decorators> RestClient::NoRequestDecorators =
    std::make_shared<const RestClient::Decorators>();

std::string UserAgent::ToString() const {
    return fmt::format("{}/{}", Name, Value);
}

// Null arguments are replaced by defaults, so the three public members start out non-null.
// CreateAndSend uses them unchecked, so whoever assigns them later must keep them non-null.
RestClient::RestClient(std::string baseUrl, const std::optional<UserAgent>& customAgent,
                       std::shared_ptr<const IRequestParametersSerializer> requestSerializer,
                       ResponseSerializerRef responseSerializer, std::shared_ptr<const Decorators> requestDecorators)
    : _defaultTextResponseSerializer(std::make_shared<const TextResponseSerializer>()), _baseUrl(std::move(baseUrl)) {
    RequestSerializer =
        requestSerializer ? std::move(requestSerializer) : std::make_shared<const UrlFormRequestSerializer>();
    ResponseSerializer = responseSerializer ? std::move(responseSerializer) : _defaultTextResponseSerializer;
    RequestDecorators = requestDecorators ? std::move(requestDecorators) : NoRequestDecorators;
    // With build number 77 the agents are "karvex/77" and "RestClient/1.2", followed by the custom
    // one if given.
    std::vector<std::string> agents{UserAgent{"karvex", core::BuildInfo::BuildNumber()}.ToString(),
                                    UserAgent{"RestClient", ClientVersion}.ToString()};
    if (customAgent) agents.push_back(customAgent->ToString());
    _userAgents = Join(agents, ",");
    // The member is checked because the parameter has already been moved from.
    if (!IsBaseUrl(_baseUrl)) throw ArgumentError("baseUrl is not in the expected format");
}

void RestClient::Get(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler) {
    // The wrapper's type selects the overload with a status; passing the completion on unwrapped
    // would make this method call itself without end.
    Get(path, parameters, WithoutStatus(std::move(completionHandler)));
}

void RestClient::Get(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler) {
    // The two nulls mean that the client's own response serializer reads the answer and that
    // nobody is told the size before sending.
    CreateAndSend(path, "GET", parameters, std::move(completionHandler), nullptr, nullptr);
}

void RestClient::Put(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler) {
    Put(path, parameters, WithoutStatus(std::move(completionHandler)));
}

void RestClient::Put(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler) {
    CreateAndSend(path, "PUT", parameters, std::move(completionHandler), nullptr, nullptr);
}

void RestClient::Post(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler,
                      ResponseSerializerRef customResponseSerializer,
                      BeforeSendRequestCallback beforeSendRequestCallback) {
    Post(path, parameters, WithoutStatus(std::move(completionHandler)), std::move(customResponseSerializer),
         std::move(beforeSendRequestCallback));
}

void RestClient::Post(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler,
                      ResponseSerializerRef customResponseSerializer,
                      BeforeSendRequestCallback beforeSendRequestCallback) {
    CreateAndSend(path, "POST", parameters, std::move(completionHandler), customResponseSerializer,
                  beforeSendRequestCallback);
}

void RestClient::Delete(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler,
                        ResponseSerializerRef customResponseSerializer) {
    Delete(path, parameters, WithoutStatus(std::move(completionHandler)), std::move(customResponseSerializer));
}

void RestClient::Delete(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler,
                        ResponseSerializerRef customResponseSerializer) {
    CreateAndSend(path, "DELETE", parameters, std::move(completionHandler), customResponseSerializer, nullptr);
}

void RestClient::CreateAndSend(const std::string& path, const std::string& method, const JsonValue& parameters,
                               RestStatusCompletion completion, const ResponseSerializerRef& customResponseSerializer,
                               const BeforeSendRequestCallback& beforeSendRequestCallback) {
    HttpRequest request{.method = method, .url = _baseUrl + path};
    if (method != "GET") {
        RequestSerializer->Serialize(request, parameters);
    } else if (parameters.Size() > 0) {
        // Pairs with an empty value are left out here, though a form body keeps them: {"q": "x",
        // "page": ""} adds "?q=x". The path should bring no query of its own, as a "?" is added
        // regardless.
        request.url += "?" + EncodeForm(parameters, EmptyPairs::Skip);
    }
    // Runs inside the caller's own call, once the body is written, because its size is what gets
    // reported.
    if (beforeSendRequestCallback) beforeSendRequestCallback({static_cast<int>(request.body.size())});
    // Decorators see the finished address and body but get an empty value in place of the
    // parameters, so they can't depend on those.
    for (const auto& decorator : *RequestDecorators) decorator->Decorate(request, {});
    request.headers.Set("User-Agent", _userAgents);
    // Rounding leaves the present 10 unchanged; a limit of 2.5 would become 3.
    request.timeoutSeconds = std::round(DefaultTimeout);

    // The engine's transfer answers once, on the main thread, in a later frame, with no routine to step it: so no
    // routine runner is held, and a request made before the application exists is sent, since the only reason to
    // drop one was that no runner was there yet to carry it.
    ResponseSerializerRef serializer = customResponseSerializer ? customResponseSerializer : ResponseSerializer;
    http::Send(std::move(request),
               [serializer = std::move(serializer), completion = std::move(completion)](const HttpResponse& response) {
                   // Without a completion the body isn't even read.
                   if (!completion) return;
                   const bool hasBody = !response.body.empty();
                   const JsonValue body = hasBody ? serializer->Serialize(response) : JsonValue();
                   std::optional<std::string> error;
                   if (!response.IsSuccess()) {
                       // The choice rests on the raw body, not on what the serializer made of it:
                       // a 502 with an HTML page gives the error "502", even if a JSON serializer
                       // read the page as null. Without a body the transport's text is used, or
                       // "null response" when that is empty too.
                       error = hasBody                  ? std::to_string(response.status)
                               : response.error.empty() ? "null response"
                                                        : response.error;
                   }
                   completion(error, body, response.status);
               });
}

}  // namespace karvex::net
