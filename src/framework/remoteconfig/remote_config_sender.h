#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/fields.h"
#include "framework/net/client/client.h"
#include "framework/net/client/typed_calls.h"
#include "framework/net/socket/routes.h"
#include "framework/remoteconfig/base_remote_config.h"

namespace karvex::remoteconfig {

/// What a configuration action sends when the caller gives nothing: an empty object.
struct GetRemoteConfigRequest {
    void Describe(Fields&) {}
};

/// A configuration action's answer: the common code and message, the hash of the configuration, and the configuration
/// itself, absent when the answer carries none.
template <class T>
struct GetRemoteConfigResponse {
    std::string Code;
    std::string Message;
    std::string ConfigHash;
    std::optional<T> Config;
};

/// The wire form of that answer: "code", "msg", "config" and "configHash".
template <class T, class Payload>
    requires std::derived_from<Payload, BaseRemoteConfigPayload<T>>
struct GetRemoteConfigResponsePayload : net::ResponsePayload {
    std::optional<Payload> config;
    std::string configHash;

    void Describe(Fields& fields) {
        ResponsePayload::Describe(fields);
        fields("config", config);
        fields("configHash", configHash);
    }

    GetRemoteConfigResponse<T> Convert() const {
        return {code, msg, configHash, config ? std::optional<T>(config->Convert()) : std::nullopt};
    }
};

/// What a client of configuration actions is built from. The client keeps its answers in the preferences as JSON,
/// the one cache and writer it has, so there is no serializer or persistence to choose beside these.
struct ClientParameters {
    std::string CacheId;
    std::string ActionName;
    net::RouteBuilder RouteBuilder;
    std::unique_ptr<net::IRequestSender> RequestSender;

    /// The client over these parts, whose answers with the code "KVX-000" fall back to its cache.
    std::unique_ptr<net::Client> CreateClient() {
        return std::make_unique<net::Client>(CacheId, std::vector<std::string>{"KVX-000"}, RouteBuilder,
                                             std::move(RequestSender));
    }
};

/// Fetches one configuration of the game server's shape (a typed record read from its payload) through a client's
/// action, beside the request queue and with the client's cache to fall back on.
template <class T, class Payload>
class GetRemoteConfigSender : public net::Sender<GetRemoteConfigResponsePayload<T, Payload>> {
    using Base = net::Sender<GetRemoteConfigResponsePayload<T, Payload>>;

public:
    GetRemoteConfigSender(net::Client& client, std::string actionName)
        : Base(client, actionName, net::Caching::UseCache, net::Queueing::Parallel),
          _actionName(std::move(actionName)) {}

    const std::string& ActionName() const { return _actionName; }
    static constexpr bool UseCache() { return true; }
    static constexpr bool IsParallel() { return true; }

    using Base::Send;
    /// Sends the empty request.
    void Send(typename Base::SuccessCallback onSuccess, net::ErrorCallback onError) {
        Base::Send(GetRemoteConfigRequest{}, std::move(onSuccess), std::move(onError));
    }

private:
    std::string _actionName;
};

}  // namespace karvex::remoteconfig
