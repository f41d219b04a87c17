/*
 * Shows the new city's name, given to SetInfo as a text key, and plays two sounds in turn before
 * the tap button appears. Announce starts by itself from OnStart.
 */
#include "game/campaign/popups/new_city_popup.h"

#include "engine/audio/audio_source.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::campaign {

KARVEX_COMPONENT(NewCityPopup);

void NewCityPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_cityName", _cityName);
    fields("_cityFX", _cityFX);
    fields.Required("_buttonTap", _buttonTap);
    fields("_titleClip", _titleClip);
    fields("_levelUp2Delay", _levelUp2Delay);
    fields("_cityClip", _cityClip);
}

void NewCityPopup::SetInfo(const std::string& cityName) {
    _cityName->SetText(localization::Localization::Get(cityName));
}

Routine NewCityPopup::Announce() {
    core::AudioSourceExtensions::PlayOneShot(GetOrAddComponent<AudioSource>(), _titleClip);
    co_await Seconds(_levelUp2Delay);
    core::AudioSourceExtensions::PlayOneShot(GetOrAddComponent<AudioSource>(), _cityClip);
    // The same delay is used twice: at 1.5, the button comes on about 3 seconds after the title
    // sound starts.
    co_await Seconds(_levelUp2Delay);
    _buttonTap->SetActive(true);
}

}  // namespace karvex::campaign
