/*
 * Writes the player's test groups into two user properties, one from the client's tests and one
 * from the backend's configuration. Each change handler rebuilds its whole list, so a test that
 * has ended drops out of the property.
 */
#include "game/analytics/ab_test_analytics.h"

#include "base/strings.h"
#include "framework/remoteconfig/ab_test.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/remoteconfig/backend_configs.h"

namespace karvex::analytics {

std::string AbTestAnalytics::CalcAbTests() {
    std::vector<std::string> entries;
    for (const auto& test : remoteconfig::ABTest::GetTests()) entries.push_back(test.name + "=" + test.group);
    return Join(entries, ",");
}

// Kept apart from the client's list, so that a change on one side leaves the other property
// untouched.
std::string AbTestAnalytics::CalcAbTestsServer() {
    std::vector<std::string> entries;
    for (const auto& test : remoteconfig::AbTestConfig::Get().Tests) entries.push_back(test.Name + "=" + test.Group);
    return Join(entries, ",");
}

void AbTestAnalytics::OnRemoteConfigChange() {
    Analytics::ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::AbTests, CalcAbTests());
}

void AbTestAnalytics::OnBackendRemoteConfigChange() {
    Analytics::ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::AbTestsServer, CalcAbTestsServer());
}

}  // namespace karvex::analytics
