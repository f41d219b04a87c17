/*
 * Answers calls from the cache or through the request sender. The three kinds of request differ
 * only in the transport they hand to `Call`, which decides whether a fresh copy will do, stores
 * what comes back and may turn a listed error into a cached answer. A client that is disabled,
 * even while a request is under way, runs no callback.
 */
#include "framework/net/client/client.h"

#include <algorithm>

#include "base/guard.h"

namespace karvex::net {

Client::Client(const std::string& cacheId, std::vector<std::string> useCacheErrorCodes, RouteBuilder routeBuilder,
               std::unique_ptr<IRequestSender> requestSender)
    : _cache(cacheId),
      _useCacheErrorCodes(std::move(useCacheErrorCodes)),
      _routeBuilder(routeBuilder),
      _requestSender(std::move(requestSender)) {}

void Client::Send(const std::string& action, const JsonValue& request, bool isParallel, bool useCache,
                  PayloadCallback onSuccess, ErrorCallback onError) {
    // The cache key is the action, not the route built from it. The lambda borrows this method's
    // arguments, so `Call` has to run it before returning and must not keep it.
    Call(action, useCache, std::move(onSuccess), std::move(onError), [&](PayloadCallback succeed, ErrorCallback fail) {
        _requestSender->Send(_routeBuilder.RouteForAction(action), request, isParallel, succeed, fail);
    });
}

void Client::Get(const std::string& path, const JsonValue& parameters, bool useCache, PayloadCallback onSuccess,
                 ErrorCallback onError) {
    Call(path, useCache, std::move(onSuccess), std::move(onError),
         [&](PayloadCallback succeed, ErrorCallback fail) { _requestSender->Get(path, parameters, succeed, fail); });
}

void Client::Post(const std::string& path, const JsonValue& parameters, bool useCache, PayloadCallback onSuccess,
                  ErrorCallback onError) {
    Call(path, useCache, std::move(onSuccess), std::move(onError),
         [&](PayloadCallback succeed, ErrorCallback fail) { _requestSender->Post(path, parameters, succeed, fail); });
}

void Client::GetCachedResponse(const std::string& action, const PayloadCallback& onSuccess,
                               const ErrorCallback& onError) {
    // The order matters: a disabled client neither reads the cache nor reports an error. Any copy
    // will do here, fresh or not.
    if (!_enabled || AnswerFromCache(action, onSuccess) || !onError) return;
    onError(ErrorResponse(CoreClientErrors::Code::NotHaveCacheToResponse,
                          CoreClientErrors::Message::NotHaveCacheToResponse));
}

void Client::Call(const std::string& key, bool useCache, PayloadCallback onSuccess, ErrorCallback onError,
                  Transport send) {
    if (!_enabled) return;
    // A copy read back from the store is not synced, so it does not save the call. A cached answer
    // runs the callback before `Call` returns.
    if (useCache && _cache.IsSynced(key) && AnswerFromCache(key, onSuccess)) return;

    // The client keeps answers in their wire form, so the answer is stored first and then turned into the feature's
    // record by the typed call's callback; the record is read leniently from any JSON, so nothing differs from
    // reading it before the store.
    const auto succeed = [this, key, onSuccess](const JsonValue& payload) {
        // The client may have been disabled since the request left; the answer is then not stored
        // either.
        if (!_enabled) return;
        // Stored even without `useCache`, so `GetCachedResponse` can find it later.
        _cache.AddObject(key, payload);
        if (onSuccess) onSuccess(payload);
    };
    const auto fail = [this, key, useCache, onSuccess, onError](const ErrorResponse& error) {
        if (!_enabled) return;
        // The caller gets a stale copy through `onSuccess`, with no sign of the error. With no
        // copy to give, a listed error still reaches `onError`.
        if (useCache && FallsBackToCache(error.Code) && AnswerFromCache(key, onSuccess)) return;
        if (onError) onError(error);
    };
    // Both handlers hold the client as a plain pointer and may run after this method has returned,
    // hence the guards.
    send(Guard(this, succeed), Guard(this, fail));
}

bool Client::AnswerFromCache(const std::string& key, const PayloadCallback& onSuccess) {
    // The type must match what `Call` stored, or the lookup gives null. The shared pointer keeps
    // the payload alive even if the callback removes it from the cache.
    const auto payload = _cache.GetObject<JsonValue>(key);
    if (payload && onSuccess) onSuccess(*payload);
    return payload != nullptr;
}

// With only "KVX-000" listed, "KVX-000" falls back and "KVX-001" does not; an empty list lets no
// code fall back.
bool Client::FallsBackToCache(const std::string& code) const {
    return std::ranges::any_of(_useCacheErrorCodes, [&](const std::string& listed) {
        return listed == code || listed == CoreClientErrors::Code::AnyErrorCodeToUseCache;
    });
}

}  // namespace karvex::net
