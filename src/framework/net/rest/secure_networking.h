#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/http/http.h"
#include "framework/net/rest/name_values.h"

namespace karvex::net {

/// Builds and sends the JSON requests of the modules that do without a RestClient.
class SecureNetworking {
public:
    struct Response {
        int StatusCode = 0;
        /// The bytes as they came, which are also their text: a string holds both, so no text form is decoded apart.
        std::string Data;

        bool IsSuccess() const { return StatusCode == 304 || (StatusCode >= 200 && StatusCode <= 299); }
    };

    /// Given nothing when no body came, or only a part of one.
    using Callback = std::function<void(const std::optional<Response>&)>;

    /// The arguments of `Get`, `Post` and `CreateRequest` travel as one record: every caller sets a different few of
    /// them by name, where a positional list of six texts and maps would be easy to get out of order.
    /// Basic authentication is used when both `login` and `password` are given.
    struct Call {
        std::string url;
        std::string path;
        std::string login;
        std::string password;
        std::optional<NameValueCollection> queryParameters;
        NameValueCollection headers;
    };

    /// A request that is not answered in time ends as one that got no body.
    static constexpr double DefaultTimeoutSeconds = 30;

    static void Get(const Call& call, Callback callback = {});
    static void Post(const Call& call, std::string data, Callback callback = {});

    static HttpRequest CreateRequest(const Call& call, std::string method, std::string content = {});
    static void GetResponse(HttpRequest request, Callback callback = {});
};

/// Spaces the retries of a download: 1, 2, 4, 8, 16, 30, 30... seconds.
class DownloadRetry {
public:
    /// Call at the start of each download.
    void Reset();
    /// The next `Retry` schedules nothing.
    void RequestPause() { _shouldPause = true; }
    /// Whether a retry was dropped because of a pause.
    bool IsPaused() const { return _paused; }

    void Retry(std::function<void()> retryNow);

private:
    static constexpr float RetryTimeout = 1;
    static constexpr float MaxRetryTimeout = 30;

    float _currentRetryTimeout = RetryTimeout;
    bool _shouldPause = false;
    bool _paused = false;
};

}  // namespace karvex::net
