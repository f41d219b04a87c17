#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

/// The error codes on which the game's clients answer from their cache: only the one the client makes itself when no
/// answer could be read.
struct ClientErrorCodesToUseCache {
    static std::vector<std::string> ErrorCodes() { return {net::KarvexStatusCodes::CodeUnknown}; }
};

/// The metagame REST service's request body: the parameters as JSON text, with their "Content-Type"; nothing at all,
/// neither body nor header, for missing or empty parameters.
class MetagameRequestSerializer final : public net::IRequestParametersSerializer {
public:
    void Serialize(HttpRequest& request, const JsonValue& parameters) const override;
};

/// The metagame REST service's answer: the body read as JSON when it is not empty and its "Content-Type" says JSON;
/// none otherwise, which the callers take as a failure.
class MetagameResponseSerializer final : public net::IResponseSerializer {
public:
    JsonValue Serialize(const HttpResponse& response) const override;
};

/// Makes clients for the current environment.
class ClientGetter {
public:
    /// Sends over the application's connection. It starts disabled; its owner enables it. The names are literals: the
    /// route builder keeps views.
    static std::unique_ptr<net::Client> DefaultClient(const std::string& cacheId, std::string_view serverName,
                                                      std::string_view handlerName);
    /// Speaks JSON to the metagame's REST service, with the user name and password that its address may carry.
    static std::unique_ptr<net::IRestClient> DefaultRestClient();

private:
    /// One basic-authentication decorator when the REST address carries a user name and password, else none.
    static std::shared_ptr<const net::RestClient::Decorators> NewMetagameDecorators();
};

}  // namespace karvex::metagame
