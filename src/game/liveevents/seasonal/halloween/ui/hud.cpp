#include "game/liveevents/seasonal/halloween/ui/hud.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::halloween {

using localization::Localization;

// Score, streak and spot

PlayerScorePresenter::PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter,
                                           MatchHudConfig matchHudConfig, Ref<SceneObject> playerScoreContainer)
    : _scoreLabel(std::move(scoreLabel)),
      _playerScoreCounter(playerScoreCounter),
      _matchHudConfig(matchHudConfig),
      _playerScoreContainer(std::move(playerScoreContainer)) {}

void PlayerScorePresenter::Start() {
    if (!_matchHudConfig.ShowScore) {
        _playerScoreContainer->SetActive(false);
        return;
    }
    UpdateScoreLabel(0);
    _playerScoreCounter.ScoreChanged.Subscribe(this, &PlayerScorePresenter::OnScoreCounterChanged);
}

void PlayerScorePresenter::OnScoreCounterChanged(const PlayerScoreCounter::ScoreChangedInfo& info) {
    UpdateScoreLabel(info.NewScore);
}

void PlayerScorePresenter::UpdateScoreLabel(int score) {
    _scoreLabel->SetText(
        Format(App::GetCurrentCulture(), "{0}: {1:N0}", ToUpper(Localization::Get("PvpScore")), score));
}

void PlayerScorePresenter::Dispose() {
    _playerScoreCounter.ScoreChanged.UnsubscribeAll(this);
}

HeadshotKillStreakPresenter::HeadshotKillStreakPresenter(Ref<StreakView> view, HeadshotStreakCounter& counter)
    : HeadshotKillStreakPresenter(std::move(view), counter, keyTitle) {}

HeadshotKillStreakPresenter::HeadshotKillStreakPresenter(Ref<StreakView> view, HeadshotStreakCounter& counter,
                                                         std::string_view titleKey)
    : _headshotKillStreakView(std::move(view)), _headshotStreakCounter(counter), _titleKey(titleKey) {}

void HeadshotKillStreakPresenter::Start() {
    _headshotStreakCounter.StreakIncrease.Subscribe(this, &HeadshotKillStreakPresenter::OnHeadshotKillStreakIncrease);
    _headshotStreakCounter.StreakLost.Subscribe(this, &HeadshotKillStreakPresenter::OnHeadshotKillStreakLost);
    const HeadshotStreakCounter::StreakInfo& info = _headshotStreakCounter.GetStreakInfo();
    UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
    UpdateHeadshotKillStreakViewTitle();
}

void HeadshotKillStreakPresenter::UpdateHeadshotKillStreakViewTitle() {
    _headshotKillStreakView->SetTitle(ToUpper(Localization::Get(_titleKey)));
}

void HeadshotKillStreakPresenter::OnHeadshotKillStreakIncrease(const HeadshotStreakCounter::StreakInfo& info) {
    UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
}

void HeadshotKillStreakPresenter::OnHeadshotKillStreakLost(const HeadshotStreakCounter::StreakInfo& info) {
    UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
}

void HeadshotKillStreakPresenter::UpdateHeadshotKillStreakView(float streakMultiplier, int nextStreakKills,
                                                               int currentStreakKills) {
    _headshotKillStreakView->SetValue(Format(App::GetCurrentCulture(), "x{0:N1}", streakMultiplier));
    _headshotKillStreakView->SetBars(nextStreakKills, currentStreakKills);
}

void HeadshotKillStreakPresenter::Dispose() {
    _headshotStreakCounter.StreakIncrease.UnsubscribeAll(this);
    _headshotStreakCounter.StreakLost.UnsubscribeAll(this);
}

void PlayerSpotPresenter::UpdatePlayerSpotUi() {
    _playerSpotContainer->SetActive(false);
}

// The composer makes this presenter only over its canvas view; a scene that places no widget view gives none.
void HalloweenHUDPresenter::Start() {
    _halloweenLiveEventHudView->GetSceneObject().SetActive(true);
    if (_halloweenLiveEventHudwidgetView) _halloweenLiveEventHudwidgetView->GetSceneObject().SetActive(true);
}

void HalloweenHUDPresenter::Dispose() {
    if (_halloweenLiveEventHudView) _halloweenLiveEventHudView->GetSceneObject().SetActive(false);
    if (_halloweenLiveEventHudwidgetView) _halloweenLiveEventHudwidgetView->GetSceneObject().SetActive(false);
}

// The composer's parts of this mode

Ref<HalloweenLiveEventLevelController> HalloweenMode::CurrentLevel() {
    return HalloweenLiveEventLevelController::HalloweenInstance();
}

std::unique_ptr<PlayerScorePresenter> HalloweenMode::MakePlayerScorePresenter(Level& level,
                                                                              HalloweenLiveEventHUDView& view) {
    // A match whose configuration could not be built shows its score line and hides its spot, as the switches'
    // defaults say.
    const HalloweenLiveEventGameplayConfig* config = level.ConfigGetter().Get();
    return std::make_unique<PlayerScorePresenter>(view.ScoreLabel(), level.GetPlayerScoreCounter(),
                                                  config ? config->matchHudConfig : MatchHudConfig{},
                                                  view.PlayerScoreContainer());
}

std::unique_ptr<PlayerSpotPresenter> HalloweenMode::MakePlayerSpotPresenter(Level& level,
                                                                            HalloweenLiveEventHUDView& view) {
    const HalloweenLiveEventGameplayConfig* config = level.ConfigGetter().Get();
    return std::make_unique<PlayerSpotPresenter>(view.PlayerSpotLabel(), view.PlayerSpotContainer(),
                                                 level.PlayerSpotManager(),
                                                 config ? config->matchHudConfig : MatchHudConfig{});
}

HalloweenLiveEventHUDComposer::HalloweenLiveEventHUDComposer(ui::WindowFactory& windowFactory,
                                                             HalloweenLiveEventHub& eventHub) {
    Ref<HalloweenLiveEventHUDView> hudView;
    const auto resources = HalloweenLiveEventUIResourceProvider::Get();
    if (resources && resources->GetHUDView()) {
        if (const Ref<SceneObject> view = windowFactory.GetRootViewSpawner().InstantiateView(resources->GetHUDView())) {
            hudView = view->GetComponent<HalloweenLiveEventHUDView>();
        }
    }
    // The widget view placed in the scene: the window factory answers a preloaded window by its class, with no
    // accessor of its own per window.
    const auto widgetView = windowFactory.Get<HalloweenLiveEventHUDwidgetView>();
    // Outside the mode's match (the current level is of another kind), or without the HUD's template (its bundle not
    // downloaded), there is nothing to present: the composer makes no presenters and the screen shows only the
    // level's HUD. Each step below skips a presenter that was not made.
    const auto level = HalloweenMode::CurrentLevel();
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
    _playerScorePresenter = HalloweenMode::MakePlayerScorePresenter(*level, *hudView);
    _headshotKillStreakPresenter = std::make_unique<HeadshotKillStreakPresenter>(
        hudView->HeadshotKillStreakView(), level->GetPlayerScoreCounter().GetHeadshotStreakCounter());
    _hordeAlertPresenter = std::make_unique<HordeAlertPresenter>(hudView->HordeAlertView(), eventHub);
    _hudPresenter = std::make_unique<HalloweenHUDPresenter>(hudView, widgetView);
    _playerSpotPresenter = HalloweenMode::MakePlayerSpotPresenter(*level, *hudView);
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

HalloweenLiveEventHUDScreenViewController::HalloweenLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(HalloweenMode::hudScreen),
      _deziveHud(input.WindowRepository()->Get<level::HUD>()),
      _eventHub(std::make_unique<HalloweenLiveEventHub>()),
      _viewPresenter(input.ViewPresenter) {
    // The menus make this screen as the briefing presents it, once the match has been set up: the composer reads the
    // match and the HUD's template now.
    if (const Ref<ui::WindowFactory> windowFactory = input.WindowRepository()) {
        _halloweenHudComposer = std::make_shared<HalloweenLiveEventHUDComposer>(*windowFactory, *_eventHub);
    }
    _hudViewController = std::make_shared<level::HUDViewController>(_deziveHud, true);
    AddWindowViewController(_hudViewController);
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
    if (_halloweenHudComposer) _halloweenHudComposer->StartFeature();
}

void HalloweenLiveEventHUDScreenViewController::OnDismiss() {
    if (_halloweenHudComposer) _halloweenHudComposer->DisposeFeature();
    _eventHub->Dispose();
    _eventHub->MatchFinished.UnsubscribeAll(this);
    ScreenViewController::OnDismiss();
}

void HalloweenLiveEventHUDScreenViewController::GoToEndMatchScreen() {
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(HalloweenMode::endMatchScreen);
}

}  // namespace karvex::liveevents::halloween
