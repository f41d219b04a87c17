#pragma once

#include <string>
#include <string_view>

#include "framework/analytics/parameters.h"

namespace karvex::analytics {

/// Keeps the player's settings in the user properties. `SetX` only sets one; `XChanged` also sends an event.
class SettingsAnalytics {
public:
    static void SetValue(std::string_view key, const Value& value);
    static void Changed(std::string_view key, const Value& value);
    static std::string GetControlType(bool useTouchControls);

    static void SetAudioEnabled(bool enabled);
    static void SetMusicEnabled(bool enabled);
    static void SetInvertYAxis(bool inverted);
    static void SetBloodOn(bool shown);
    static void SetControlType(bool useTouchControls);

    static void AudioEnabledChanged(bool enabled);
    static void MusicEnabledChanged(bool enabled);
    static void InvertYAxisChanged(bool inverted);
    static void BloodOnChanged(bool shown);
    static void ControlTypeChanged(bool useTouchControls);
};

}  // namespace karvex::analytics
