#pragma once

#include <string>

#include "base/enum.h"

namespace karvex::metagame {

class ConnectorRemoteConfigWrapper;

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
    static std::string GetBackendUrl();
    /// Base addresses, ending in "/".
    static std::string BackendApiUrl();
    static std::string CloudSaveUrl();

private:
    /// Where the configuration may move the production game server.
    static const ConnectorRemoteConfigWrapper connectorRemoteConfig;
};

}  // namespace karvex::metagame
