#include "game/analytics/ab_test_analytics.h"

#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"

namespace karvex::analytics {

std::string AbTestAnalytics::CalcAbTests() {
    // TODO(remoteconfig): list the client configuration's tests.
    return {};
}

std::string AbTestAnalytics::CalcAbTestsServer() {
    // TODO(remoteconfig): list the backend configuration's tests.
    return {};
}

void AbTestAnalytics::OnRemoteConfigChange() {
    Analytics::ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::AbTests, CalcAbTests());
}

void AbTestAnalytics::OnBackendRemoteConfigChange() {
    Analytics::ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::AbTestsServer, CalcAbTestsServer());
}

}  // namespace karvex::analytics
