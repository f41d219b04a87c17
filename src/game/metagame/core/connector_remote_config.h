#pragma once

#include <string>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::metagame {

/// The production game server's address, as "host:port". The address is a deployment setting: it is read from the
/// "metagame" settings' production connector rather than built in.
struct Url {
    std::string productionUrl;

    const std::string& Value() const { return productionUrl; }
    /// The production connector of the "metagame" settings.
    static Url FromSettings();
};

/// Where the production game server is, as "host:port".
class IConnectorRemoteConfig {
public:
    virtual ~IConnectorRemoteConfig() = default;
    virtual std::string GetConnectionDNS() const = 0;
};

/// The client configuration's "ConnectorRemoteConfig", with which the configuration can move the production game
/// server. The address is empty until the key is served: its default, the production connector, is a deployment
/// setting, kept in the "metagame" settings beside the other addresses rather than compiled in or in an asset apart.
struct ConnectorRemoteConfig : remoteconfig::ClientConfig<ConnectorRemoteConfig, "ConnectorRemoteConfig"> {
    std::string ConnectionDNS;

    void Describe(Fields& fields) { fields("ConnectionDNS", ConnectionDNS); }
};

class ConnectorRemoteConfigWrapper final : public IConnectorRemoteConfig {
public:
    /// The served address, or the production `Url` while none is served.
    std::string GetConnectionDNS() const override;
};

/// The staging stack that the game reaches unless the player picked another.
struct BackendStackSettings {
    /// The settings' own stack number, which the default below does not read.
    std::string stackNumber;

    /// Always "00": a build names no stack of its own, and the player picks any other in the environment chooser.
    static std::string LoadStackNumberFromSettings();
};

}  // namespace karvex::metagame
