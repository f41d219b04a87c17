#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::net {
class PelornClientWrapper;
}

namespace karvex::metagame {

/// Makes the sockets to the game's servers, reports them to analytics, and disposes of them when it is destroyed.
class ConnectorsFactory : public Component {
public:
    void Describe(Fields& fields) override;

    /// `url` is "host:port". Nothing connects until the socket is asked to.
    std::shared_ptr<net::IManagedSocketHandler> NewClient(const std::string& url);
    void SafeDisposeClient(net::IManagedSocketHandler& client);
    /// The file in config/ with the authorities to trust; none outside production, where there is no TLS.
    std::optional<std::string> CertificateName() const;

private:
    void OnDestroy() override;

    std::string _certificateName = "cert_bundle.crt";
    std::vector<std::shared_ptr<net::PelornClientWrapper>> _allClients;
};

}  // namespace karvex::metagame
