#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/seasonal/status_presenters.h"

namespace karvex::level {
class HUD;
class HUDViewController;
}  // namespace karvex::level

namespace karvex::liveevents::halloween {
class HalloweenLiveEventHUDView;
class HalloweenLiveEventHUDwidgetView;
class HordeAlertView;
}  // namespace karvex::liveevents::halloween

namespace karvex::ui {
class WindowFactory;
}

namespace karvex::liveevents::seasonal {

/// Sets the wave alert's title to the localized text of `keyTitle`, not upper-cased.
void SetWaveAlertTitle(halloween::HordeAlertView& view, std::string_view keyTitle);
void ShowWaveAlert(halloween::HordeAlertView& view, float waitTimeForStartFadeOut, float fadeDuration);

/// The alert of a wave (a horde, a gang), for as long as the HUD runs: its title at the start, then shown for 3 s and
/// faded over 2 s at each announcement of the mode's hub. `Presenter` is the mode's class: it names its title
/// (`keyTitle`), the hub's wave event (`waveWillSpawn`) and its own handler of it (`onWaveWillSpawn`).
template <class Presenter, class Hub>
class SeasonalWaveAlertPresenter : public Tracked {
public:
    static constexpr float fadeDuration = 2;
    static constexpr float waitTimeForStartFadeOut = 3;

    SeasonalWaveAlertPresenter(Ref<halloween::HordeAlertView> hordeAlertView, Hub& eventHub)
        : _hordeAlertView(std::move(hordeAlertView)), _eventHub(eventHub) {}

    void Start() {
        (_eventHub.*Presenter::waveWillSpawn).Subscribe(Self(), Presenter::onWaveWillSpawn);
        UpdateHordeAlertViewTitle();
    }
    void Dispose() { (_eventHub.*Presenter::waveWillSpawn).UnsubscribeAll(Self()); }

    void UpdateHordeAlertViewTitle() { SetWaveAlertTitle(*_hordeAlertView, Presenter::keyTitle); }
    void UpdateHordeAlertView() { ShowWaveAlert(*_hordeAlertView, waitTimeForStartFadeOut, fadeDuration); }

private:
    Presenter* Self() { return static_cast<Presenter*>(this); }

    /// The mode's alert view, under the same name in both modes.
    Ref<halloween::HordeAlertView> _hordeAlertView;
    Hub& _eventHub;
};

}  // namespace karvex::liveevents::seasonal
