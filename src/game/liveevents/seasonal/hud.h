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

/// Builds a seasonal match's HUD: one presenter per widget over the mode's hub. `Mode` names the mode's hub, level,
/// resources and widget view, and makes the presenters that differ (score, spot, streak, wave alert); the bodies are
/// in `hud_impl.h`.
template <class Mode>
class SeasonalLiveEventHUDComposer : public ui::Composer {
public:
    using Hub = typename Mode::Hub;
    using HUDView = halloween::HalloweenLiveEventHUDView;

    SeasonalLiveEventHUDComposer(ui::WindowFactory& windowFactory, Hub& eventHub);
    ~SeasonalLiveEventHUDComposer() override;

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    Ref<HUDView> _hudView;
    std::unique_ptr<PlayerLifeBarPresenter<Hub>> _playerLifeBarPresenter;
    std::unique_ptr<PlayerTookDamagePresenter<Hub>> _playerTookDamagePresenter;
    std::unique_ptr<MatchTimerPresenter<Hub>> _matchTimerPresenter;
    std::unique_ptr<typename Mode::PlayerScorePresenter> _playerScorePresenter;
    std::unique_ptr<typename Mode::PlayerSpotPresenter> _playerSpotPresenter;
    std::unique_ptr<typename Mode::HeadshotKillStreakPresenter> _headshotKillStreakPresenter;
    /// The horde's alert in the Halloween HUD, the gang's in the Christmas HUD: one template serves both composers, so
    /// the field is named after neither.
    std::unique_ptr<typename Mode::WaveAlertPresenter> _waveAlertPresenter;
    std::unique_ptr<typename Mode::HUDPresenter> _hudPresenter;
};

/// A seasonal match's HUD screen, above the level's HUD, with the pause hidden; the end of the match leads to the
/// mode's end screen.
template <class Mode>
class SeasonalLiveEventHUDScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    using Hub = typename Mode::Hub;

    explicit SeasonalLiveEventHUDScreenViewController(const ui::ScreenViewControllerInput& input);
    ~SeasonalLiveEventHUDScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// A match cannot be paused.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override {}
    /// The hub's `MatchFinished`, with the mode's record of the finish.
    template <class Info>
    void OnMatchFinished(const Info& /*info*/) {
        GoToEndMatchScreen();
    }
    void GoToEndMatchScreen();

private:
    // Taken from the screen's input, which a scene other than a level's may give without them; not traced further, so
    // each use checks.
    Ref<level::HUD> _deziveHud;
    /// The level HUD's window controller, also in the screen's list of window controllers.
    std::shared_ptr<level::HUDViewController> _hudViewController;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    std::unique_ptr<Hub> _eventHub;
    /// The mode's own composer, Halloween's or Christmas's: one template serves the two screens. None for an input
    /// without a window repository, which has no views to compose.
    std::shared_ptr<typename Mode::HUDComposer> _hudComposer;
};

}  // namespace karvex::liveevents::seasonal
