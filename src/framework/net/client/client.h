#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/tracked.h"
#include "framework/net/client/cache.h"
#include "framework/net/socket/routes.h"

namespace karvex::net {

/// Base of the typed answers that features consume.
struct Response {
    std::string Code;
    std::string Msg;
};

struct ErrorResponse : Response {
    ErrorResponse() = default;
    ErrorResponse(std::string code, std::string message) : Response{std::move(code), std::move(message)} {}
};

struct CoreClientErrors {
    struct Code {
        /// Among a client's cache error codes, it stands for every code.
        static constexpr const char* AnyErrorCodeToUseCache = "anyErrorCodeToUseCache";
        static constexpr const char* NotHaveCacheToResponse = "ClientError-001";
    };
    struct Message {
        static constexpr const char* NotHaveCacheToResponse = "Not have cache to response";
    };
};

using PayloadCallback = std::function<void(const JsonValue& payload)>;
using ErrorCallback = std::function<void(const ErrorResponse& error)>;

/// The transports behind a Client. Each call runs one of its two callbacks.
class IRequestSender {
public:
    virtual ~IRequestSender() = default;

    virtual void Send(const std::string& route, const JsonValue& request, bool isParallel, PayloadCallback onSuccess,
                      ErrorCallback onError) = 0;
    virtual void Get(const std::string& path, const JsonValue& parameters, PayloadCallback onSuccess,
                     ErrorCallback onError) = 0;
    virtual void Post(const std::string& path, const JsonValue& parameters, PayloadCallback onSuccess,
                      ErrorCallback onError) = 0;
};

/// Sends a feature's calls and keeps the last good answer to each, with which it can answer in place of the network.
/// It starts disabled, and while disabled calls nobody back. Features use it through the types in typed_calls.h.
/// Its parts are each the one kind there is: the preference-backed cache, the route builder of the game's servers and
/// a plain list of the error codes that fall back to the cache (the game's maker passes "KVX-000" alone). So none of
/// them stands behind an interface of its own, and an error reaches the senders as the ErrorResponse itself, which its
/// wire form would only copy. The client holds the route builder and the sender itself: a handler object between them
/// would only pass the route or the path on.
class Client : public Tracked {
public:
    Client(const std::string& cacheId, std::vector<std::string> useCacheErrorCodes, RouteBuilder routeBuilder,
           std::unique_ptr<IRequestSender> requestSender);

    void SetEnabled(bool enabled) { _enabled = enabled; }

    /// With `useCache`, a fresh copy saves the call, and any copy stands in for one of the listed errors.
    void Send(const std::string& action, const JsonValue& request, bool isParallel, bool useCache,
              PayloadCallback onSuccess, ErrorCallback onError);
    void Get(const std::string& path, const JsonValue& parameters, bool useCache, PayloadCallback onSuccess,
             ErrorCallback onError);
    void Post(const std::string& path, const JsonValue& parameters, bool useCache, PayloadCallback onSuccess,
              ErrorCallback onError);

    void GetCachedResponse(const std::string& action, const PayloadCallback& onSuccess, const ErrorCallback& onError);
    bool IsCached(const std::string& action) const { return _cache.HasObjectId(action); }
    void InvalidateCache(const std::string& action) { _cache.Invalidate(action); }
    void RemoveCache(const std::string& action) { _cache.RemoveObject(action); }
    void SaveCache() const { _cache.Save(); }
    void LoadCache() { _cache.Load(); }

private:
    using Transport = FunctionRef<void(PayloadCallback, ErrorCallback)>;

    void Call(const std::string& key, bool useCache, PayloadCallback onSuccess, ErrorCallback onError, Transport send);
    bool AnswerFromCache(const std::string& key, const PayloadCallback& onSuccess);
    bool FallsBackToCache(const std::string& code) const;

    Cache _cache;
    std::vector<std::string> _useCacheErrorCodes;
    RouteBuilder _routeBuilder;
    std::unique_ptr<IRequestSender> _requestSender;
    bool _enabled = false;
};

}  // namespace karvex::net
