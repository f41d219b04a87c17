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
#include "game/liveevents/seasonal/hud_impl.h"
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
    // The status given at construction, unless the scene took it away first.
    if (_playerStatus) ConfigurePlayerHealthBar(*_playerStatus);
    _halloweenLiveEventHub.PlayerStatusConfigured.Subscribe(this, &PlayerLifeBarPresenter::OnPlayerStatusConfigured);
    _halloweenLiveEventHub.PlayerStatusHealthChanged.Subscribe(this,
                                                               &PlayerLifeBarPresenter::OnPlayerStatusHealthChanged);
}

void PlayerLifeBarPresenter::OnPlayerStatusConfigured(PlayerStatus& status) {
    _playerStatus = &status;
    ConfigurePlayerHealthBar(status);
}

void PlayerLifeBarPresenter::OnPlayerStatusHealthChanged(PlayerStatus& status,
                                                         const PlayerStatus::HealthChangedInfo& /*info*/) {
    _playerStatus = &status;
    UpdatePlayerHealthBar(status.MaxHealth(), status.CurrentHealth());
}

// The bar goes with the HUD's canvas view, which the scene may destroy before the last health change reaches here.
void PlayerLifeBarPresenter::ConfigurePlayerHealthBar(PlayerStatus& status) {
    if (!_playerHealthBarView) return;
    _playerHealthBarView->SetText(GetHealthBarText(status.MaxHealth(), status.CurrentHealth()));
    _playerHealthBarView->SetValue(1, true);
    _playerHealthBarView->ToggleVisibility(true, true);
}

void PlayerLifeBarPresenter::UpdatePlayerHealthBar(int maxHealth, int currentHealth) {
    if (!_playerHealthBarView) return;
    _playerHealthBarView->SetText(GetHealthBarText(maxHealth, currentHealth));
    // A maximum of 0 would divide by zero: the bar then reads empty rather than take a value that is no number.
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
    _halloweenLiveEventHub.PlayerStatusHealthChanged.Subscribe(this,
                                                               &PlayerTookDamagePresenter::OnPlayerStatusHealthChanged);
}

void PlayerTookDamagePresenter::OnPlayerStatusHealthChanged(PlayerStatus& /*status*/,
                                                            const PlayerStatus::HealthChangedInfo& info) {
    ShowDamageFade(info);
    ShowBloodyScreen(info);
}

// The flash and the overlay go with the widget view, which the scene may destroy first.
void PlayerTookDamagePresenter::ShowDamageFade(const PlayerStatus::HealthChangedInfo& info) {
    if (!info.IsDead && _damageFade) _damageFade->Show();
}

void PlayerTookDamagePresenter::ShowBloodyScreen(const PlayerStatus::HealthChangedInfo& info) {
    if (info.IsDead && _bloodyScreenObject) _bloodyScreenObject->SetActive(true);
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
    _halloweenLiveEventHub.TimerUpdated.Subscribe(this, &MatchTimerPresenter::OnTimerUpdated);
    _halloweenLiveEventHub.TimerFinished.Subscribe(this, &MatchTimerPresenter::OnTimerFinished);
}

void MatchTimerPresenter::OnTimerUpdated(const HalloweenLiveEventMatchTimer::TimeUpdatedInfo& info) {
    UpdateMatchTimer(info.TimeLeft, info.MatchDuration);
}

void MatchTimerPresenter::OnTimerFinished() {
    _matchTimerView->GetSceneObject().SetActive(false);
}

void MatchTimerPresenter::UpdateMatchTimer(float matchTimeLeft, float matchTimeDuration) {
    // A match of no length would divide by zero: its ring then reads empty.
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

}  // namespace karvex::liveevents::halloween

template class karvex::liveevents::seasonal::SeasonalLiveEventHUDComposer<karvex::liveevents::halloween::HalloweenMode>;
template class karvex::liveevents::seasonal::SeasonalLiveEventHUDScreenViewController<
    karvex::liveevents::halloween::HalloweenMode>;
