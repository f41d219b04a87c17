#pragma once

#include <string>

#include "base/enum.h"

namespace karvex::metagame {

class ConnectorRemoteConfigWrapper;

/// One service's address in each environment: the production address, and the staging and local formats whose "{0}"
/// takes the stack number or the local host.
struct EnvironmentUrl {
    std::string production;
    std::string stagingFormat;
    std::string localStringFormat;

    /// The address of the current environment, its format filled in.
    std::string Value() const;
};

/// Which backend the game talks to, and its addresses. The "metagame" settings decide.
class EnvironmentChooser {
public:
    KARVEX_ENUM(Environment, Default, Production, Staging, Local);

    static Environment CurrentEnvironment();
    /// Only notes the wish in the preferences; the settings still decide.
    static void SetCurrentEnvironment(Environment environment);
    static bool IsProduction();
    static bool IsStag();
    static std::string StackName();

    static std::string LocalAddress();
    static void SetLocalAddress(std::string address);
    static std::string StagServerNumber();
    static void SetStagServerNumber(std::string number);

    /// The game server, as "host:port". In production the key "ConnectorRemoteConfig" can move it.
    static EnvironmentUrl GetBackendUrl();
    /// Base addresses, ending in "/".
    static EnvironmentUrl BackendApiUrl();
    static EnvironmentUrl CloudSaveUrl();

private:
    /// Where the configuration may move the production game server.
    static const ConnectorRemoteConfigWrapper connectorRemoteConfig;
};

}  // namespace karvex::metagame
