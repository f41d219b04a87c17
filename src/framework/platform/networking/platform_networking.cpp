/*
 * Sends the platform's HTTP requests and repeats those that fail in a way worth retrying.
 * SendBytes checks a call and packs it into a RequestInfo, and Send builds a web request from that
 * for each attempt and hands it to the transport. The answer then either schedules the next
 * attempt or reaches the caller's callback. Platform headers and the logger are state shared by
 * all requests. Queued work and pending answers hold a plain `this`, so the client has to outlive
 * them.
 */
#include "framework/platform/networking/platform_networking.h"

#include <cmath>

#include "base/bytes.h"
#include "base/strings.h"
#include "engine/http/http.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/networking/platform_services.h"

namespace karvex::platform {
namespace {

std::string Joined(const std::vector<std::string>& values, std::string_view separator) {
    std::string text;
    for (const auto& value : values) {
        // Tests the text so far and not the position, so an empty leading value adds no separator:
        // "" and "a" give "a".
        if (!text.empty()) text += separator;
        text += value;
    }
    return text;
}

}  // namespace

std::string ParseHTTPMethodEnum(HTTPMethod method) {
    switch (method) {
        case HTTPMethod::Get: return "GET";
        case HTTPMethod::Post: return "POST";
        case HTTPMethod::Patch: return "PATCH";
        case HTTPMethod::Put: return "PUT";
        // The empty text is what SendBytes recognises an unsendable method by.
        default: return "";
    }
}

// The engine's HTTP client has no failure of its own for data it cannot process: a body that cannot be read as the
// expected record is reported by the reading, as a deserialization failure.
PlatformWebRequestResponse::PlatformWebRequestResponse(const HttpResponse& answer)
    : _data(answer.body), _statusCode(answer.status) {
    switch (answer.outcome) {
        case HttpOutcome::Success: _errorMessage = answer.error; break;
        case HttpOutcome::HttpError: _errorMessage = "ProtocolError"; break;
        case HttpOutcome::NetworkError:
        case HttpOutcome::Aborted: _errorMessage = "ConnectionError"; break;
        case HttpOutcome::TimedOut: _errorMessage = "Request timeout"; break;
    }
    // A successful outcome still counts as an error when the engine left a message with it, unless
    // that message is only whitespace.
    _isError = answer.outcome != HttpOutcome::Success || !Trim(_errorMessage).empty();
    // Read back from the message, so this text has to stay identical to the one set for TimedOut
    // above.
    _isTimeout = _errorMessage == "Request timeout";
}

PlatformWebRequest::PlatformWebRequest(PlatformTransport transport) : _transport(std::move(transport)) {
    if (!_transport) {
        _transport = [](HttpRequest request, http::Callback done) { http::Send(std::move(request), std::move(done)); };
    }
}

void PlatformWebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    _request.headers.Set(name, value);
}

void PlatformWebRequest::SendWebRequest(ResponseCallback responseCallback) {
    // Works on a copy, so the fields set on this object stay readable until Dispose.
    HttpRequest request = _request;
    if (_upload) request.body = *_upload;
    _transport(std::move(request), [responseCallback = std::move(responseCallback)](const HttpResponse& answer) {
        // The response is a temporary that ends with the callback, so a receiver has to copy what
        // it wants to keep.
        if (responseCallback) responseCallback(PlatformWebRequestResponse(answer));
    });
}

void PlatformWebRequest::Dispose() {
    // The transport is kept, which lets a shared request be filled and sent again.
    _request = HttpRequest();
    _upload.reset();
}

// `_binding` is never null after this, and the methods below call it unchecked. An empty transport
// is passed on as it is, and PlatformWebRequest puts the engine's client in its place.
PlatformNetworking::PlatformNetworking(IPlatformThreading& threading, std::optional<PlatformNetworkingOptions> options,
                                       PlatformTransport transport, std::unique_ptr<IPlatformNetworkingBinding> binding)
    : _defaultOptions(options.value_or(PlatformNetworkingOptions::Default())),
      _binding(binding ? std::move(binding) : std::make_unique<PlatformNetworkingNativeBinding>()),
      _threading(threading),
      _transport(std::move(transport)) {}

void PlatformNetworking::SendBytes(HTTPMethod method, const std::string& url,
                                   std::optional<PlatformNetworkingOptions> options, std::optional<std::string> body,
                                   const NameValueCollection& queryParams, const NameValueCollection& headers,
                                   AnswerCallback callback) {
    // A refusal calls back before SendBytes returns, with status -1 and no RawData, so Read has
    // nothing to parse and reports no deserialization failure.
    const auto refuse = [&](const char* message) {
        if (callback) {
            callback(
                {.StatusCode = static_cast<int>(NetworkError::InternalError), .Error = NetworkResponseError{message}});
        }
    };
    // Tests whether a body is present, not its length: an empty string is refused too.
    if (method == HTTPMethod::Get && body) return refuse("GET method does not allow payload");
    const std::string methodText = ParseHTTPMethodEnum(method);
    if (methodText.empty()) return refuse("Invalid HTTP method");

    auto request = std::make_shared<RequestInfo>(RequestInfo{
        .Url = url, .Method = methodText, .QueryParameters = queryParams, .Headers = headers, .Body = body});
    const PlatformNetworkingOptions chosen = options.value_or(_defaultOptions);
    // Attempts count from 1, which both the limit and the waiting time in Send rely on.
    _threading.Dispatch(
        [this, request, chosen, callback = std::move(callback)] { Send(request, chosen, 1, callback); });
}

std::string PlatformNetworking::AddressOf(const std::string& url, const NameValueCollection& queryParams) {
    // Walked from the last name to the first, so the query lists them in reverse.
    std::vector<std::pair<std::string, std::string>> query;
    for (auto it = queryParams.rbegin(); it != queryParams.rend(); ++it) {
        if (it->second.empty()) continue;
        const std::string value = Joined(it->second, ", ");
        const auto same = std::ranges::find(query, it->first, &std::pair<std::string, std::string>::first);
        // Because of the backward walk, a repeated name ends up with the value of its first entry
        // at the place of its last. The entries a=1, b=2, a=3 give "?a=1&b=2".
        if (same != query.end()) {
            same->second = value;
        } else {
            query.emplace_back(it->first, value);
        }
    }
    // A query or fragment already in `url` is dropped, even when no parameters replace it:
    // "/x?old=1#top" becomes "/x".
    std::string address = url.substr(0, url.find_first_of("?#"));
    if (query.empty()) return address;
    std::string text;
    for (const auto& [name, value] : query) {
        if (!text.empty()) text += '&';
        // Escaped, unlike a plain join: a value holding "&", "=", "#" or a space (a provider's token, a player's
        // name) would otherwise split into other parameters or end the address early.
        text += PercentEncode(name) + '=' + PercentEncode(value);
    }
    return address + '?' + text;
}

std::shared_ptr<IPlatformWebRequest> PlatformNetworking::Build(const RequestInfo& info) const {
    // A shared request keeps its headers and body until disposed, so Send has to dispose of it
    // after each attempt, or they would carry over into the next.
    std::shared_ptr<IPlatformWebRequest> request =
        _sharedWebRequest ? _sharedWebRequest : std::make_shared<PlatformWebRequest>(_transport);
    request->SetUri(AddressOf(info.Url, info.QueryParameters));
    request->SetMethod(info.Method);
    request->SetRequestHeader("Content-Type", "application/json; charset=UTF-8");
    for (auto it = info.Headers.rbegin(); it != info.Headers.rend(); ++it) {
        // A caller's header under a platform name is skipped with a warning, and the request still
        // goes out.
        if (PlatformServices::IsPlatformHeader(it->first)) {
            if (_logger)
                _logger->LogWarning("Platform authentication header $" + it->first + " cannot be overwritten.");
            continue;
        }
        for (const auto& value : it->second) request->SetRequestHeader(it->first, value);
    }
    // Only hosts in this set receive the platform headers; a request to any other host leaves
    // without them.
    if (PlatformServices::Hosts().contains(HostOf(info.Url))) {
        for (const auto& [lowered, header] : _persistentHeaders) request->SetRequestHeader(header.first, header.second);
    }
    if (info.Body && !info.Body->empty()) request->SetUploadHandler(*info.Body);
    return request;
}

void PlatformNetworking::Send(std::shared_ptr<RequestInfo> info, PlatformNetworkingOptions options, int attempt,
                              AnswerCallback callback) {
    // Built afresh for each attempt, so a retry carries the platform headers as they are by then,
    // not as they were at the first attempt.
    std::shared_ptr<IPlatformWebRequest> request = Build(*info);
    request->SetTimeout(options.RequestTimeoutInSeconds);
    request->SendWebRequest([this, request, info, options, attempt,
                             callback](const IPlatformWebRequestResponse& outcome) {
        // A 4xx status is final, since the same request would be turned down again: 404 goes
        // straight to the caller, while 503 may be retried. Time-outs are final as well.
        const bool retriable = outcome.StatusCode() < 400 || outcome.StatusCode() >= 500;
        if (outcome.IsError() && !outcome.IsTimeout() && retriable &&
            attempt + 1 <= options.ExponentialBackoffMaxAttempts) {
            request->Dispose();
            const auto seconds =
                static_cast<int>(options.ExponentialBackoffRetryIntervalInSeconds * std::pow(2, attempt));
            _threading.DispatchAfter(seconds * 1000, [this, info, options, attempt, callback] {
                Send(info, options, attempt + 1, callback);
            });
            return;
        }
        if (callback) {
            NetworkAnswer answer{.RawData = outcome.Data()};
            // Wider than IsError: a message of whitespace alone is no error there, but still fills
            // `Error` here.
            if (outcome.IsError() || outcome.IsTimeout() || !outcome.ErrorMessage().empty())
                answer.Error = NetworkResponseError{outcome.ErrorMessage()};
            // A time-out reports -2 in place of whatever status the engine gave.
            answer.StatusCode = outcome.IsTimeout() ? static_cast<int>(NetworkError::Timeout) : outcome.StatusCode();
            callback(answer);
        }
        request->Dispose();
    });
}

void PlatformNetworking::SetPlatformHeader(const std::string& key, const std::string& value) {
    // Keyed in lower case, so spellings that differ only in capitals share one entry, and the
    // latest spelling and value are the ones sent.
    _persistentHeaders[ToLower(key)] = {key, value};
}

void PlatformNetworking::SetPlatformHeader(const NameValueCollection& headers, bool isEnabledOnNative) {
    // Adds to the stored headers or replaces them by name; those not named here stay. Several
    // values become one text, "a" and "b" giving "a,b".
    for (const auto& [name, values] : headers) _persistentHeaders[ToLower(name)] = {name, Joined(values, ",")};
    if (!isEnabledOnNative) return;
    try {
        _binding->SetPlatformHeader(headers);
    } catch (const std::exception& error) {
        // The requests made here still carry the headers.
        std::vector<std::string> names;
        for (const auto& [name, values] : headers) names.push_back(name);
        if (_logger) {
            _logger->LogWarning("Persistent headers (" + Joined(names, "; ") +
                                ") couldn't be enabled for native layers, error: " + error.what());
        }
    }
}

void PlatformNetworking::SetLogger(IPlatformLogger* logger) {
    // Not owned: the logger has to outlive this client and its binding, or be replaced by null,
    // which turns the warnings off.
    _logger = logger;
    _binding->SetLogger(logger);
}

void PlatformNetworkingNativeBinding::SetPlatformHeader(const NameValueCollection& headers) {
    // Starts empty on each call, so the native object holds only the headers of the latest call,
    // while `_persistentHeaders` accumulates.
    JsonValue firstValues = JsonValue::Object();
    for (const auto& [name, values] : headers) {
        if (values.size() > 1 && _logger) {
            _logger->LogWarning("Header $" + name +
                                " contains multiple values, only the first one will be passed into the native layer.");
        }
        firstValues.Set(name, values.empty() ? JsonValue() : JsonValue(values.front()));
    }
    _nativeHeaders = firstValues.Dump();
}

void PlatformNetworking::RemovePlatformHeader(const std::string& key) {
    // Takes any capitalisation, and an unknown name changes nothing. The binding is not told, so
    // its object stays as it was last set.
    _persistentHeaders.erase(ToLower(key));
}

}  // namespace karvex::platform
