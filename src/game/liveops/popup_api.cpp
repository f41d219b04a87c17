/*
 * Builds the popup request, sends it and turns the reply into parsed popups or an ApiError.
 * Transport failures, statuses outside 200 to 299, unreadable JSON and exceptions from the success
 * handler all reach onError.
 */
#include "game/liveops/popup_api.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "base/json.h"
#include "engine/http/http.h"
#include "engine/http/url.h"

namespace karvex::liveops {

ApiClient::ApiClient(std::string apiUrl, std::string playerId, int gameId, std::shared_ptr<core::ILogger> logger)
    : _apiUrl(std::move(apiUrl)), _playerId(std::move(playerId)), _gameId(gameId), _logger(std::move(logger)) {}

std::string ApiClient::RequestUrl(const std::vector<std::string>& ids, const std::string& language) const {
    std::string url = _apiUrl + fmt::format("api/v1/games/{}/popups?", _gameId);
    // Each id ends in "&", so language can follow directly, even with no ids: game 7 with ids a
    // and b gives "api/v1/games/7/popups?ids=a&ids=b&language=...".
    for (const std::string& id : ids) url += "ids=" + EscapeUrlComponent(id) + "&";
    return url + "language=" + EscapeUrlComponent(language) + "&playerId=" + EscapeUrlComponent(_playerId);
}

void ApiClient::GetPopupsById(const std::vector<std::string>& ids, const std::string& language, Success onSuccess,
                              Failure onError) {
    // Runs onError before this method returns, and no request is made.
    if (_paused) return onError({403, "Api calls are paused", ""});
    http::Get(
        RequestUrl(ids, language),
        [onSuccess = std::move(onSuccess), onError = std::move(onError)](const HttpResponse& response) {
            // Whatever a handler throws stays here: the reply ends in one of the two.
            try {
                // Status 0 carries no HTTP status, so it is reported as 500 with the transport's
                // error text.
                if (response.status == 0) return onError({500, "the response is null", response.error});
                if (response.status < 200 || response.status >= 300) {
                    return onError(
                        {response.status, fmt::format("response status code: {}. Should retry", response.status), ""});
                }
                PopupsJsonData data;
                try {
                    data = FromJsonText<PopupsJsonData>(response.body);
                } catch (const std::exception& error) {
                    // StatusCode stays in the 2xx range here, so it alone does not tell a handler
                    // what failed.
                    return onError({response.status, error.what(), error.what()});
                }
                onSuccess(data);
            } catch (const std::exception& error) {
                onError({response.status, error.what(), error.what()});
            }
        },
        RequestTimeoutSeconds);
}

}  // namespace karvex::liveops
