#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/seasonal/status_presenters.h"

namespace karvex {
class Component;
}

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
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::liveevents::seasonal {

/// The score line: the localized "score" in upper case, then the whole points grouped by the culture.
std::string ScoreLineText(std::int64_t score);

/// Shows the HUD's canvas view, which the composer makes the visibility presenter with, and the widget view when the
/// scene places one.
void ShowHUDViews(Component& hudView, Component* widgetView);
/// Hides each of the two views that is still there.
void HideHUDViews(Component* hudView, Component* widgetView);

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

/// Builds a mode's match HUD: one presenter per widget over the mode's hub, made, started and disposed in a fixed
/// order. `Mode::HUDComposer` holds the presenters under its own names and lists them in that order in `Presenters()`;
/// the bodies are in `hud_impl.h`.
template <class Mode>
class SeasonalLiveEventHUDComposer : public ui::Composer {
public:
    using Hub = typename Mode::Hub;

protected:
    /// Outside the mode's match (the current level is of another kind), or without the HUD's template (its bundle not
    /// downloaded), makes no presenters, and the screen shows only the level's HUD.
    void Compose(ui::WindowFactory& windowFactory, Hub& eventHub);
    /// Each presenter that was made, in order.
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    typename Mode::HUDComposer& Self() { return static_cast<typename Mode::HUDComposer&>(*this); }
};

/// A mode's match HUD screen, above the level's HUD, with the pause hidden; the end of the match leads to the mode's
/// end screen. `Mode::HUDScreenViewController` owns the composer under its own name and hands it out in
/// `HudComposer()`; the bodies are in `hud_impl.h`.
template <class Mode>
class SeasonalLiveEventHUDScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    using Hub = typename Mode::Hub;
    using MatchFinishedInfo = typename Mode::MatchFinish::MatchFinishedInfo;

    ~SeasonalLiveEventHUDScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// A match cannot be paused.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override {}
    /// The hub's `MatchFinished`. A win leads on at once. A loss holds the HUD for the level's fail delay first, as a
    /// lost mission holds the level before its failed screen: the match finish hears the death before the hub does, so
    /// leading on at once would take the HUD away before its death overlay had heard of the death, and never show it.
    void OnMatchFinished(const MatchFinishedInfo& info);
    void GoToEndMatchScreen();

protected:
    explicit SeasonalLiveEventHUDScreenViewController(const ui::ScreenViewControllerInput& input);
    /// The composer, made as the briefing presents the screen, once the match has been set up: it reads the match and
    /// the HUD's template now. Then the level HUD's window controller.
    void ComposeHud(const ui::ScreenViewControllerInput& input);

private:
    typename Mode::HUDScreenViewController& Self() {
        return static_cast<typename Mode::HUDScreenViewController&>(*this);
    }

    // Taken from the screen's input, which a scene other than a level's may give without them; not traced further, so
    // each use checks.
    Ref<level::HUD> _deziveHud;
    /// The level HUD's window controller, also in the screen's list of window controllers.
    std::shared_ptr<level::HUDViewController> _hudViewController;
    std::unique_ptr<Hub> _eventHub;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    /// The wait of a lost match before the end screen; a HUD dismissed meanwhile stops it.
    RoutineHandle _endScreenWait;

    Routine GoToEndMatchScreenAfter(float realSeconds);
};

}  // namespace karvex::liveevents::seasonal
