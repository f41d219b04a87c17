#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/net/client/cache.h"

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

/// The configuration as the device keeps it between launches.
struct PvpConfigData {
    bool Enabled = false;
    bool ShowNewProximitySensor = false;
    bool IsMenuOnboardingEnabled = false;
    bool IsPinOnboardingEnabled = false;
    bool IsPinOnboardingBackgroundOverlayEnabled = false;

    void Describe(Fields& fields);
};

/// The game server's "pvpRevampHandler": its configuration, and when the player's last match ends.
class PvpClient {
public:
    explicit PvpClient(metagame::IMetagameCommunication& communication) : _communication(communication) {}

    void GetConfig(std::function<void(bool, const PvpRevampConfig&)> callback);
    /// Opens a visit of the hub, tagged with its analytics interaction; answers the Unix seconds at which the player's
    /// match under way ends (0 or past: none). Sent beside the queue of requests.
    void StartInteraction(const std::string& interactionId, std::function<void(bool, std::int64_t)> callback);
    /// Reports a player of a match that the player has played, for `reason` (a report reason's name).
    void ReportPlayer(const std::string& matchId, const std::string& reportedPublicId, const std::string& reason,
                      std::function<void(bool)> callback);

private:
    metagame::IMetagameCommunication& _communication;
};

/// Fetches the PvP configuration once connected; the last one fetched is kept on the device and holds from the next
/// launch's start, before the server has answered.
class PvpConfigService : public Tracked {
public:
    static constexpr const char* CacheId = "Services.PVP.PvpConfigService::cacheId";
    static constexpr const char* DataCacheKey = "cache::dataCacheKey";

    explicit PvpConfigService(metagame::IMetagameCommunication& communication);

    Signal<> ConfigFetched;

    void Fetch();
    bool IsConfigFetched() const { return _fetched; }
    const PvpRevampConfig& GetConfig() const { return _config; }
    PvpClient& Client() { return _client; }

private:
    void SaveDataOnCache();
    void LoadDataFromCache();

    PvpClient _client;
    net::Cache _cache{CacheId};
    PvpRevampConfig _config;
    bool _fetched = false;
};

}  // namespace karvex::pvp
