#pragma once

#include <string>

#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::campaign {

/// Announces the city that the mission just won has unlocked.
class NewCityPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;
    void SetInfo(const std::string& cityName);

private:
    void OnStart() override { StartRoutine(Announce()); }
    Routine Announce();

    Ref<Label> _cityName;
    /// The popup's effect, drawn by the scene as it is; the code only names it.
    Ref<SceneObject> _cityFX;
    Ref<SceneObject> _buttonTap;
    core::AudioClipInfo _titleClip;
    /// After each of the two sounds.
    float _levelUp2Delay = 0;
    core::AudioClipInfo _cityClip;
};

}  // namespace karvex::campaign
