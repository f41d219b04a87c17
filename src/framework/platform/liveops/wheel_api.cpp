/*
 * Fetches a player's grouped wheels over HTTP and hands the parsed response, or a status with its
 * text, to the caller's callbacks. The trace id goes out as a header and comes back with either
 * result, so the caller can match an answer to its request.
 */
#include "framework/platform/liveops/wheel_api.h"

#include "base/fields.h"
#include "base/strings.h"
#include "engine/http/url.h"
#include "framework/net/rest/secure_networking.h"

namespace karvex::platform::liveops {

WheelAPI::WheelAPI(std::string url, int gameId, std::string playerId, std::string apiToken, IPlatformLogger& logger)
    : _gameId(gameId),
      _logger(logger),
      _playerId(std::move(playerId)),
      _url(std::move(url)),
      _token(std::move(apiToken)) {}

void WheelAPI::GetGroupedWheels(const std::string& traceId, std::function<void(const OnSuccessData&)> onSuccess,
                                std::function<void(const OnErrorData&)> onError) {
    // With game id 7 and player id "a/b" the path becomes /api/v1/games/7/player/a%2Fb/wheels.
    std::string path = ReplaceAll(std::string(Path), "{0}", std::to_string(_gameId));
    // The account service's id, escaped so that it stays one segment of the path whatever it holds.
    path = ReplaceAll(path, "{1}", EscapeUrlComponent(_playerId));
    net::NameValueCollection query;
    query["platform"] = {"PLATFORM_ANDROID"};
    net::NameValueCollection headers;
    headers["Authorization"] = {_token};
    headers["liveops-trace-id"] = {traceId};
    HttpRequest request = net::SecureNetworking::CreateRequest(
        {.url = _url, .path = path, .queryParameters = query, .headers = headers}, "GET");
    // Captures copies and no pointer to this client, so the answer does not depend on the client's
    // lifetime.
    http::Send(std::move(request),
               [traceId, onSuccess = std::move(onSuccess), onError = std::move(onError)](const HttpResponse& answer) {
                   const bool answered = answer.IsSuccess() || answer.outcome == HttpOutcome::HttpError;
                   const int status = answered ? answer.status : 0;
                   if (status == 304 || (status >= 200 && status <= 299)) {
                       // A body that does not parse falls through to onError below, which can
                       // therefore receive status 200; the status alone does not tell success from
                       // failure.
                       if (auto response = TryFromJsonText<GroupedWheelsResponse>(answer.body)) {
                           if (onSuccess) onSuccess({traceId, std::move(*response)});
                           return;
                       }
                   }
                   if (onError) onError({traceId, {status, answered ? answer.body : answer.error}});
               });
}

}  // namespace karvex::platform::liveops
