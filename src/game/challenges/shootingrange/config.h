#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/tracked.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::shootingrange {

class ShootingRangeChallengeClient;

/// The challenge's key of the client configuration. Without it the challenge is off.
struct ShootingRangeChallengeConfig
    : remoteconfig::ClientConfig<ShootingRangeChallengeConfig, "ShootingRangeChallengeConfig"> {
    bool Enabled = false;
    bool UseEaseExitFlow = false;
    bool ForceClickOnPinAtFirstTime = true;

    void Describe(Fields& fields) {
        fields("Enabled", Enabled);
        fields("UseEaseExitFlow", UseEaseExitFlow);
        fields("ForceClickOnPinAtFirstTime", ForceClickOnPinAtFirstTime);
    }
};

/// When the challenge opens: from the second city, or once the seventh primary mission of the first is won.
struct ShootingRangeRequirements {
    static constexpr int regionToUnlock = 1;
    static constexpr int minLevelIndexToPlay = 6;
    static constexpr int RegionToUnlock = regionToUnlock;
    static constexpr int PrimaryMission = minLevelIndexToPlay;

    /// The home screen's rule.
    static bool IsUnlocked();
    /// The menus' rule, which also keeps the first city closed under the compliance rules of China.
    static bool IsUnlockedInMenus();
};

/// Holds a root's work back until the game server is connected.
class IMetagameExecuteOnConnect {
public:
    virtual ~IMetagameExecuteOnConnect() = default;
    virtual void ExecuteOnConnect(std::function<void()> action) = 0;
};

/// Runs the queued work after every successful connection while it is enabled, and empties the queue as it does, so
/// that work queued during a later drop still runs once the connection returns.
class MetagameExecuteOnConnect final : public IMetagameExecuteOnConnect, public Tracked {
public:
    explicit MetagameExecuteOnConnect(metagame::IMetagameStatus& metagameStatus);
    ~MetagameExecuteOnConnect() override;

    void SetEnabled(bool enabled) { _enabled = enabled; }
    void ExecuteOnConnect(std::function<void()> action) override;
    void CallExecuteOnConnect();

private:
    metagame::IMetagameStatus& _metagameStatus;
    bool _enabled = false;
    std::vector<std::function<void()>> _executeOnConnectQueue;
};

struct ClientCreator {
    /// A client over a new challenge handler on the game's connection to the game server.
    static std::unique_ptr<ShootingRangeChallengeClient> CreateShootingRangeChallengeClient();
};

}  // namespace karvex::shootingrange
