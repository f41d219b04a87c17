#include "framework/net/rest/secure_networking.h"

#include <algorithm>

#include "engine/http/url.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/core/time/safe_date_time.h"
#include "framework/net/rest/request_parts.h"

namespace karvex::net {
namespace {

std::string_view NormalizePath(std::string_view path) {
    if (!path.starts_with('/')) return path;
    while (path.starts_with('/')) path.remove_prefix(1);
    while (path.ends_with('/')) path.remove_suffix(1);
    return path;
}

std::string EncodeQuery(const NameValueCollection& parameters) {
    std::string query;
    for (const auto& [name, values] : parameters) {
        for (const std::string& value : values) {
            if (value.empty()) continue;
            if (!query.empty()) query += '&';
            query += EscapeUrlComponent(name) + "=" + EscapeUrlComponent(value);
        }
    }
    return query;
}

}  // namespace

void SecureNetworking::Get(const Call& call, Callback callback) {
    GetResponse(CreateRequest(call, "GET"), std::move(callback));
}

void SecureNetworking::Post(const Call& call, std::string data, Callback callback) {
    GetResponse(CreateRequest(call, "POST", std::move(data)), std::move(callback));
}

HttpRequest SecureNetworking::CreateRequest(const Call& call, std::string method, std::string content) {
    // Requests carry no time: the platform's clock is read and its answer dropped, so that the first request starts it.
    static_cast<void>(core::SafeDateTime::UtcNow());

    // Our transfers wait for ever unless given a limit, and a dead connection would then never call back.
    HttpRequest request{.method = std::move(method), .url = call.url, .timeoutSeconds = DefaultTimeoutSeconds};
    if (!request.url.ends_with('/')) request.url += '/';
    request.url += NormalizePath(call.path);
    if (call.queryParameters) request.url += "?" + EncodeQuery(*call.queryParameters);

    request.headers.Set("Content-Type", JsonContentType);
    if (!call.login.empty() && !call.password.empty())
        BasicAuthDecorator(call.login, call.password).Decorate(request, {});
    for (const auto& [name, values] : call.headers) {
        for (const std::string& value : values) request.headers.Set(name, value);
    }
    if (!content.empty()) request.body = std::move(content);
    return request;
}

void SecureNetworking::GetResponse(HttpRequest request, Callback callback) {
    http::Send(std::move(request), [callback = std::move(callback)](const HttpResponse& response) {
        if (!callback) return;
        // A transfer cut off by the network or its time-out may have brought part of a body, under the status of its
        // headers: handed on, a torn document would pass for a whole one, so it counts as no answer at all.
        const bool isWhole = response.IsSuccess() || response.outcome == HttpOutcome::HttpError;
        const bool hasData = isWhole && !response.body.empty();
        callback(hasData ? std::optional(Response{response.status, response.body}) : std::nullopt);
    });
}

void DownloadRetry::Reset() {
    _currentRetryTimeout = RetryTimeout;
}

void DownloadRetry::Retry(std::function<void()> retryNow) {
    if (_shouldPause) {
        _paused = true;
        return;
    }
    core::MainThreadDispatcher::DispatchAfter(_currentRetryTimeout, std::move(retryNow));
    _currentRetryTimeout = std::min(_currentRetryTimeout * 2, MaxRetryTimeout);
}

}  // namespace karvex::net
