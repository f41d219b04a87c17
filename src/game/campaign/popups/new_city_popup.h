#pragma once

#include <string>

#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::campaign {

/// Announces the city that the mission just won has unlocked. Its effect plays by itself in the scene, so the popup
/// keeps no reference to it.
class NewCityPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;
    void SetInfo(const std::string& cityName);

private:
    void OnStart() override { StartRoutine(Announce()); }
    Routine Announce();

    Ref<Label> _cityName;
    Ref<SceneObject> _buttonTap;
    core::AudioClipInfo _titleClip;
    core::AudioClipInfo _cityClip;
    /// After each of the two sounds.
    float _levelUp2Delay = 0;
};

}  // namespace karvex::campaign
