#include "game/analytics/analytics.h"

#include <fmt/core.h>

#include <utility>

#include "base/json.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_module.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/analytics/monitoring_behavior.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/facade/game_state.h"
#include "game/analytics/ftue_analytics.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view UserAttributesKey = "Analytics_UserAttributes";

JsonValue LoadUserAttributes() {
    const std::optional<JsonValue> stored = JsonValue::TryParse(Preferences::GetString(UserAttributesKey));
    return stored && stored->IsObject() ? *stored : JsonValue::Object();
}

Global<std::shared_ptr<IAnalytics>> tools;
Global<JsonValue> userAttributes{[] { return LoadUserAttributes(); }};
/// Writes the whole map, which is done on every change rather than at the end.
void SaveUserAttributes() {
    Preferences::SetString(UserAttributesKey, userAttributes->Dump());
}

Global<EconomyAnalytics> economy{[] { return EconomyAnalytics(Analytics::ToolsAnalytics()); }};
Global<FTUEAnalytics> ftue{[] { return FTUEAnalytics(Analytics::ToolsAnalytics()); }};

}  // namespace

void Analytics::Configure() {
    if (!*tools) SetToolsAnalytics(std::make_shared<AnalyticsKarvexWrapper>());
}

void Analytics::CreateSingleton(std::string_view userId) {
    Configure();
    for (const auto& [key, value] : userAttributes->Members()) {
        modules::Analytics::SetHeaderModifier(key, value.ToText());
    }
    UpdateUserId(userId);
    // The transaction builder and the first-time sender are made with the facade, not on their first report.
    Economy();
    FTUE();
    FollowCurrentGame();
}

IAnalytics& Analytics::ToolsAnalytics() {
    Configure();
    return **tools;
}

void Analytics::SetToolsAnalytics(std::shared_ptr<IAnalytics> toolsAnalytics) {
    *tools = toolsAnalytics;
    AnalyticsSender::InitializeStatic(std::move(toolsAnalytics));
}

void Analytics::UpdateUserAttribute(std::string_view key, const Value& value) {
    if (key.empty() || !value.Text()) return;
    if (userAttributes->Contains(key) && (*userAttributes)[key].ToText() == *value.Text()) return;
    userAttributes->Set(key, *value.Text());
    SaveUserAttributes();
    modules::Analytics::SetHeaderModifier(key, value);
}

void Analytics::UpdateUserId(std::string_view userId) {
    UpdateUserAttribute(AnalyticsUserProperties::UserId, userId);
    MonitoringBehavior::SetUserId(userId);
}

EconomyAnalytics& Analytics::Economy() {
    return *economy;
}

FTUEAnalytics& Analytics::FTUE() {
    return *ftue;
}

void Analytics::LogOneTimeEvent(std::string_view eventName, const Parameters& uniqueParams,
                                const Parameters& otherParams) {
    const std::string key = EventIdForOneTimeEvent(eventName, uniqueParams);
    if (Preferences::GetInt(key) > 0) return;

    Parameters parameters = uniqueParams;
    for (const auto& [name, value] : otherParams) parameters[name] = value;
    ToolsAnalytics().LogEvent(fmt::format("OneTime_{}", eventName), parameters);
    Preferences::SetInt(key, 1);
}

std::string Analytics::EventIdForOneTimeEvent(std::string_view eventName, const Parameters& uniqueParams) {
    std::string id(eventName);
    for (const auto& [key, value] : uniqueParams) id += fmt::format("_{}_{}", key, value.Text().value_or(""));
    return id;
}

int Analytics::GetBucket(int value, int initialValue, int ratio) {
    if (value < initialValue || initialValue < 1 || ratio < 2) return value;
    int bucket = initialValue;
    while (bucket <= value / ratio) bucket *= ratio;
    return bucket;
}

}  // namespace karvex::analytics
