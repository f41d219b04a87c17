#include "game/level/hud/kill_bar.h"

#include <algorithm>

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/level/controller/event_manager.h"
#include "game/level/hud/hud.h"

namespace karvex::level {

KARVEX_COMPONENT(KillBar);

using localization::Localization;

void KillBar::Describe(Fields& fields) {
    fields.Required("_labelCaption", _labelCaption);
    fields.Required("_progressBar", _progressBar);
    fields("_coinOrigin", _coinOrigin);
    fields.Required("_coinTarget", _coinTarget);
    fields("_coinTemplate", _coinTemplate);
    fields("_flashOrigin", _flashOrigin);
    fields("_flashTarget", _flashTarget);
    fields("_coinsDelay", _coinsDelay);
    fields("_rewardView", _rewardView);
}

void KillBar::OnStart() {
    _instantiatedCoins.clear();
    EventManager::Listen(this, &KillBar::HandleEvent);
    challenges::SkullCoin::OnDestroyCoin().Subscribe(this, &KillBar::OnCoinDestroyed);
    const Ref<challenges::TournamentInGameController> tournament = challenges::TournamentInGameController::Instance();
    // A tournament controller set up before its level (or in a level without its screens) has no HUD to follow yet.
    if (tournament && tournament->TournamentLevelController() && tournament->TournamentLevelController()->HUD()) {
        tournament->TournamentLevelController()->HUD()->Paused.Subscribe(this, &KillBar::OnGamePaused);
    }
}

void KillBar::OnDestroy() {
    if (const Ref<EventManager> bus = EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
    const Ref<challenges::TournamentInGameController> tournament = challenges::TournamentInGameController::Instance();
    if (tournament && tournament->TournamentLevelController() && tournament->TournamentLevelController()->HUD()) {
        tournament->TournamentLevelController()->HUD()->Paused.UnsubscribeAll(this);
    }
    challenges::SkullCoin::OnDestroyCoin().UnsubscribeAll(this);
}

void KillBar::OnApplicationFocus(bool focused) {
    if (!focused) OnGamePaused();
}

void KillBar::ShowScore(int score, int maxScore) {
    // The text groups its whole numbers, as the window and the end screen write the same points ("570 / 1,200").
    _labelCaption->SetText(Localization::Format("MissionTypeNumber", score, maxScore));
}

void KillBar::Setup(int maxShots) {
    _maxScore = maxShots;
    _progressBar->SetFillAmount(0);
    ShowScore(0, maxShots);
}

void KillBar::UpdateProgress(int currentShots, int maxShots, float delay) {
    if (maxShots == 0 || !GetSceneObject().ActiveInHierarchy() || !Enabled()) return;
    _playerScore = currentShots;
    ++_coinCount;
    StartRoutine(CoinRoutine(currentShots, maxShots, delay));
}

// The kill bar's template has no origin effects, only the target ones, so a restart checks its effect.
void KillBar::Restart(const Ref<SceneObject>& effect) {
    if (!effect) return;
    effect->SetActive(false);
    effect->SetActive(true);
}

Routine KillBar::CoinRoutine(int currentShots, int maxShots, float delay) {
    if (delay == 0 && _coinCount >= 1) co_await Seconds(_coinsDelay * static_cast<float>(_coinCount));
    co_await Seconds(delay);
    Restart(_flashOrigin);
    // A bar laid out without a coin fills as soon as the coin would have left; without an origin, coins start at the
    // bar itself.
    if (_canCreateCoin && _coinTemplate) {
        Transform& origin = (_coinOrigin ? *_coinOrigin : GetSceneObject()).GetTransform();
        const Ref<challenges::SkullCoin> coin = Instantiate(_coinTemplate, origin);
        const Ref<SceneObject> object(&coin->GetSceneObject());
        _instantiatedCoins.push_back(object);
        core::KarvexUtils::ResetLocal(object->GetTransform());
        coin->SetTarget(_coinTarget);
        co_await While([object] { return bool(object); });
    }
    Restart(_flashTarget);
    std::erase_if(_instantiatedCoins, [](const Ref<SceneObject>& gone) { return !gone; });
    const float fill = std::clamp(static_cast<float>(currentShots) / static_cast<float>(maxShots), 0.0F, 1.0F);
    if (fill >= _progressBar->FillAmount()) {
        _progressBar->SetFillAmount(fill);
        ShowScore(currentShots, maxShots);
    }
}

void KillBar::OnCoinDestroyed(const Vector3& /*position*/) {
    _coinCount = std::clamp(_coinCount - 1, 0, MaxCoins);
}

void KillBar::HandleEvent(const Event& event) {
    if (event.eventType != EventType::WinMission) return;
    _canCreateCoin = false;
    for (auto it = _instantiatedCoins.rbegin(); it != _instantiatedCoins.rend(); ++it) {
        if (*it) Destroy(**it);
    }
    StopAllRoutines();
}

void KillBar::OnGamePaused() {
    ShowScore(_playerScore, _maxScore);
    // A target of 0 is reached by any score; no score at all leaves the bar as it is.
    if (_maxScore == 0) {
        if (_playerScore > 0) _progressBar->SetFillAmount(1);
        return;
    }
    const float fill = std::clamp(static_cast<float>(_playerScore) / static_cast<float>(_maxScore), 0.0F, 1.0F);
    if (fill >= _progressBar->FillAmount()) _progressBar->SetFillAmount(fill);
}

}  // namespace karvex::level
