/*
 * Turns a route, a verb and a body into an authenticated HTTP request and hands the outcome to a
 * completion as a CloudSaveAnswer. Get, and Put and Post by way of JsonRequest, all end in Send,
 * which builds the address and starts a routine. Exchange then polls the transfer once a frame,
 * and Read makes the answer from the response. An id that cannot be part of a path goes to Refuse
 * instead, which reports the error without sending anything.
 */
#include "game/profile/cloud/cloud_save_rest.h"

#include <algorithm>
#include <cmath>

#include "base/bytes.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/settings.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::profile {

namespace {

JsonValue ServiceAccount() {
    return Settings::Topic("cloud_save");
}

// A failure always gets a non-empty error from ErrorMessage, because CloudSaveAnswer::IsSuccess
// looks at nothing else. The status and text are kept beside it, so a caller can still tell a 404
// or a 409 from other failures.
CloudSaveAnswer Read(const HttpResponse& response, bool parseJson) {
    if (!CloudSaveRest::IsSuccess(response)) {
        return {.error = CloudSaveRest::ErrorMessage(response), .status = response.status, .text = response.body};
    }
    // The type is searched for, not compared, so "application/json; charset=utf-8" counts as JSON
    // too. A response without the header is kept as text.
    const bool isJson =
        parseJson && response.headers.Find("Content-Type").value_or("").find("application/json") != std::string::npos;
    return {.status = response.status,
            .body = isJson ? net::JsonResponseSerializer().Serialize(response) : JsonValue(response.body),
            .text = response.body};
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first wait.
Routine Exchange(HttpRequest request, CloudSaveRest::Completion completion, CloudSaveRest::Progress progress,
                 bool parseJson) {
    const std::shared_ptr<HttpTransfer> transfer = http::Send(std::move(request));
    // The body runs before the first test, so even a transfer that is done at once completes a
    // frame later. Progress is reported before each wait: 0.426 gives 42 of 100, and the last
    // report may be below 100.
    do {
        if (progress) progress(static_cast<int>(transfer->Progress() * 100), 100);
        co_await NextFrame();
    } while (!transfer->IsDone());
    completion(Read(transfer->Response(), parseJson));
}

// The status stays 0, so IsNotFound is false and a refused id is not taken for a missing profile.
Routine Refuse(CloudSaveRest::Completion completion) {
    co_await NextFrame();
    completion({.error = "The id cannot be part of a path"});
}

}  // namespace

std::string CloudSaveRest::Login() {
    return ServiceAccount()["login"].AsString();
}

std::string CloudSaveRest::Password() {
    return ServiceAccount()["password"].AsString();
}

// Works on a copy, so a route can be extended several times: AccountProfiles("a") / "p" gives acc,
// a, profiles, p and leaves the shorter route as it was.
CloudSaveRoute CloudSaveRoute::operator/(std::string segment) const {
    CloudSaveRoute longer = *this;
    longer.segments.push_back(std::move(segment));
    return longer;
}

CloudSaveRest::CloudSaveRest(std::string baseUrl) : _baseUrl(std::move(baseUrl)), _basicAuth(Login(), Password()) {}

std::string CloudSaveRest::GetParametersUrl(const JsonValue& parameters) {
    // Null and an empty object both give an empty text, so no lone "?" ends the address.
    if (!parameters.IsObject() || parameters.Size() == 0) return {};
    return "?" + net::EncodeForm(parameters, net::EmptyPairs::Keep);
}

// The transport's description goes first. Without one, status 503 gives "503" and status 0 gives
// "500 Unknown error", though the answer's status remains 0.
std::string CloudSaveRest::ErrorMessage(const HttpResponse& response) {
    if (!response.error.empty()) return response.error;
    return response.status == 0 ? "500 Unknown error" : std::to_string(response.status);
}

void CloudSaveRest::Get(const CloudSaveRoute& route, Completion completion, const JsonValue& parameters,
                        Progress progress, HttpHeaders headers) const {
    Send(route, GetParametersUrl(parameters), {.headers = std::move(headers), .timeoutSeconds = RequestTimeOut},
         std::move(completion), std::move(progress), true);
}

void CloudSaveRest::JsonRequest(std::string verb, const CloudSaveRoute& route, const JsonValue& body,
                                Completion completion, double timeoutSeconds) const {
    // The time-out is rounded to whole seconds, so 4.6 becomes 5.
    HttpRequest request{
        .method = std::move(verb), .body = body.Dump(), .timeoutSeconds = std::nearbyint(timeoutSeconds)};
    request.headers.Set("Content-Type", net::JsonContentType);
    // Failures are logged here, before the caller's completion runs; a failed Get passes by this
    // and is logged only if its caller does so.
    auto logAndComplete = [completion = std::move(completion)](const CloudSaveAnswer& answer) {
        if (!answer.IsSuccess()) Log::Info("CloudSaveRest: {}", answer.error);
        completion(answer);
    };
    Send(route, {}, std::move(request), std::move(logAndComplete), {}, false);
}

void CloudSaveRest::Put(const CloudSaveRoute& route, const JsonValue& body, Completion completion,
                        double timeoutSeconds) const {
    JsonRequest("PUT", route, body, std::move(completion), timeoutSeconds);
}

void CloudSaveRest::Post(const CloudSaveRoute& route, const JsonValue& body, Completion completion,
                         double timeoutSeconds) const {
    JsonRequest("POST", route, body, std::move(completion), timeoutSeconds);
}

void CloudSaveRest::Send(const CloudSaveRoute& route, std::string query, HttpRequest request, Completion completion,
                         Progress progress, bool parseJson) const {
    // The helper is reached at each request rather than kept from the client's creation: once the application has
    // quit it gives one that runs nothing, so that a request made during the teardown starts no routine.
    core::IRoutineHelper& routines = core::RoutineHelper::Shared();
    // Account and profile ids come from outside (a linked account, a lookup's answer): each is escaped as one path
    // segment, and a segment that would climb the path is refused, so that no id can reach another route.
    if (std::ranges::any_of(route.segments,
                            [](const std::string& segment) { return segment == "." || segment == ".."; })) {
        // The refusal also goes through a routine, so the completion does not run inside the
        // caller's own request.
        routines.StartRoutine(Refuse(std::move(completion)));
        return;
    }
    std::vector<std::string> escaped;
    // Segments are escaped before they are joined: a "/" within an id is encoded, while those that
    // Join puts between segments stay separators.
    for (const std::string& segment : route.segments) escaped.push_back(PercentEncode(segment));
    request.url = _baseUrl + Join(escaped, "/") + query;
    _basicAuth.Decorate(request, {});
    routines.StartRoutine(Exchange(std::move(request), std::move(completion), std::move(progress), parseJson));
}

}  // namespace karvex::profile
