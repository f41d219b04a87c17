#include "game/metagame/core/connectors_factory.h"

#include "base/log.h"
#include "engine/scene/engine.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "game/analytics/analytics.h"
#include "game/metagame/core/environment.h"
#include "game/metagame/core/metagame_analytics.h"

namespace karvex::metagame {

KARVEX_COMPONENT(ConnectorsFactory);

void ConnectorsFactory::Describe(Fields& fields) {
    fields("certificateName", _certificateName);
}

std::shared_ptr<net::IManagedSocketHandler> ConnectorsFactory::NewClient(const std::string& url) {
    std::optional<std::string> certificatePath;
    // The shipped files lie unpacked beside the game, so the certificate file is read where it ships; there is no
    // copy to make into the player's own folder first, nor a preference to mark it made.
    if (const auto name = CertificateName()) certificatePath = Engine::Current().ConfigFolder() / *name;

    const auto client = std::make_shared<net::PelornClientWrapper>(url, certificatePath);
    MetagameAnalytics* analytics = &analytics::Analytics::MetagameAnalytics();
    client->DisconnectionStarted.Subscribe(analytics, &MetagameAnalytics::SocketDisconnectionStart);
    client->ConnectionLost.Subscribe(analytics, &MetagameAnalytics::SocketDisconnected);
    return _allClients.emplace_back(client);
}

void ConnectorsFactory::SafeDisposeClient(net::IManagedSocketHandler& client) {
    client.Dispose();
    // A disposed socket is done with, and each match makes one: kept, they would pile up for the whole run.
    std::erase_if(_allClients, [&](const auto& known) { return known.get() == &client; });
}

std::optional<std::string> ConnectorsFactory::CertificateName() const {
    return EnvironmentChooser::IsProduction() ? std::optional(_certificateName) : std::nullopt;
}

void ConnectorsFactory::OnDestroy() {
    Log::Debug("Disposing all clients: {}", _allClients.size());
    for (const auto& client : std::exchange(_allClients, {})) client->Dispose();
}

}  // namespace karvex::metagame
