/*
 * Keeps the player's option switches and applies them to sound and music. ReadPreferences fills
 * four switches from the custom preferences; the App setters then store a new value, push it to
 * the audio or music system where there is one, and report it to analytics if it differs. The
 * control scheme takes another path: GameSave reads and writes it with the save, and the remote
 * configuration can supply its default.
 */
#include "game/app/player_settings.h"

#include "engine/audio/audio_listener.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/core/audio/music.h"
#include "game/analytics/ab_test_analytics.h"
#include "game/analytics/settings_analytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/holdings.h"
#include "game/app/scene_flow.h"
#include "game/compliance/parental_config.h"
#include "game/profile/custom_prefs.h"

namespace karvex::app {

namespace {

using analytics::SettingsAnalytics;
using profile::CustomPrefs;

constexpr const char* AudioKey = "AudioEnabled";
constexpr const char* MusicKey = "MusicEnabled";
constexpr const char* InvertedYaxisKey = "InvertedYaxis";
constexpr const char* YAxisIsSetKey = "yAxisIsSet";

// The settings are read and written through App's static members, which act on the one App; there is no second set
// of the same operations on the instance.
PlayerSettings& Current() {
    return Held();
}

bool ReadSwitch(const char* key, bool defaultValue) {
    // Only a stored 1 counts as on, so 0 or 2 reads as off. A default of true is passed as 1 and
    // passes the same test.
    return CustomPrefs::GetIntOrPreference(key, defaultValue) == 1;
}

/// Answers whether it changed.
bool StoreSwitch(bool& setting, const char* key, bool value) {
    // Stored even when the value is unchanged, so that choosing what is already the default still
    // leaves a key behind.
    CustomPrefs::SetBool(key, value);
    return std::exchange(setting, value) != value;
}

}  // namespace

void PlayerSettings::ReadPreferences() {
    audioEnabled = ReadSwitch(AudioKey, true);
    musicEnabled = ReadSwitch(MusicKey, true);
    invertedYaxis = ReadSwitch(InvertedYaxisKey, false);
    yAxisIsSet = ReadSwitch(YAxisIsSetKey, false);
    // Reading only fills the fields; these two calls make the sound and music follow them.
    UpdateAudioEnabled();
    UpdateMusicEnabled();
}

void PlayerSettings::UpdateAudioEnabled() const {
    // The framework's own sound players cannot ask App, and read the switch that is kept for them here.
    core::SoundSwitch::Set(audioEnabled);
    AudioListener::SetPaused(!audioEnabled);
}

void PlayerSettings::UpdateMusicEnabled() const {
    core::Music::SetMute(!musicEnabled);
}

void PlayerSettings::UpdatedSettingAnalytics() const {
    SettingsAnalytics::SetAudioEnabled(audioEnabled);
    SettingsAnalytics::SetMusicEnabled(musicEnabled);
    SettingsAnalytics::SetInvertYAxis(invertedYaxis);
    SettingsAnalytics::SetBloodOn(compliance::ParentalConfig::BloodOn());
    SettingsAnalytics::SetControlType(useTouchControls);
}

void OnRemoteConfigChanged() {
    // The setter also marks the scheme as determined, so a later configuration change leaves it
    // alone unless a load clears the mark.
    if (!Current()._isTouchControlsDetermined) App::SetUseTouchControl(AppConfig::Get().DefaultControlTouch);
    CheckABTestOldUser();
    analytics::AbTestAnalytics::OnRemoteConfigChange();
}

bool App::AudioEnabled() {
    const PlayerSettings* settings = Holdings::Find<PlayerSettings>();
    // Without settings to ask, sound counts as off.
    return settings && settings->audioEnabled;
}

void App::SetAudioEnabled(bool enabled) {
    if (!IsValid()) return;
    const bool changed = StoreSwitch(Current().audioEnabled, AudioKey, enabled);
    // This only requests a save, which GameSave handles once per frame.
    SaveGame();
    Current().UpdateAudioEnabled();
    if (changed) SettingsAnalytics::AudioEnabledChanged(enabled);
}

bool App::MusicEnabled() {
    return Current().musicEnabled;
}

void App::SetMusicEnabled(bool enabled) {
    const bool changed = StoreSwitch(Current().musicEnabled, MusicKey, enabled);
    Current().UpdateMusicEnabled();
    if (changed) SettingsAnalytics::MusicEnabledChanged(enabled);
}

bool App::InvertYAxis() {
    return Current().invertedYaxis;
}

void App::SetInvertYAxis(bool inverted) {
    if (StoreSwitch(Current().invertedYaxis, InvertedYaxisKey, inverted))
        SettingsAnalytics::InvertYAxisChanged(inverted);
}

bool App::YAxisIsSet() {
    return Current().yAxisIsSet;
}

void App::SetYAxisIsSet(bool isSet) {
    StoreSwitch(Current().yAxisIsSet, YAxisIsSetKey, isSet);
}

void App::CloseYAxisChoice(bool choice) {
    SetInvertYAxis(choice);
    SetYAxisIsSet(true);
}

bool App::UseTouchControl() {
    return Current().useTouchControls;
}

void App::SetUseTouchControl(bool useTouch) {
    // Marked even if the value stays the same, since confirming the current scheme settles it too.
    Current()._isTouchControlsDetermined = true;
    if (std::exchange(Current().useTouchControls, useTouch) != useTouch)
        SettingsAnalytics::ControlTypeChanged(useTouch);
}

}  // namespace karvex::app
