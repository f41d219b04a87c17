#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvex {

/// Header fields in the order they were set; names compare without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    /// Replaces the field of that name, or appends it.
    void Set(std::string_view name, std::string value);
    std::optional<std::string> Find(std::string_view name) const;

    auto begin() const { return _fields.begin(); }
    auto end() const { return _fields.end(); }

private:
    std::vector<Field> _fields;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // http or https only
    HttpHeaders headers;
    std::string body;
    double timeoutSeconds = 0;  // of the engine's real time, for the whole transfer; 0 waits for ever
    bool followRedirects = true;
    /// When set, takes the body piece by piece in place of the response. It must only keep the bytes.
    std::function<void(std::string_view)> bodySink;
};

enum class HttpOutcome { Success, HttpError, NetworkError, TimedOut, Aborted };

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::NetworkError;
    int status = 0;  // 0 when no answer arrived
    HttpHeaders headers;
    std::string body;   // also on 4xx and 5xx
    std::string error;  // empty on success
    std::string url;

    bool IsSuccess() const { return outcome == HttpOutcome::Success; }
};

/// One exchange with a server. It runs to its end whether or not anyone holds it.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;

    virtual bool IsDone() const = 0;
    /// From 0 to 1; stays 0 until the end when the server names no length.
    virtual float Progress() const = 0;
    virtual std::uint64_t DownloadedBytes() const = 0;
    /// Complete once `IsDone`.
    virtual const HttpResponse& Response() const = 0;
    /// Ends the transfer; its callback runs in the next frame with `HttpOutcome::Aborted`.
    virtual void Abort() = 0;
};

namespace http {

using Callback = std::function<void(const HttpResponse&)>;

/// Starts a transfer. The callback runs exactly once, on the main thread, in a later frame.
std::shared_ptr<HttpTransfer> Send(HttpRequest request, Callback onDone = {});
std::shared_ptr<HttpTransfer> Get(std::string url, Callback onDone = {}, double timeoutSeconds = 0);

/// Trusts the authorities in this PEM file in place of the system's.
void SetTrustedCertificates(std::string pemPath);

}  // namespace http
}  // namespace karvex
