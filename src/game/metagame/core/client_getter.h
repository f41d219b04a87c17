#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "framework/net/client/client.h"
#include "framework/net/rest/rest_client.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

/// Carries a net::Client's calls over the game-server connection and the metagame's REST service.
class RequestSender final : public net::IRequestSender {
public:
    RequestSender(std::unique_ptr<net::IRestClient> restClient, IMetagameCommunication& communication);

    void Send(const std::string& route, const JsonValue& request, bool isParallel, net::PayloadCallback onSuccess,
              net::ErrorCallback onError) override;
    void Get(const std::string& path, const JsonValue& parameters, net::PayloadCallback onSuccess,
             net::ErrorCallback onError) override;
    void Post(const std::string& path, const JsonValue& parameters, net::PayloadCallback onSuccess,
              net::ErrorCallback onError) override;

private:
    std::unique_ptr<net::IRestClient> _restClient;
    Ref<IMetagameCommunication> _communication;
};

/// Makes clients for the current environment.
class ClientGetter {
public:
    /// It starts disabled, and falls back to its cache only when no answer could be read.
    static std::unique_ptr<net::Client> DefaultClient(IMetagameCommunication& communication, const std::string& cacheId,
                                                      net::RouteBuilder routeBuilder);
    /// Speaks JSON to the metagame's REST service, with the user name and password that its address may carry.
    static std::unique_ptr<net::IRestClient> DefaultRestClient();
};

}  // namespace karvex::metagame
