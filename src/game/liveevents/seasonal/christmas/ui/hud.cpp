#include "game/liveevents/seasonal/christmas/ui/hud.h"

#include <cmath>

#include "base/format.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/christmas/ui/widgets.h"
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
        if (_playerScoreContainer) _playerScoreContainer->SetActive(false);
        return;
    }
    UpdateScoreLabel(0);
    _playerScoreCounter.ScoreChanged.Subscribe(
        this, [this](const PlayerScoreCounter::ScoreChangedInfo& info) { UpdateScoreLabel(info.NewScore); });
}

std::string PlayerScorePresenter::ScoreText(float score) {
    return Format(Culture::Current(), "{0}: {1:N0}", ToUpper(Localization::Get("PvpScore")),
                  static_cast<std::int64_t>(std::floor(score)));
}

void PlayerScorePresenter::UpdateScoreLabel(float score) {
    if (_scoreLabel) _scoreLabel->SetText(ScoreText(score));
}

void PlayerScorePresenter::Dispose() {
    _playerScoreCounter.ScoreChanged.UnsubscribeAll(this);
}

void PlayerSpotPresenter::UpdatePlayerSpotUi() {
    if (!MatchHudConfig::ShowPlayerSpot) {
        if (_playerSpotContainer) _playerSpotContainer->SetActive(false);
        return;
    }
    if (_playerSpotContainer) _playerSpotContainer->SetActive(true);
    if (_playerSpotLabel) _playerSpotLabel->SetText("Level " + std::to_string(_sledgePathIndex));
}

// The alert

GangAlertPresenter::GangAlertPresenter(Ref<halloween::HordeAlertView> view, ChristmasLiveEventHub& hub)
    : _hordeAlertView(std::move(view)), _eventHub(hub) {}

void GangAlertPresenter::Start() {
    _eventHub.GangWillSpawn.Subscribe(this, [this](const EnemySpawnConfig&) { UpdateGangAlertView(); });
    if (_hordeAlertView) _hordeAlertView->SetTitle(Localization::Get(keyTitle));
}

void GangAlertPresenter::UpdateGangAlertView() {
    if (_hordeAlertView) _hordeAlertView->Show(waitTimeForStartFadeOut, fadeDuration);
}

void GangAlertPresenter::Dispose() {
    _eventHub.GangWillSpawn.UnsubscribeAll(this);
}

void ChristmasHUDPresenter::Show(bool shown) {
    if (_christmasLiveEventHudView) _christmasLiveEventHudView->GetSceneObject().SetActive(shown);
    if (_christmasLiveEventHudwidgetView) _christmasLiveEventHudwidgetView->GetSceneObject().SetActive(shown);
}

// The composer

ChristmasLiveEventHUDComposer::ChristmasLiveEventHUDComposer(ui::WindowFactory& windowFactory,
                                                             ChristmasLiveEventHub& eventHub) {
    const Ref<ChristmasLiveEventUIResourceProvider> resources = ChristmasLiveEventUIResourceProvider::Get();
    if (resources && resources->GetHUDView()) {
        if (const Ref<SceneObject> view = windowFactory.InstantiateView(resources->GetHUDView())) {
            _hudView = view->GetComponent<halloween::HalloweenLiveEventHUDView>();
        }
    }
    const Ref<ChristmasLiveEventHUDwidgetView> widgetView = windowFactory.Get<ChristmasLiveEventHUDwidgetView>();
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    if (!level || !_hudView) return;
    PlayerScoreCounter& score = level->GetPlayerScoreCounter();
    _playerLifeBarPresenter = std::make_unique<PlayerLifeBarPresenter>(level->GetPlayerStatus(),
                                                                       _hudView->GetPlayerHealthBarView(), eventHub);
    if (widgetView) {
        _playerTookDamagePresenter = std::make_unique<PlayerTookDamagePresenter>(
            widgetView->GetDamageFade(), widgetView->BloodyScreenObject(), eventHub);
    }
    _matchTimerPresenter =
        std::make_unique<MatchTimerPresenter>(_hudView->GetMatchTimerView(), level->MatchTimer(), eventHub);
    _playerScorePresenter =
        std::make_unique<PlayerScorePresenter>(_hudView->ScoreLabel(), score, _hudView->PlayerScoreContainer());
    _headshotKillStreakPresenter = std::make_unique<HeadshotKillStreakPresenter>(
        _hudView->HeadshotKillStreakView(), score.GetHeadshotStreakCounter(), keyHeadshotStreakTitle);
    _gangAlertPresenter = std::make_unique<GangAlertPresenter>(_hudView->GetHordeAlertView(), eventHub);
    _hudPresenter = std::make_unique<ChristmasHUDPresenter>(_hudView, widgetView);
    _playerSpotPresenter = std::make_unique<PlayerSpotPresenter>(
        _hudView->PlayerSpotLabel(), _hudView->PlayerSpotContainer(), level->SledgePathIndex());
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

// The screen

ChristmasLiveEventHUDScreenViewController::ChristmasLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::ChristmasLiveEventHUD),
      _deziveHud(input.WindowRepository->Get<level::HUD>()),
      _viewPresenter(input.ViewPresenter),
      _windowFactory(input.WindowRepository),
      _eventHub(std::make_unique<ChristmasLiveEventHub>()) {
    AddWindowViewController(std::make_shared<level::HUDViewController>(_deziveHud, true));
}

ChristmasLiveEventHUDScreenViewController::~ChristmasLiveEventHUDScreenViewController() = default;

void ChristmasLiveEventHUDScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    if (_deziveHud) _deziveHud->SetBlockPause(true);
    _eventHub->MatchFinished.Subscribe(
        this, [this](const ChristmasLiveEventMatchFinish::MatchFinishedInfo&) { GoToEndMatchScreen(); });
    _eventHub->Start();
    if (_deziveHud) {
        _deziveHud->HideObjective();
        _deziveHud->ToggleTopScreenInfo(false);
    }
    // The composer reads the match, which exists once the level has been set up.
    if (!_christmasHudComposer && _windowFactory) {
        _christmasHudComposer = std::make_shared<ChristmasLiveEventHUDComposer>(*_windowFactory, *_eventHub);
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
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(menus::MenusScreen::ChristmasLiveEventEndMatch);
}

}  // namespace karvex::liveevents::christmas
