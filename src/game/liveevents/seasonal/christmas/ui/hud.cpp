#include "game/liveevents/seasonal/christmas/ui/hud.h"

#include <cmath>

#include "base/format.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/christmas/ui/widgets.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::christmas {

using localization::Localization;

// The score

PlayerScorePresenter::PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter,
                                           Ref<SceneObject> playerScoreContainer)
    : _scoreLabel(std::move(scoreLabel)),
      _playerScoreCounter(playerScoreCounter),
      _playerScoreContainer(std::move(playerScoreContainer)) {}

void PlayerScorePresenter::Start() {
    if (!MatchHudConfig::ShowScore) {
        _playerScoreContainer->SetActive(false);
        return;
    }
    UpdateScoreLabel(0);
    _playerScoreCounter.ScoreChanged.Subscribe(this, &PlayerScorePresenter::OnScoreCounterChanged);
}

void PlayerScorePresenter::OnScoreCounterChanged(const PlayerScoreCounter::ScoreChangedInfo& info) {
    UpdateScoreLabel(info.NewScore);
}

std::string PlayerScorePresenter::ScoreText(float score) {
    return Format(App::GetCurrentCulture(), "{0}: {1:N0}", ToUpper(Localization::Get("PvpScore")),
                  static_cast<std::int64_t>(std::trunc(score)));
}

void PlayerScorePresenter::UpdateScoreLabel(float score) {
    _scoreLabel->SetText(ScoreText(score));
}

void PlayerScorePresenter::Dispose() {
    _playerScoreCounter.ScoreChanged.UnsubscribeAll(this);
}

void PlayerSpotPresenter::UpdatePlayerSpotUi() {
    if (!MatchHudConfig::ShowPlayerSpot) {
        _playerSpotContainer->SetActive(false);
        return;
    }
    _playerSpotContainer->SetActive(true);
    _playerSpotLabel->SetText("Level " + std::to_string(_sledgePathIndex));
}

// The composer makes this presenter only over its canvas view; a scene that places no widget view gives none.
void ChristmasHUDPresenter::Start() {
    _christmasLiveEventHudView->GetSceneObject().SetActive(true);
    if (_christmasLiveEventHudwidgetView) _christmasLiveEventHudwidgetView->GetSceneObject().SetActive(true);
}

void ChristmasHUDPresenter::Dispose() {
    if (_christmasLiveEventHudView) _christmasLiveEventHudView->GetSceneObject().SetActive(false);
    if (_christmasLiveEventHudwidgetView) _christmasLiveEventHudwidgetView->GetSceneObject().SetActive(false);
}

// The composer's parts of this mode

Ref<ChristmasLiveEventLevelController> ChristmasMode::CurrentLevel() {
    return ChristmasLiveEventLevelController::ChristmasInstance();
}

std::unique_ptr<PlayerScorePresenter> ChristmasMode::MakePlayerScorePresenter(
    Level& level, halloween::HalloweenLiveEventHUDView& view) {
    return std::make_unique<PlayerScorePresenter>(view.ScoreLabel(), level.GetPlayerScoreCounter(),
                                                  view.PlayerScoreContainer());
}

std::unique_ptr<PlayerSpotPresenter> ChristmasMode::MakePlayerSpotPresenter(
    Level& level, halloween::HalloweenLiveEventHUDView& view) {
    return std::make_unique<PlayerSpotPresenter>(view.PlayerSpotLabel(), view.PlayerSpotContainer(),
                                                 level.SledgePathIndex());
}

ChristmasLiveEventHUDComposer::ChristmasLiveEventHUDComposer(ui::WindowFactory& windowFactory,
                                                             ChristmasLiveEventHub& eventHub) {
    Ref<ChristmasLiveEventHUDView> hudView;
    const auto resources = ChristmasLiveEventUIResourceProvider::Get();
    if (resources && resources->GetHUDView()) {
        if (const Ref<SceneObject> view = windowFactory.GetRootViewSpawner().InstantiateView(resources->GetHUDView())) {
            hudView = view->GetComponent<ChristmasLiveEventHUDView>();
        }
    }
    // The widget view placed in the scene: the window factory answers a preloaded window by its class, with no
    // accessor of its own per window.
    const auto widgetView = windowFactory.Get<ChristmasLiveEventHUDwidgetView>();
    // Outside the mode's match (the current level is of another kind), or without the HUD's template (its bundle not
    // downloaded), there is nothing to present: the composer makes no presenters and the screen shows only the
    // level's HUD. Each step below skips a presenter that was not made.
    const auto level = ChristmasMode::CurrentLevel();
    if (!level || !hudView) return;
    _playerLifeBarPresenter =
        std::make_unique<PlayerLifeBarPresenter>(level->GetPlayerStatus(), hudView->PlayerHealthBarView(), eventHub);
    // A scene without the widget view has no damage flash or death overlay to drive.
    if (widgetView) {
        _playerTookDamagePresenter = std::make_unique<PlayerTookDamagePresenter>(
            widgetView->GetDamageFade(), widgetView->BloodyScreenObject(), eventHub);
    }
    _matchTimerPresenter =
        std::make_unique<MatchTimerPresenter>(hudView->MatchTimerView(), level->MatchTimer(), eventHub);
    _playerScorePresenter = ChristmasMode::MakePlayerScorePresenter(*level, *hudView);
    _headshotKillStreakPresenter = std::make_unique<HeadshotKillStreakPresenter>(
        hudView->HeadshotKillStreakView(), level->GetPlayerScoreCounter().GetHeadshotStreakCounter());
    _gangAlertPresenter = std::make_unique<GangAlertPresenter>(hudView->GangAlertView(), eventHub);
    _hudPresenter = std::make_unique<ChristmasHUDPresenter>(hudView, widgetView);
    _playerSpotPresenter = ChristmasMode::MakePlayerSpotPresenter(*level, *hudView);
}

ChristmasLiveEventHUDComposer::~ChristmasLiveEventHUDComposer() = default;

void ChristmasLiveEventHUDComposer::OnStartFeature() {
    if (_playerLifeBarPresenter) _playerLifeBarPresenter->Start();
    if (_playerTookDamagePresenter) _playerTookDamagePresenter->Start();
    if (_matchTimerPresenter) _matchTimerPresenter->Start();
    if (_playerScorePresenter) _playerScorePresenter->Start();
    if (_headshotKillStreakPresenter) _headshotKillStreakPresenter->Start();
    if (_gangAlertPresenter) _gangAlertPresenter->Start();
    if (_hudPresenter) _hudPresenter->Start();
    if (_playerSpotPresenter) _playerSpotPresenter->Start();
}

void ChristmasLiveEventHUDComposer::OnDisposeFeature() {
    if (_playerLifeBarPresenter) _playerLifeBarPresenter->Dispose();
    if (_playerTookDamagePresenter) _playerTookDamagePresenter->Dispose();
    if (_matchTimerPresenter) _matchTimerPresenter->Dispose();
    if (_playerScorePresenter) _playerScorePresenter->Dispose();
    if (_headshotKillStreakPresenter) _headshotKillStreakPresenter->Dispose();
    if (_gangAlertPresenter) _gangAlertPresenter->Dispose();
    if (_hudPresenter) _hudPresenter->Dispose();
    if (_playerSpotPresenter) _playerSpotPresenter->Dispose();
}

ChristmasLiveEventHUDScreenViewController::ChristmasLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(ChristmasMode::hudScreen),
      _deziveHud(input.WindowRepository()->Get<level::HUD>()),
      _eventHub(std::make_unique<ChristmasLiveEventHub>()),
      _viewPresenter(input.ViewPresenter) {
    // The menus make this screen as the briefing presents it, once the match has been set up: the composer reads the
    // match and the HUD's template now.
    if (const Ref<ui::WindowFactory> windowFactory = input.WindowRepository()) {
        _christmasHudComposer = std::make_shared<ChristmasLiveEventHUDComposer>(*windowFactory, *_eventHub);
    }
    _hudViewController = std::make_shared<level::HUDViewController>(_deziveHud, true);
    AddWindowViewController(_hudViewController);
}

ChristmasLiveEventHUDScreenViewController::~ChristmasLiveEventHUDScreenViewController() = default;

void ChristmasLiveEventHUDScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    if (_deziveHud) _deziveHud->SetBlockPause(true);
    _eventHub->MatchFinished.Subscribe(this, &ChristmasLiveEventHUDScreenViewController::OnMatchFinished);
    _eventHub->Start();
    if (_deziveHud) {
        _deziveHud->HideObjective();
        _deziveHud->ToggleTopScreenInfo(false);
    }
    if (_christmasHudComposer) _christmasHudComposer->StartFeature();
}

void ChristmasLiveEventHUDScreenViewController::OnDismiss() {
    if (_christmasHudComposer) _christmasHudComposer->DisposeFeature();
    _eventHub->Dispose();
    _eventHub->MatchFinished.UnsubscribeAll(this);
    ScreenViewController::OnDismiss();
}

void ChristmasLiveEventHUDScreenViewController::GoToEndMatchScreen() {
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(ChristmasMode::endMatchScreen);
}

}  // namespace karvex::liveevents::christmas
