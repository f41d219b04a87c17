#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::pvp {

/// The game server's PvP configuration ("pvpRevamp").
struct PvpRevampConfig {
    bool enabled = false;
    bool showNewMatchUi = false;
    bool showNewProximitySensor = false;
    bool isMenuOnboardingEnabled = false;
    bool isPinOnboardingEnabled = false;
    bool isPinOnboardingBackgroundOverlayEnabled = false;
};

/// The game server's "pvpRevampHandler": its configuration, and when the player's last match ends.
class PvpClient {
public:
    explicit PvpClient(metagame::IMetagameCommunication& communication) : _communication(communication) {}

    void GetConfig(std::function<void(bool, const PvpRevampConfig&)> callback);
    /// The Unix seconds at which the player's match under way ends (0 or past: none).
    void StartInteraction(std::function<void(bool, std::int64_t)> callback);
    /// Reports a player of a match that the player has played, for `reason` (a report reason's name).
    void ReportPlayer(const std::string& matchId, const std::string& reportedPublicId, const std::string& reason,
                      std::function<void(bool)> callback);

private:
    metagame::IMetagameCommunication& _communication;
};

/// Fetches the PvP configuration once connected, and keeps it for the run.
class PvpConfigService : public Tracked {
public:
    explicit PvpConfigService(metagame::IMetagameCommunication& communication) : _client(communication) {}

    Signal<> ConfigFetched;

    void Fetch();
    bool IsConfigFetched() const { return _fetched; }
    const PvpRevampConfig& GetConfig() const { return _config; }
    PvpClient& Client() { return _client; }

private:
    PvpClient _client;
    PvpRevampConfig _config;
    bool _fetched = false;
};

}  // namespace karvex::pvp
