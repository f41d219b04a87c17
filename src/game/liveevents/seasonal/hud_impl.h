/*
 * Assembles a mode's match HUD and runs it from presentation to the end screen. The screen owns
 * the event hub and lends it to the composer, whose presenters connect it and the level to the
 * widgets. ComposeHud must run before OnPresent, which starts the hub and then the composer;
 * OnDismiss takes them down in the opposite order. A finished match reaches the screen through the
 * hub and leads to the end screen, at once or after a cancellable wait.
 */
#pragma once

// The bodies of the seasonal match HUD's composer and screen, for the files that instantiate them for their mode.

#include <memory>
#include <utility>

#include "engine/routines/waits.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/hud.h"

namespace karvex::liveevents::seasonal {

namespace hud_detail {

// The presenter's type is deduced from the pointer it fills, so Compose need not name the mode's
// classes. Forwarding keeps the hub and other lvalue arguments as references up to the
// constructor.
template <class Presenter, class... Args>
void Make(std::unique_ptr<Presenter>& into, Args&&... args) {
    into = std::make_unique<Presenter>(std::forward<Args>(args)...);
}

/// Runs `step` on each presenter of the list that was made, in the list's order.
template <class Presenters, class Step>
void ForEachMade(Presenters presenters, Step step) {
    // The comma fold runs left to right, which gives the list's order. With `tookDamage` null, for
    // example, the step runs on `lifeBar` and then on `matchTimer`; `void()` gives the skipped
    // case the same type as a call.
    std::apply([&](auto&... presenter) { ((presenter ? step(*presenter) : void()), ...); }, presenters);
}

}  // namespace hud_detail

// The composer

template <class Mode>
void SeasonalLiveEventHUDComposer<Mode>::Compose(ui::WindowFactory& windowFactory, Hub& eventHub) {
    Ref<typename Mode::HUDView> hudView;
    const auto resources = Mode::UIResources::Get();
    if (resources && resources->GetHUDView()) {
        if (const Ref<SceneObject> view = windowFactory.GetRootViewSpawner().InstantiateView(resources->GetHUDView())) {
            hudView = view->template GetComponent<typename Mode::HUDView>();
        }
    }
    // The widget view placed in the mission's interface; none is made for it.
    const auto widgetView = windowFactory.template GetPreloaded<typename Mode::WidgetView>();
    const auto level = Mode::CurrentLevel();
    // Returning here leaves the presenters unmade, which start and dispose both tolerate.
    if (!level || !hudView) return;
    using hud_detail::Make;
    // The mode's list must have exactly these eight elements in this order. They have to be
    // references, since the assignments below must reach the composer's own members and not a
    // copy.
    auto [lifeBar, tookDamage, matchTimer, score, headshotKillStreak, waveAlert, hud, playerSpot] = Self().Presenters();
    Make(lifeBar, level->GetPlayerStatus(), hudView->PlayerHealthBarView(), eventHub);
    // A scene without the widget view has no damage flash or death overlay to drive.
    if (widgetView) Make(tookDamage, widgetView->GetDamageFade(), widgetView->BloodyScreenObject(), eventHub);
    Make(matchTimer, hudView->MatchTimerView(), level->MatchTimer(), eventHub);
    // The mode builds this presenter itself, as it does `playerSpot` below, from the level and the
    // view.
    score = Mode::MakePlayerScorePresenter(*level, *hudView);
    Make(headshotKillStreak, hudView->HeadshotKillStreakView(),
         level->GetPlayerScoreCounter().GetHeadshotStreakCounter());
    // The Christmas view's `GangAlertView` is this same field.
    Make(waveAlert, hudView->HordeAlertView(), eventHub);
    // The widget view is passed on even when it is null, unlike for `tookDamage`, which is not
    // made without it.
    Make(hud, hudView, widgetView);
    playerSpot = Mode::MakePlayerSpotPresenter(*level, *hudView);
}

template <class Mode>
void SeasonalLiveEventHUDComposer<Mode>::OnStartFeature() {
    hud_detail::ForEachMade(Self().Presenters(), [](auto& presenter) { presenter.Start(); });
}

template <class Mode>
void SeasonalLiveEventHUDComposer<Mode>::OnDisposeFeature() {
    // Runs in the same forward order as the start, not in reverse.
    hud_detail::ForEachMade(Self().Presenters(), [](auto& presenter) { presenter.Dispose(); });
}

// The screen

template <class Mode>
SeasonalLiveEventHUDScreenViewController<Mode>::SeasonalLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(Mode::hudScreen),
      _deziveHud(input.WindowRepository()->template GetPreloaded<level::HUD>()),
      _eventHub(std::make_unique<Hub>()),
      _viewPresenter(input.ViewPresenter) {}

template <class Mode>
SeasonalLiveEventHUDScreenViewController<Mode>::~SeasonalLiveEventHUDScreenViewController() {
    // The waiting routine uses this object after it resumes, so it must not outlive a screen
    // destroyed without a dismissal.
    _endScreenWait.Stop();
}

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::ComposeHud(const ui::ScreenViewControllerInput& input) {
    // Without a window factory the composer stays empty, and presenting and dismissing skip it.
    if (const Ref<ui::WindowFactory> windowFactory = input.WindowRepository()) {
        Self().HudComposer() = std::make_shared<typename Mode::HUDComposer>(*windowFactory, *_eventHub);
    }
    _hudViewController = std::make_shared<level::HUDViewController>(_deziveHud, true);
    AddWindowViewController(_hudViewController);
}

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::OnPresent() {
    ScreenViewController::OnPresent();
    if (_deziveHud) _deziveHud->SetBlockPause(true);
    // Subscribed before the hub starts, so that a finish raised during its start is not missed.
    _eventHub->MatchFinished.Subscribe(this, &SeasonalLiveEventHUDScreenViewController::OnMatchFinished);
    _eventHub->Start();
    if (_deziveHud) {
        _deziveHud->HideObjective();
        _deziveHud->ToggleTopScreenInfo(false);
    }
    if (const auto& composer = Self().HudComposer()) composer->StartFeature();
}

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::OnDismiss() {
    // The presenters let go of the hub while it is still running; only then is it disposed.
    if (const auto& composer = Self().HudComposer()) composer->DisposeFeature();
    _eventHub->Dispose();
    _eventHub->MatchFinished.UnsubscribeAll(this);
    _endScreenWait.Stop();
    ScreenViewController::OnDismiss();
}

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::OnMatchFinished(const MatchFinishedInfo& info) {
    const auto level = Mode::CurrentLevel();
    // Without a level there is no fail delay to read, so even a loss moves on immediately.
    if (info.HasWon || !level) return GoToEndMatchScreen();
    // The player may be frozen by then: the wait is in real time, as the level's own.
    _endScreenWait.Stop();
    // The previous wait was stopped first, so a repeated loss restarts the delay and does not
    // leave two routines presenting the end screen.
    _endScreenWait = App::RoutineHelper().StartRoutine(GoToEndMatchScreenAfter(level->FailDelayTime()));
}

template <class Mode>
Routine SeasonalLiveEventHUDScreenViewController<Mode>::GoToEndMatchScreenAfter(float realSeconds) {
    co_await RealSeconds(realSeconds);
    // Presenting can dismiss this screen, and OnDismiss stops the wait. Clearing the handle first
    // keeps that from stopping the routine that is still running here.
    _endScreenWait = {};
    GoToEndMatchScreen();
}

template <class Mode>
void SeasonalLiveEventHUDScreenViewController<Mode>::GoToEndMatchScreen() {
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(Mode::endMatchScreen);
}

}  // namespace karvex::liveevents::seasonal
