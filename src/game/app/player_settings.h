#pragma once

namespace karvex::app {

/// The switches of the options screen. All but the control scheme are kept in the custom preferences.
struct PlayerSettings {
    /// Once the save is loaded.
    void ReadPreferences();
    /// Pauses the audio listener while sound effects are off, and tells the framework's own sound players.
    void UpdateAudioEnabled() const;
    /// Mutes the music while it is off.
    void UpdateMusicEnabled() const;
    void UpdatedSettingAnalytics() const;

    bool audioEnabled = true;
    bool musicEnabled = true;
    bool invertedYaxis = false;
    bool yAxisIsSet = false;
    bool useTouchControls = true;
    bool _isTouchControlsDetermined = false;
};

/// Follows a change of the client remote configuration: the control scheme takes the remote default unless the save,
/// the player or a first level has settled it; then the player's old-user check and the A/B tests' analytics.
void OnRemoteConfigChanged();

}  // namespace karvex::app
