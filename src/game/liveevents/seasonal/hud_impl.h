#pragma once

// The bodies of the seasonal HUD's composer and screen, for the files that instantiate them for their mode.

#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/halloween/ui/hud.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/seasonal/hud.h"

namespace karvex::liveevents::seasonal {

template <class Mode>
SeasonalLiveEventHUDComposer<Mode>::SeasonalLiveEventHUDComposer(ui::WindowFactory& windowFactory, Hub& eventHub) {
    const auto resources = Mode::UIResources::Get();
    if (resources && resources->GetHUDView()) {
        if (const Ref<SceneObject> view = windowFactory.GetRootViewSpawner().InstantiateView(resources->GetHUDView())) {
            // As the mode's own canvas view, kept as the Halloween view that the Christmas one derives from.
            _hudView = view->template GetComponent<typename Mode::HUDView>();
        }
    }
    // The widget view placed in the scene: the window factory answers a preloaded window by its class, with no
    // accessor of its own per window.
    const auto widgetView = windowFactory.Get<typename Mode::WidgetView>();
    // Outside the mode's match (the current level is of another kind), or without the HUD's template (its bundle not
    // downloaded), there is nothing to present: the composer makes no presenters and the screen shows only the
    // level's HUD. Each step below skips a presenter that was not made.
    const auto level = Mode::CurrentLevel();
    if (!level || !_hudView) return;
    _playerLifeBarPresenter = std::make_unique<PlayerLifeBarPresenter<Hub>>(level->GetPlayerStatus(),
                                                                            _hudView->PlayerHealthBarView(), eventHub);
    // A scene without the widget view has no damage flash or death overlay to drive.
    if (widgetView) {
        _playerTookDamagePresenter = std::make_unique<PlayerTookDamagePresenter<Hub>>(
            widgetView->GetDamageFade(), widgetView->BloodyScreenObject(), eventHub);
    }
    _matchTimerPresenter =
        std::make_unique<MatchTimerPresenter<Hub>>(_hudView->MatchTimerView(), level->MatchTimer(), eventHub);
    _playerScorePresenter = Mode::MakePlayerScorePresenter(*level, *_hudView);
    _headshotKillStreakPresenter = std::make_unique<typename Mode::HeadshotKillStreakPresenter>(
        _hudView->HeadshotKillStreakView(), level->GetPlayerScoreCounter().GetHeadshotStreakCounter());
    // The Christmas view's gang alert is the Halloween view's horde alert under that name.
    _waveAlertPresenter = std::make_unique<typename Mode::WaveAlertPresenter>(_hudView->HordeAlertView(), eventHub);
    // The canvas view was taken as the mode's own view above.
    _hudPresenter = std::make_unique<typename Mode::HUDPresenter>(
        Ref<typename Mode::HUDView>(static_cast<typename Mode::HUDView*>(_hudView.Get())), widgetView);
    _playerSpotPresenter = Mode::MakePlayerSpotPresenter(*level, *_hudView);
}

template <class Mode>
SeasonalLiveEventHUDComposer<Mode>::~SeasonalLiveEventHUDComposer() = default;

template <class Mode>
void SeasonalLiveEventHUDComposer<Mode>::OnStartFeature() {
    if (_playerLifeBarPresenter) _playerLifeBarPresenter->Start();
    if (_playerTookDamagePresenter) _playerTookDamagePresenter->Start();
    if (_matchTimerPresenter) _matchTimerPresenter->Start();
    if (_playerScorePresenter) _playerScorePresenter->Start();
    if (_headshotKillStreakPresenter) _headshotKillStreakPresenter->Start();
    if (_waveAlertPresenter) _waveAlertPresenter->Start();
    if (_hudPresenter) _hudPresenter->Start();
    if (_playerSpotPresenter) _playerSpotPresenter->Start();
}

template <class Mode>
void SeasonalLiveEventHUDComposer<Mode>::OnDisposeFeature() {
    if (_playerLifeBarPresenter) _playerLifeBarPresenter->Dispose();
    if (_playerTookDamagePresenter) _playerTookDamagePresenter->Dispose();
    if (_matchTimerPresenter) _matchTimerPresenter->Dispose();
    if (_playerScorePresenter) _playerScorePresenter->Dispose();
    if (_headshotKillStreakPresenter) _headshotKillStreakPresenter->Dispose();
    if (_waveAlertPresenter) _waveAlertPresenter->Dispose();
    if (_hudPresenter) _hudPresenter->Dispose();
    if (_playerSpotPresenter) _playerSpotPresenter->Dispose();
}

template <class Mode>
SeasonalLiveEventHUDScreenViewController<Mode>::SeasonalLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(Mode::hudScreen),
      _deziveHud(input.WindowRepository()->Get<level::HUD>()),
      _viewPresenter(input.ViewPresenter),
      _eventHub(std::make_unique<Hub>()) {
    // The menus make this screen as the briefing presents it, once the match has been set up: the composer reads the
    // match and the HUD's template now.
    if (const Ref<ui::WindowFactory> windowFactory = input.WindowRepository()) {
        _hudComposer = std::make_shared<typename Mode::HUDComposer>(*windowFactory, *_eventHub);
    }
    _hudViewController = std::make_shared<level::HUDViewController>(_deziveHud, true);
    AddWindowViewController(_hudViewController);
}

template <class Mode>
SeasonalLiveEventHUDScreenViewController<Mode>::~SeasonalLiveEventHUDScreenViewController() = default;

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::OnPresent() {
    ScreenViewController::OnPresent();
    if (_deziveHud) _deziveHud->SetBlockPause(true);
    _eventHub->MatchFinished.Subscribe(this, [this](const auto& info) { this->OnMatchFinished(info); });
    _eventHub->Start();
    if (_deziveHud) {
        _deziveHud->HideObjective();
        _deziveHud->ToggleTopScreenInfo(false);
    }
    if (_hudComposer) _hudComposer->StartFeature();
}

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::OnDismiss() {
    if (_hudComposer) _hudComposer->DisposeFeature();
    _eventHub->Dispose();
    _eventHub->MatchFinished.UnsubscribeAll(this);
    ScreenViewController::OnDismiss();
}

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::GoToEndMatchScreen() {
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(Mode::endMatchScreen);
}

}  // namespace karvex::liveevents::seasonal
