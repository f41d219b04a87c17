#include "game/liveevents/seasonal/halloween/ui/hud.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::halloween {

using localization::Localization;

// Health

PlayerLifeBarPresenter::PlayerLifeBarPresenter(PlayerStatus& playerStatus, Ref<PlayerHealthBarView> view,
                                               MatchStatusHub& hub)
    : _playerHealthBarView(std::move(view)), _halloweenLiveEventHub(hub), _playerStatus(&playerStatus) {}

std::string PlayerLifeBarPresenter::GetHealthBarText(int maxHealth, int currentHealth) {
    return Localization::Format("PvpHealthBarText", currentHealth, maxHealth);
}

void PlayerLifeBarPresenter::Start() {
    if (_playerStatus) ConfigurePlayerHealthBar(*_playerStatus);
    _halloweenLiveEventHub.PlayerStatusConfigured.Subscribe(this, [this](PlayerStatus& status) {
        _playerStatus = &status;
        ConfigurePlayerHealthBar(status);
    });
    _halloweenLiveEventHub.PlayerStatusHealthChanged.Subscribe(
        this, [this](PlayerStatus& status, const PlayerStatus::HealthChangedInfo&) {
            _playerStatus = &status;
            UpdatePlayerHealthBar(status.MaxHealth(), status.CurrentHealth());
        });
}

void PlayerLifeBarPresenter::ConfigurePlayerHealthBar(PlayerStatus& status) {
    if (!_playerHealthBarView) return;
    _playerHealthBarView->SetText(GetHealthBarText(status.MaxHealth(), status.CurrentHealth()));
    _playerHealthBarView->SetValue(1, true);
    _playerHealthBarView->ToggleVisibility(true, true);
}

void PlayerLifeBarPresenter::UpdatePlayerHealthBar(int maxHealth, int currentHealth) {
    if (!_playerHealthBarView) return;
    _playerHealthBarView->SetText(GetHealthBarText(maxHealth, currentHealth));
    _playerHealthBarView->SetValue(
        maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0, true);
}

void PlayerLifeBarPresenter::Dispose() {
    if (_playerHealthBarView) _playerHealthBarView->Dismiss();
    _halloweenLiveEventHub.PlayerStatusConfigured.UnsubscribeAll(this);
    _halloweenLiveEventHub.PlayerStatusHealthChanged.UnsubscribeAll(this);
}

PlayerTookDamagePresenter::PlayerTookDamagePresenter(Ref<DamageFade> damageFade, Ref<SceneObject> bloodyScreenObject,
                                                     MatchStatusHub& hub)
    : _damageFade(std::move(damageFade)),
      _bloodyScreenObject(std::move(bloodyScreenObject)),
      _halloweenLiveEventHub(hub) {}

void PlayerTookDamagePresenter::Start() {
    _halloweenLiveEventHub.PlayerStatusHealthChanged.Subscribe(
        this, [this](PlayerStatus&, const PlayerStatus::HealthChangedInfo& info) {
            if (!info.IsDead && _damageFade) _damageFade->Show();
            if (info.IsDead && _bloodyScreenObject) _bloodyScreenObject->SetActive(true);
        });
}

void PlayerTookDamagePresenter::Dispose() {
    _halloweenLiveEventHub.PlayerStatusHealthChanged.UnsubscribeAll(this);
}

// Timer, score, streak and spot

MatchTimerPresenter::MatchTimerPresenter(Ref<MatchTimerView> view, HalloweenLiveEventMatchTimer& matchTimer,
                                         MatchStatusHub& hub)
    : _matchTimerView(std::move(view)), _halloweenLiveEventHub(hub) {
    UpdateMatchTimer(matchTimer.MatchTimeSeconds(), matchTimer.MatchTimeSeconds());
}

void MatchTimerPresenter::Start() {
    _halloweenLiveEventHub.TimerUpdated.Subscribe(this,
                                                  [this](const HalloweenLiveEventMatchTimer::TimeUpdatedInfo& info) {
                                                      UpdateMatchTimer(info.TimeLeft, info.MatchDuration);
                                                  });
    _halloweenLiveEventHub.TimerFinished.Subscribe(this, [this] {
        if (_matchTimerView) _matchTimerView->GetSceneObject().SetActive(false);
    });
}

void MatchTimerPresenter::UpdateMatchTimer(float matchTimeLeft, float matchTimeDuration) {
    if (!_matchTimerView) return;
    _matchTimerView->SetData(core::KarvexUtils::ConvertToTimer(matchTimeLeft),
                             matchTimeDuration > 0 ? matchTimeLeft / matchTimeDuration : 0, false);
}

void MatchTimerPresenter::Dispose() {
    _halloweenLiveEventHub.TimerUpdated.UnsubscribeAll(this);
    _halloweenLiveEventHub.TimerFinished.UnsubscribeAll(this);
}

PlayerScorePresenter::PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter,
                                           MatchHudConfig matchHudConfig, Ref<SceneObject> playerScoreContainer)
    : _scoreLabel(std::move(scoreLabel)),
      _playerScoreCounter(playerScoreCounter),
      _matchHudConfig(matchHudConfig),
      _playerScoreContainer(std::move(playerScoreContainer)) {}

void PlayerScorePresenter::Start() {
    if (!_matchHudConfig.ShowScore) {
        if (_playerScoreContainer) _playerScoreContainer->SetActive(false);
        return;
    }
    UpdateScoreLabel(0);
    _playerScoreCounter.ScoreChanged.Subscribe(
        this, [this](const PlayerScoreCounter::ScoreChangedInfo& info) { UpdateScoreLabel(info.NewScore); });
}

void PlayerScorePresenter::UpdateScoreLabel(int score) {
    if (_scoreLabel) _scoreLabel->SetText(Format("{0}: {1:N0}", ToUpper(Localization::Get("PvpScore")), score));
}

void PlayerScorePresenter::Dispose() {
    _playerScoreCounter.ScoreChanged.UnsubscribeAll(this);
}

HeadshotKillStreakPresenter::HeadshotKillStreakPresenter(Ref<StreakView> view, HeadshotStreakCounter& counter,
                                                         std::string_view titleKey)
    : _headshotKillStreakView(std::move(view)), _headshotStreakCounter(counter), _titleKey(titleKey) {}

void HeadshotKillStreakPresenter::Start() {
    const auto update = [this](const HeadshotStreakCounter::StreakInfo& info) {
        UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
    };
    _headshotStreakCounter.StreakIncrease.Subscribe(this, update);
    _headshotStreakCounter.StreakLost.Subscribe(this, update);
    const HeadshotStreakCounter::StreakInfo& info = _headshotStreakCounter.GetStreakInfo();
    UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
    if (_headshotKillStreakView) _headshotKillStreakView->SetTitle(ToUpper(Localization::Get(_titleKey)));
}

void HeadshotKillStreakPresenter::UpdateHeadshotKillStreakView(float streakMultiplier, int nextStreakKills,
                                                               int currentStreakKills) {
    if (!_headshotKillStreakView) return;
    _headshotKillStreakView->SetValue(Format("x{0:N1}", streakMultiplier));
    _headshotKillStreakView->SetBars(nextStreakKills, currentStreakKills);
}

void HeadshotKillStreakPresenter::Dispose() {
    _headshotStreakCounter.StreakIncrease.UnsubscribeAll(this);
    _headshotStreakCounter.StreakLost.UnsubscribeAll(this);
}

void PlayerSpotPresenter::UpdatePlayerSpotUi() {
    if (_playerSpotContainer) _playerSpotContainer->SetActive(false);
}

// Alerts

HordeAlertPresenter::HordeAlertPresenter(Ref<HordeAlertView> view, HalloweenLiveEventHub& hub)
    : _hordeAlertView(std::move(view)), _eventHub(hub) {}

void HordeAlertPresenter::Start() {
    _eventHub.HordeWillSpawn.Subscribe(this, [this](const HordeSpawnConfig&) { UpdateHordeAlertView(); });
    if (_hordeAlertView) _hordeAlertView->SetTitle(Localization::Get(keyTitle));
}

void HordeAlertPresenter::UpdateHordeAlertView() {
    if (_hordeAlertView) _hordeAlertView->Show(waitTimeForStartFadeOut, fadeDuration);
}

void HordeAlertPresenter::Dispose() {
    _eventHub.HordeWillSpawn.UnsubscribeAll(this);
}

void HalloweenHUDPresenter::Start() {
    if (_halloweenLiveEventHudView) _halloweenLiveEventHudView->GetSceneObject().SetActive(true);
    if (_halloweenLiveEventHudwidgetView) _halloweenLiveEventHudwidgetView->GetSceneObject().SetActive(true);
}

void HalloweenHUDPresenter::Dispose() {
    if (_halloweenLiveEventHudView) _halloweenLiveEventHudView->GetSceneObject().SetActive(false);
    if (_halloweenLiveEventHudwidgetView) _halloweenLiveEventHudwidgetView->GetSceneObject().SetActive(false);
}

// The composer

HalloweenLiveEventHUDComposer::HalloweenLiveEventHUDComposer(ui::WindowFactory& windowFactory,
                                                             HalloweenLiveEventHub& eventHub) {
    const Ref<HalloweenLiveEventUIResourceProvider> resources = HalloweenLiveEventUIResourceProvider::Get();
    if (resources && resources->GetHUDView()) {
        if (const Ref<SceneObject> view = windowFactory.InstantiateView(resources->GetHUDView())) {
            _hudView = view->GetComponent<HalloweenLiveEventHUDView>();
        }
    }
    const Ref<HalloweenLiveEventHUDwidgetView> widgetView = windowFactory.Get<HalloweenLiveEventHUDwidgetView>();
    const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance();
    if (!level || !_hudView) return;
    const HalloweenLiveEventGameplayConfig* config = level->ConfigGetter().Get();
    const MatchHudConfig hudConfig = config ? config->matchHudConfig : MatchHudConfig{};
    PlayerScoreCounter& score = level->GetPlayerScoreCounter();
    _playerLifeBarPresenter = std::make_unique<PlayerLifeBarPresenter>(level->GetPlayerStatus(),
                                                                       _hudView->GetPlayerHealthBarView(), eventHub);
    if (widgetView) {
        _playerTookDamagePresenter = std::make_unique<PlayerTookDamagePresenter>(
            widgetView->GetDamageFade(), widgetView->BloodyScreenObject(), eventHub);
    }
    _matchTimerPresenter =
        std::make_unique<MatchTimerPresenter>(_hudView->GetMatchTimerView(), level->MatchTimer(), eventHub);
    _playerScorePresenter = std::make_unique<PlayerScorePresenter>(_hudView->ScoreLabel(), score, hudConfig,
                                                                   _hudView->PlayerScoreContainer());
    _headshotKillStreakPresenter = std::make_unique<HeadshotKillStreakPresenter>(_hudView->HeadshotKillStreakView(),
                                                                                 score.GetHeadshotStreakCounter());
    _hordeAlertPresenter = std::make_unique<HordeAlertPresenter>(_hudView->GetHordeAlertView(), eventHub);
    _hudPresenter = std::make_unique<HalloweenHUDPresenter>(_hudView, widgetView);
    _playerSpotPresenter =
        std::make_unique<PlayerSpotPresenter>(_hudView->PlayerSpotLabel(), _hudView->PlayerSpotContainer(), hudConfig);
}

HalloweenLiveEventHUDComposer::~HalloweenLiveEventHUDComposer() = default;

void HalloweenLiveEventHUDComposer::OnStartFeature() {
    if (_playerLifeBarPresenter) _playerLifeBarPresenter->Start();
    if (_playerTookDamagePresenter) _playerTookDamagePresenter->Start();
    if (_matchTimerPresenter) _matchTimerPresenter->Start();
    if (_playerScorePresenter) _playerScorePresenter->Start();
    if (_headshotKillStreakPresenter) _headshotKillStreakPresenter->Start();
    if (_hordeAlertPresenter) _hordeAlertPresenter->Start();
    if (_hudPresenter) _hudPresenter->Start();
    if (_playerSpotPresenter) _playerSpotPresenter->Start();
}

void HalloweenLiveEventHUDComposer::OnDisposeFeature() {
    if (_playerLifeBarPresenter) _playerLifeBarPresenter->Dispose();
    if (_playerTookDamagePresenter) _playerTookDamagePresenter->Dispose();
    if (_matchTimerPresenter) _matchTimerPresenter->Dispose();
    if (_playerScorePresenter) _playerScorePresenter->Dispose();
    if (_headshotKillStreakPresenter) _headshotKillStreakPresenter->Dispose();
    if (_hordeAlertPresenter) _hordeAlertPresenter->Dispose();
    if (_hudPresenter) _hudPresenter->Dispose();
    if (_playerSpotPresenter) _playerSpotPresenter->Dispose();
}

// The screen

HalloweenLiveEventHUDScreenViewController::HalloweenLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::HalloweenLiveEventHUD),
      _deziveHud(input.WindowRepository->Get<level::HUD>()),
      _viewPresenter(input.ViewPresenter),
      _windowFactory(input.WindowRepository),
      _eventHub(std::make_unique<HalloweenLiveEventHub>()) {
    AddWindowViewController(std::make_shared<level::HUDViewController>(_deziveHud, true));
}

HalloweenLiveEventHUDScreenViewController::~HalloweenLiveEventHUDScreenViewController() = default;

void HalloweenLiveEventHUDScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    if (_deziveHud) _deziveHud->SetBlockPause(true);
    _eventHub->MatchFinished.Subscribe(this, &HalloweenLiveEventHUDScreenViewController::OnMatchFinished);
    _eventHub->Start();
    if (_deziveHud) {
        _deziveHud->HideObjective();
        _deziveHud->ToggleTopScreenInfo(false);
    }
    // The composer reads the match, which exists once the level has been set up.
    if (!_halloweenHudComposer && _windowFactory) {
        _halloweenHudComposer = std::make_shared<HalloweenLiveEventHUDComposer>(*_windowFactory, *_eventHub);
    }
    if (_halloweenHudComposer) _halloweenHudComposer->StartFeature();
}

void HalloweenLiveEventHUDScreenViewController::OnDismiss() {
    if (_halloweenHudComposer) _halloweenHudComposer->DisposeFeature();
    _eventHub->Dispose();
    _eventHub->MatchFinished.UnsubscribeAll(this);
    ScreenViewController::OnDismiss();
}

void HalloweenLiveEventHUDScreenViewController::OnMatchFinished(
    const HalloweenLiveEventMatchFinish::MatchFinishedInfo& /*info*/) {
    GoToEndMatchScreen();
}

void HalloweenLiveEventHUDScreenViewController::GoToEndMatchScreen() {
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(menus::MenusScreen::HalloweenLiveEventEndMatch);
}

}  // namespace karvex::liveevents::halloween
