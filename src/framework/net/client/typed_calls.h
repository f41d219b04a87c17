#pragma once

#include <functional>
#include <string>

#include "framework/net/client/client.h"
#include "framework/net/socket/json_adapter.h"

namespace karvex::net {

/// Base of the wire form of an answer. A derived payload adds its fields and a `Convert()` that gives the Response.
/// It is no template over that Response, and `Convert()` is not virtual: the typed calls below take the payload type
/// itself and find its Response from what its `Convert()` returns.
struct ResponsePayload {
    std::string code;
    std::string msg;

    void Describe(Fields& fields) {
        fields("code", code);
        fields("msg", msg);
    }
};

enum class Caching { Off, UseCache };
enum class Queueing { Queued, Parallel };

/// One call of a Client, with typed answers. Its action name or path is its key in the cache. Whether it uses the
/// cache, whether it goes past the request queue, and its action name or path are fixed for each feature's call, so
/// they are given when the call is made rather than answered by a subclass of each feature.
template <class Payload>
class TypedCall {
public:
    using Answer = decltype(std::declval<Payload>().Convert());
    using SuccessCallback = std::function<void(const Answer&)>;

    TypedCall(Client& client, std::string key, Caching caching)
        : _client(client), _key(std::move(key)), _useCache(caching == Caching::UseCache) {}

    bool IsResponseCached() const { return _client.IsCached(_key); }
    void GetCachedResponse(SuccessCallback onSuccess, const ErrorCallback& onError) {
        _client.GetCachedResponse(_key, Converting(std::move(onSuccess)), onError);
    }
    void InvalidateCache() { _client.InvalidateCache(_key); }
    void RemoveCache() { _client.RemoveCache(_key); }

protected:
    static PayloadCallback Converting(SuccessCallback onSuccess) {
        return [onSuccess = std::move(onSuccess)](const JsonValue& json) {
            if (onSuccess) onSuccess(JsonObjectInterfaceAdapter::ToClass<Payload>(json).Convert());
        };
    }

    Client& _client;
    std::string _key;
    bool _useCache;
};

/// An action of the client's game-server handler.
template <class Payload>
class Sender : public TypedCall<Payload> {
public:
    Sender(Client& client, std::string actionName, Caching caching, Queueing queueing)
        : TypedCall<Payload>(client, std::move(actionName), caching), _isParallel(queueing == Queueing::Parallel) {}

    template <class Request>
    void Send(const Request& request, Sender::SuccessCallback onSuccess, ErrorCallback onError) {
        this->_client.Send(this->_key, JsonObjectInterfaceAdapter::FromClass(request), _isParallel, this->_useCache,
                           this->Converting(std::move(onSuccess)), std::move(onError));
    }

private:
    bool _isParallel;
};

/// A GET of the client's REST service.
template <class Payload>
class BaseGet : public TypedCall<Payload> {
public:
    using TypedCall<Payload>::TypedCall;

    void Get(const JsonValue& parameters, BaseGet::SuccessCallback onSuccess, ErrorCallback onError) {
        this->_client.Get(this->_key, parameters, this->_useCache, this->Converting(std::move(onSuccess)),
                          std::move(onError));
    }
};

/// A POST to the client's REST service.
template <class Payload>
class BasePost : public TypedCall<Payload> {
public:
    using TypedCall<Payload>::TypedCall;

    void Post(const JsonValue& parameters, BasePost::SuccessCallback onSuccess, ErrorCallback onError) {
        this->_client.Post(this->_key, parameters, this->_useCache, this->Converting(std::move(onSuccess)),
                           std::move(onError));
    }
};

}  // namespace karvex::net
