/*
 * Shows the player's health, the damage effects and the time left by listening to the mode's match
 * hub and passing each change on to the scene's views. The constructors only store the views and
 * the hub, except that the timer's also draws its first state; hub signals are heard from `Start`
 * until `Dispose`. One health change reaches two presenters independently: one redraws the bar,
 * the other shows the flash or the blood. The hub is held by reference, so it has to outlive the
 * presenters' `Dispose` calls.
 */
#include "game/liveevents/seasonal/status_presenters.h"

#include "engine/scene/scene_object.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"
#include "game/liveevents/seasonal/halloween/match/hub.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

namespace karvex::liveevents::seasonal {

using localization::Localization;

// Health

template <class Hub>
PlayerLifeBarPresenter<Hub>::PlayerLifeBarPresenter(halloween::PlayerStatus& playerStatus,
                                                    Ref<halloween::PlayerHealthBarView> view, Hub& hub)
    : _playerHealthBarView(std::move(view)), _halloweenLiveEventHub(hub), _playerStatus(&playerStatus) {}

template <class Hub>
std::string PlayerLifeBarPresenter<Hub>::GetHealthBarText(int maxHealth, int currentHealth) {
    // The order turns round here: the parameters take the maximum first, the text takes the
    // current health first. For (100, 40) the format receives 40, then 100.
    return Localization::Format("PvpHealthBarText", currentHealth, maxHealth);
}

// Draws before it subscribes, because a status configured before this call raised its signal with
// nobody here to hear it.
template <class Hub>
void PlayerLifeBarPresenter<Hub>::Start() {
    // The status given at construction, unless the scene took it away first.
    if (_playerStatus) ConfigurePlayerHealthBar(*_playerStatus);
    _halloweenLiveEventHub.PlayerStatusConfigured.Subscribe(this,
                                                            &PlayerLifeBarPresenter<Hub>::OnPlayerStatusConfigured);
    _halloweenLiveEventHub.PlayerStatusHealthChanged.Subscribe(
        this, &PlayerLifeBarPresenter<Hub>::OnPlayerStatusHealthChanged);
}

template <class Hub>
void PlayerLifeBarPresenter<Hub>::OnPlayerStatusConfigured(halloween::PlayerStatus& status) {
    // Only `Start` reads the stored status; the bar below is drawn from the argument.
    _playerStatus = &status;
    ConfigurePlayerHealthBar(status);
}

// The numbers are read from the status and not from the info, so the bar shows what the status
// holds at the time of the call.
template <class Hub>
void PlayerLifeBarPresenter<Hub>::OnPlayerStatusHealthChanged(
    halloween::PlayerStatus& status, const halloween::PlayerStatus::HealthChangedInfo& /*info*/) {
    _playerStatus = &status;
    UpdatePlayerHealthBar(status.MaxHealth(), status.CurrentHealth());
}

// The bar goes with the HUD's canvas view, which the scene may destroy before the last health change reaches here.
template <class Hub>
void PlayerLifeBarPresenter<Hub>::ConfigurePlayerHealthBar(halloween::PlayerStatus& status) {
    if (!_playerHealthBarView) return;
    _playerHealthBarView->SetText(GetHealthBarText(status.MaxHealth(), status.CurrentHealth()));
    // Full without a division, which agrees with the text for a status configured at full health,
    // such as 100 of 100.
    _playerHealthBarView->SetValue(1, true);
    _playerHealthBarView->ToggleVisibility(true, true);
}

// The share is worked out in floats: 30 of 120 gives 0.25, where a division of integers would give
// 0.
template <class Hub>
void PlayerLifeBarPresenter<Hub>::UpdatePlayerHealthBar(int maxHealth, int currentHealth) {
    if (!_playerHealthBarView) return;
    _playerHealthBarView->SetText(GetHealthBarText(maxHealth, currentHealth));
    // A maximum of 0 would divide by zero: the bar then reads empty rather than take a value that is no number.
    _playerHealthBarView->SetValue(
        maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0, true);
}

template <class Hub>
void PlayerLifeBarPresenter<Hub>::Dispose() {
    if (_playerHealthBarView) _playerHealthBarView->Dismiss();
    _halloweenLiveEventHub.PlayerStatusConfigured.UnsubscribeAll(this);
    _halloweenLiveEventHub.PlayerStatusHealthChanged.UnsubscribeAll(this);
}

template <class Hub>
PlayerTookDamagePresenter<Hub>::PlayerTookDamagePresenter(Ref<halloween::DamageFade> damageFade,
                                                          Ref<SceneObject> bloodyScreenObject, Hub& hub)
    : _damageFade(std::move(damageFade)),
      _bloodyScreenObject(std::move(bloodyScreenObject)),
      _halloweenLiveEventHub(hub) {}

template <class Hub>
void PlayerTookDamagePresenter<Hub>::Start() {
    _halloweenLiveEventHub.PlayerStatusHealthChanged.Subscribe(
        this, &PlayerTookDamagePresenter<Hub>::OnPlayerStatusHealthChanged);
}

// Both are called on every change, and their opposite tests of `IsDead` let at most one act. The
// amount of the change is not looked at.
template <class Hub>
void PlayerTookDamagePresenter<Hub>::OnPlayerStatusHealthChanged(
    halloween::PlayerStatus& /*status*/, const halloween::PlayerStatus::HealthChangedInfo& info) {
    ShowDamageFade(info);
    ShowBloodyScreen(info);
}

// The flash and the overlay go with the widget view, which the scene may destroy first.
template <class Hub>
void PlayerTookDamagePresenter<Hub>::ShowDamageFade(const halloween::PlayerStatus::HealthChangedInfo& info) {
    if (!info.IsDead && _damageFade) _damageFade->Show();
}

template <class Hub>
void PlayerTookDamagePresenter<Hub>::ShowBloodyScreen(const halloween::PlayerStatus::HealthChangedInfo& info) {
    if (info.IsDead && _bloodyScreenObject) _bloodyScreenObject->SetActive(true);
}

// Ends the listening only; an overlay that is already shown stays active.
template <class Hub>
void PlayerTookDamagePresenter<Hub>::Dispose() {
    _halloweenLiveEventHub.PlayerStatusHealthChanged.UnsubscribeAll(this);
}

// Timer

template <class Hub>
MatchTimerPresenter<Hub>::MatchTimerPresenter(Ref<halloween::MatchTimerView> view, MatchTimer& matchTimer, Hub& hub)
    : _matchTimerView(std::move(view)), _halloweenLiveEventHub(hub) {
    // The full length stands for both the time left and the duration, so a match of 90 seconds
    // starts at 90 / 90 = 1. The view is drawn to here, so it has to exist before the presenter
    // does.
    UpdateMatchTimer(matchTimer.MatchTimeSeconds(), matchTimer.MatchTimeSeconds());
}

template <class Hub>
void MatchTimerPresenter<Hub>::Start() {
    _halloweenLiveEventHub.TimerUpdated.Subscribe(this, &MatchTimerPresenter<Hub>::OnTimerUpdated);
    _halloweenLiveEventHub.TimerFinished.Subscribe(this, &MatchTimerPresenter<Hub>::OnTimerFinished);
}

template <class Hub>
void MatchTimerPresenter<Hub>::OnTimerUpdated(
    const typename MatchTimerPresenter<Hub>::MatchTimer::TimeUpdatedInfo& info) {
    UpdateMatchTimer(info.TimeLeft, info.MatchDuration);
}

// Switches off the view's whole scene object; nothing in this presenter switches it on again.
template <class Hub>
void MatchTimerPresenter<Hub>::OnTimerFinished() {
    _matchTimerView->GetSceneObject().SetActive(false);
}

// The text comes from the seconds left and the ring from their share of the duration: 45 of 180
// seconds gives 0.25.
template <class Hub>
void MatchTimerPresenter<Hub>::UpdateMatchTimer(float matchTimeLeft, float matchTimeDuration) {
    // A match of no length would divide by zero: its ring then reads empty.
    _matchTimerView->SetData(core::KarvexUtils::ConvertToTimer(matchTimeLeft),
                             matchTimeDuration > 0 ? matchTimeLeft / matchTimeDuration : 0, false);
}

template <class Hub>
void MatchTimerPresenter<Hub>::Dispose() {
    _halloweenLiveEventHub.TimerUpdated.UnsubscribeAll(this);
    _halloweenLiveEventHub.TimerFinished.UnsubscribeAll(this);
}

// The template bodies are in this file alone, so other files can link only against the copies made
// here. A further mode needs its own three lines, with a hub that has the signals used above.
template class PlayerLifeBarPresenter<halloween::HalloweenLiveEventHub>;
template class PlayerLifeBarPresenter<christmas::ChristmasLiveEventHub>;
template class PlayerTookDamagePresenter<halloween::HalloweenLiveEventHub>;
template class PlayerTookDamagePresenter<christmas::ChristmasLiveEventHub>;
template class MatchTimerPresenter<halloween::HalloweenLiveEventHub>;
template class MatchTimerPresenter<christmas::ChristmasLiveEventHub>;

}  // namespace karvex::liveevents::seasonal
