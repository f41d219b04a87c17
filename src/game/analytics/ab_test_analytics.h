#pragma once

#include <string>

namespace karvex::analytics {

/// Keeps the player's experiment groups in the user properties, as "scope=b,energy=control".
class AbTestAnalytics {
public:
    static std::string CalcAbTests();
    static std::string CalcAbTestsServer();
    static void OnRemoteConfigChange();
    static void OnBackendRemoteConfigChange();
};

}  // namespace karvex::analytics
