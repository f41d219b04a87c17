#include "game/menus/popups/message_popup.h"

#include "engine/audio/audio_source.h"
#include "engine/widgets/label.h"

namespace karvex::menus {

void MessagePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_content", _content);
    fields("_minViewTime", _minViewTime);
    fields("_openSound", _openSound);
    fields("_okSound", _okSound);
}

// The window's own Show plays the tweens of its children forward from their start at every opening, so the popup
// keeps no list of them. The window base's activation step runs as well: it starts the back-key watch that every popup
// needs, and it fits the popup to the safe area like every other window, which keeps the buttons clear of a notch.
void MessagePopup::OnEnable() {
    PopupView::OnEnable();
    // On the popup's own source, once, while sound effects are on; the closing sound plays on after the popup goes.
    core::AudioSourceExtensions::PlayOneShot(GetOrAddComponent<AudioSource>(), _openSound);
    if (_minViewTime > 0) StartRoutine(HoldForMinimumTime());
}

void MessagePopup::SetTexts(const std::string& title, const std::string& content) {
    _title->SetText(title);
    _content->SetText(content);
}

void MessagePopup::PlaySound(const core::AudioClipInfo& sound) {
    if (sound.Clip() && core::SoundSwitch::IsOn()) AudioSource::PlayDetached(sound.Clip(), sound.Volume());
}

Routine MessagePopup::HoldForMinimumTime() {
    SetCanDismiss(false);
    co_await RealSeconds(_minViewTime);
    SetCanDismiss(true);
}

}  // namespace karvex::menus
