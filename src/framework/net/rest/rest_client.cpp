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

RestResult ReadResult(const HttpResponse& response, ResponseSerializer serializer) {
    RestResult result{.statusCode = response.status};
    const bool hasBody = !response.body.empty();
    if (hasBody) result.body = serializer(response);
    if (!response.IsSuccess()) {
        result.error = hasBody                  ? std::to_string(response.status)
                       : response.error.empty() ? "null response"
                                                : response.error;
    }
    return result;
}

}  // namespace

std::string UserAgent::ToString() const {
    return fmt::format("{}/{}", Name, Value);
}

void IRestClient::Get(const std::string& path, const JsonValue& parameters, RestCompletion completion) {
    CreateAndSend(path, "GET", parameters, std::move(completion), {});
}

void IRestClient::Put(const std::string& path, const JsonValue& parameters, RestCompletion completion) {
    CreateAndSend(path, "PUT", parameters, std::move(completion), {});
}

void IRestClient::Post(const std::string& path, const JsonValue& parameters, RestCompletion completion,
                       const RestCallOptions& options) {
    CreateAndSend(path, "POST", parameters, std::move(completion), options);
}

void IRestClient::Delete(const std::string& path, const JsonValue& parameters, RestCompletion completion,
                         const RestCallOptions& options) {
    CreateAndSend(path, "DELETE", parameters, std::move(completion),
                  {.responseSerializer = options.responseSerializer});
}

RestClient::RestClient(std::string baseUrl, const std::optional<UserAgent>& customAgent,
                       net::RequestSerializer requestSerializer, net::ResponseSerializer responseSerializer,
                       Decorators requestDecorators)
    : RequestDecorators(std::move(requestDecorators)),
      RequestSerializer(requestSerializer),
      ResponseSerializer(responseSerializer),
      _baseUrl(std::move(baseUrl)) {
    std::vector<std::string> agents{UserAgent{"karvex", core::BuildInfo::BuildNumber()}.ToString(),
                                    UserAgent{"RestClient", ClientVersion}.ToString()};
    if (customAgent) agents.push_back(customAgent->ToString());
    _userAgents = Join(agents, ",");
    if (!IsBaseUrl(_baseUrl)) throw ArgumentError("baseUrl is not in the expected format");
}

void RestClient::CreateAndSend(const std::string& path, const std::string& method, const JsonValue& parameters,
                               RestCompletion completion, const RestCallOptions& options) {
    HttpRequest request{.method = method, .url = _baseUrl + path};
    if (method != "GET") {
        RequestSerializer(request, parameters);
    } else if (parameters.Size() > 0) {
        request.url += "?" + EncodeForm(parameters, EmptyPairs::Skip);
    }
    if (options.beforeSend) options.beforeSend({static_cast<int>(request.body.size())});
    for (const auto& decorator : RequestDecorators) decorator->Decorate(request);
    request.headers.Set("User-Agent", _userAgents);
    request.timeoutSeconds = std::round(DefaultTimeout);

    // The engine's transfer answers once, on the main thread, in a later frame, with no routine to step it: so no
    // routine runner is held, and a request made before the application exists is sent, since the only reason to
    // drop one was that no runner was there yet to carry it.
    const auto serializer = options.responseSerializer ? options.responseSerializer : ResponseSerializer;
    http::Send(std::move(request), [serializer, completion = std::move(completion)](const HttpResponse& response) {
        if (completion) completion(ReadResult(response, serializer));
    });
}

}  // namespace karvex::net
