#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::metagame {

class ItemHandler;
class MetagameClient;
class MetagameEventHub;
class MetagamePlayerHolder;
class MetagameServerSync;
class PelornClock;
class PelornTimeHandler;

/// Builds and owns the game-server client and all that hangs on it. It lives below App, near a ConnectorsFactory.
class MetagameInitializer : public Component {
public:
    MetagameInitializer();
    ~MetagameInitializer() override;

    /// Once the user id is known, before the save is loaded. It also makes the server's clock the trusted one.
    void ConfigureClients();
    /// Once the save is loaded. The first `Connect` is left to the start-up.
    void ConfigureMetagame();

    // These exist after ConfigureClients.
    metagame::MetagameClient& MetagameClient() const;
    metagame::MetagamePlayerHolder& MetagamePlayerHolder() const;
    PelornTimeHandler& TimeHandler() const;
    PelornClock& Clock() const;

    // These exist after ConfigureMetagame.
    metagame::MetagameEventHub& MetagameEventHub() const;
    metagame::MetagameServerSync& MetagameServerSync() const;
    metagame::ItemHandler& ItemHandler() const;

private:
    // The fields are kept in two groups, each made whole by one of the configuration calls: what ConfigureClients
    // makes (the client, the player holder, the socket and the clock) and what ConfigureMetagame makes (the handlers,
    // the event hub and the server sync). So the header names none of their types, and on destruction the second
    // group, which sends through the client, goes before the first.
    struct Clients;
    struct Features;

    /// The socket of the game server, at the connector's address.
    static std::shared_ptr<net::IManagedSocketHandler> CreateSocketHandler();
    /// Makes the server's time handler and clock on the socket, and the clock the trusted one.
    void ConfigureClock(net::ISocketHandler& socketHandler);
    void OnDestroy() override;
    void OnAppResume();

    std::unique_ptr<Clients> _clients;
    std::unique_ptr<Features> _features;
};

}  // namespace karvex::metagame
