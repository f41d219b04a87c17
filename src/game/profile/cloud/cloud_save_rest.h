#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/http/http.h"
#include "framework/net/rest/request_parts.h"

namespace karvex::profile {

/// A path of the cloud-save service, by its segments. Each is escaped, so no id can change the route.
struct CloudSaveRoute {
    static CloudSaveRoute AccountProfiles(const std::string& accountId) { return {{"acc", accountId, "profiles"}}; }
    static CloudSaveRoute Profile(const std::string& profileId) { return AccountProfiles(profileId) / profileId; }

    CloudSaveRoute operator/(std::string segment) const;

    std::vector<std::string> segments;
};

struct CloudSaveAnswer {
    bool IsSuccess() const { return error.empty(); }
    // Both read the answer's status, not its error text: a text holds more than a status (a transport's description,
    // the service's answer), and a "404" found in it by chance would pass for a missing profile, which makes this
    // device start the profile over and overwrite the cloud's game at its next upload.
    bool IsNotFound() const { return status == 404; }
    /// The profile was made, or was already there.
    bool IsCreated() const { return IsSuccess() || status == 409; }

    std::string error;
    /// 0 when no answer arrived.
    int status = 0;
    /// Parsed if it came as JSON, else its text; null after an error.
    JsonValue body;
    /// The answer as it came, after an error too.
    std::string text;
};

/// The HTTP client of the cloud-save service. Every request ends in its completion, in a later frame.
class CloudSaveRest {
public:
    using Completion = std::function<void(const CloudSaveAnswer&)>;
    /// Called once a frame, with the percent done and 100.
    using Progress = std::function<void(int done, int total)>;

    /// The time-out of every GET, in seconds.
    static constexpr int RequestTimeOut = 2;

    /// The service's basic-authentication account, from the settings.
    static std::string Login();
    static std::string Password();

    explicit CloudSaveRest(std::string baseUrl);

    /// `parameters` is an object of names and values, or null for none.
    void Get(const CloudSaveRoute& route, Completion completion, const JsonValue& parameters = {},
             Progress progress = {}, HttpHeaders headers = {}) const;
    /// Sends the body as JSON. The completion gets the answer's text as it came, an empty one when it had none.
    void JsonRequest(std::string verb, const CloudSaveRoute& route, const JsonValue& body, Completion completion,
                     double timeoutSeconds) const;
    void Put(const CloudSaveRoute& route, const JsonValue& body, Completion completion, double timeoutSeconds) const;
    void Post(const CloudSaveRoute& route, const JsonValue& body, Completion completion, double timeoutSeconds) const;

    /// "?" and the parameters as a web form; empty when there are none.
    static std::string GetParametersUrl(const JsonValue& parameters);
    /// The transport's description, "500 Unknown error" when no status came, or else the status.
    static std::string ErrorMessage(const HttpResponse& response);
    /// Neither a network error nor an error status.
    static bool IsSuccess(const HttpResponse& response) { return response.IsSuccess(); }

private:
    void Send(const CloudSaveRoute& route, std::string query, HttpRequest request, Completion completion,
              Progress progress, bool parseJson) const;

    std::string _baseUrl;
    net::BasicAuthDecorator _basicAuth;
};

}  // namespace karvex::profile
