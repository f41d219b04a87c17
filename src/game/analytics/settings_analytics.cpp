/*
 * Copies the player's settings into user properties and reports changes to them. The named methods
 * each tie one setting to its property key, then go through SetValue, which only stores the value,
 * or Changed, which stores it and logs an event. Nothing is kept here; both paths end in the tools
 * analytics.
 */
#include "game/analytics/settings_analytics.h"

#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"

namespace karvex::analytics {

void SettingsAnalytics::SetValue(std::string_view key, const Value& value) {
    Analytics::ToolsAnalytics().SetUserProperty(key, value);
}

// The property is set before the event is logged. MusicEnabledChanged(false), for example, sets
// the music property to false, then logs one event whose "name" is that property's key and whose
// "definition" is false.
void SettingsAnalytics::Changed(std::string_view key, const Value& value) {
    SetValue(key, value);
    Analytics::ToolsAnalytics().LogEvent("catalog.player.AppPreferences", {{"name", key}, {"definition", value}});
}

// SetControlType and ControlTypeChanged both take their text from here, so the property and the
// event use the same two words.
std::string SettingsAnalytics::GetControlType(bool useTouchControls) {
    return useTouchControls ? "touch" : "accelerometer";
}

void SettingsAnalytics::SetAudioEnabled(bool enabled) {
    SetValue(AnalyticsUserProperties::SettingsAudioOn, enabled);
}

void SettingsAnalytics::SetMusicEnabled(bool enabled) {
    SetValue(AnalyticsUserProperties::SettingsMusicOn, enabled);
}

void SettingsAnalytics::SetInvertYAxis(bool inverted) {
    SetValue(AnalyticsUserProperties::SettingsInvertYAxis, inverted);
}

void SettingsAnalytics::SetBloodOn(bool shown) {
    SetValue(AnalyticsUserProperties::SettingsBloodOn, shown);
}

void SettingsAnalytics::SetControlType(bool useTouchControls) {
    SetValue(AnalyticsUserProperties::SettingsControlType, GetControlType(useTouchControls));
}

void SettingsAnalytics::AudioEnabledChanged(bool enabled) {
    Changed(AnalyticsUserProperties::SettingsAudioOn, enabled);
}

void SettingsAnalytics::MusicEnabledChanged(bool enabled) {
    Changed(AnalyticsUserProperties::SettingsMusicOn, enabled);
}

void SettingsAnalytics::InvertYAxisChanged(bool inverted) {
    Changed(AnalyticsUserProperties::SettingsInvertYAxis, inverted);
}

void SettingsAnalytics::BloodOnChanged(bool shown) {
    Changed(AnalyticsUserProperties::SettingsBloodOn, shown);
}

void SettingsAnalytics::ControlTypeChanged(bool useTouchControls) {
    Changed(AnalyticsUserProperties::SettingsControlType, GetControlType(useTouchControls));
}

}  // namespace karvex::analytics
