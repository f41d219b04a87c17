#include "game/challenges/tournament/tournament_in_game_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/animation/clip_player.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "framework/core/random/random_generator.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "game/analytics/tournament_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/level/controller/event_manager.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/kill_bar.h"
#include "game/level/screens/game_ui_control.h"
#include "game/menus/popups/dialog_popup.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TournamentInGameController);
KARVEX_COMPONENT(TournamentTargetReward);
KARVEX_COMPONENT(SkullCoin);

using localization::Localization;

namespace {

Global<Ref<TournamentInGameController>> instance;
Global<Signal<const std::string&, const std::string&>> timerUpdate;
Global<Signal<const Vector3&>> coinDestroyed;

TournamentManager* Manager() {
    return app::Holdings::Find<TournamentManager>();
}

}  // namespace

// The controller.

void TournamentInGameController::Describe(Fields& fields) {
    fields("_hudTimerKey", _hudTimerKey);
    fields.Required("_levelController", _levelController);
}

Ref<TournamentInGameController> TournamentInGameController::Instance() {
    return *instance;
}

Signal<const std::string&, const std::string&>& TournamentInGameController::OnTimerUpdate() {
    return *timerUpdate;
}

void TournamentInGameController::OnCreate() {
    _level = Ref<TournamentRepetitionLevelData>(
        dynamic_cast<TournamentRepetitionLevelData*>(_levelController->LevelData().Get()));
    if (_level) {
        if (const TournamentDifficultyData* difficulty = _level->GetDifficulty(_level->CurrentMissionInfo())) {
            _difficulty = *difficulty;
            _targetPoints = _difficulty->TargetScore();
        }
    }
    *instance = Ref<TournamentInGameController>(this);
    _levelController->LevelLoaded.Subscribe(this, &TournamentInGameController::OnLevelLoaded);
    _levelController->OnLevelQuit.Subscribe(this, [this] { ReportMissionFinished("UserQuit", 0); });
    _levelController->OnLevelRetry.Subscribe(this, [this] { ReportMissionFinished("UserRetry", 0); });
    _levelController->OnFail.Subscribe(this, &TournamentInGameController::Finish);
    SetWindAndDistance();
}

void TournamentInGameController::SetWindAndDistance() {
    // A scene loaded for a level without a difficulty has nothing to draw from: it keeps its authored wind and
    // distance rather than read a difficulty that is not there.
    if (!_difficulty) return;
    // The random level controller is created before every other component of the scene and sets up its seeded
    // source as it is; a scene tried without one keeps its own wind and distance.
    core::IRandom* random = campaign::RandomLevelController::Random();
    if (!random) return;
    const int variation = random->Range(_difficulty->MinWindVariation(), _difficulty->MaxWindVariation());
    const int sign = random->Range(-2, 2) < 0 ? -1 : 1;
    const float wind = static_cast<float>(sign * variation) / 20.0F;
    _levelController->SetWind(RoundHalfEven(wind) * 20);
    _levelController->SetDistanceScale(static_cast<float>(_difficulty->DistanceFactor()));
    _levelController->SetUseBallistics(_difficulty->DistanceFactor() > 0);
}

void TournamentInGameController::OnStart() {
    level::EventManager::Listen(this, &TournamentInGameController::HandleEvent);
    TournamentManager* manager = Manager();
    // A tournament scene opened without the App's manager (a scene tried on its own) has no mission time or period
    // to log; its timer stays at 0.
    if (!manager) return;
    _timer = manager->TournamentLevelTimeDuration();
    const std::string id = std::to_string(manager->TournamentId());
    if (manager->PlayCount() == 1) analytics::TournamentAnalytics::TournamentEventStart(id);
    analytics::TournamentAnalytics::TournamentMissionStarted(
        _level.Get(), id, _level ? _level->SceneName() : "", manager->DifficultyLevel(), manager->PlayCount(),
        manager->TotalPlayCount(), manager->WeekScore().Score(), manager->PlayerPosition());
}

void TournamentInGameController::HandleEvent(const level::Event& event) {
    if (event.eventType == level::EventType::MissionStart && IsActiveAndEnabled() &&
        GetSceneObject().ActiveInHierarchy()) {
        _running = true;
    }
}

void TournamentInGameController::OnUpdate() {
    if (!_running) return;
    _timer -= Time::DeltaTime();
    if (_timer < 0) {
        Finish("TimeOver");
    } else if (_points >= TargetPoints()) {
        Finish("");
    } else {
        OnTimerUpdate()(_hudTimerKey, core::KarvexUtils::ConvertToTimer(_timer));
    }
}

void TournamentInGameController::Scored(int score, float delay, bool useScore) {
    if (_levelController->State() != level::LevelController::LevelState::Sniping) return;
    // Without a difficulty (a level that is not a tournament repetition level) a step is worth nothing.
    const int added = useScore ? score : (_difficulty ? _difficulty->ScorePerKill() : 0);
    _points = std::clamp(_points + added, 0, TargetPoints());
    // A HUD laid out without a kill bar would throw here and lose the step's report; the points count all the same.
    if (const Ref<level::HUD> hud = _levelController->HUD()) {
        if (const Ref<level::KillBar>& bar = hud->KillBar()) bar->UpdateProgress(_points, TargetPoints(), delay);
    }
}

void TournamentInGameController::Finish(const std::string& failMessage) {
    _running = false;
    // Without the App's manager (a scene tried on its own) the points have nowhere to go; the mission still ends.
    if (TournamentManager* manager = Manager()) {
        manager->SetLastEarnedPoints(_points);
        manager->SetUnsyncedEarnedPoints(_points);
    }
    std::vector<std::string> parameters;
    if (_points >= TargetPoints()) parameters.emplace_back("KillCam");
    level::EventManager::ThrowEvent(level::EventType::WinMission, Ref<SceneObject>(&GetSceneObject()),
                                    std::move(parameters));
    ReportMissionFinished(failMessage, _points);
}

void TournamentInGameController::ReportMissionFinished(const std::string& reason, int points) {
    TournamentManager* manager = Manager();
    const Ref<campaign::LevelData> level = _levelController->LevelData();
    if (!manager || !TournamentConfig::Get().Enabled || !level || !level->IsTournament()) return;
    const std::optional<TournamentDifficultyData> current = manager->CurrentDifficultyData();
    const bool won = current && _points == current->TargetScore();
    analytics::TournamentAnalytics::TournamentMissionFinished(
        level.Get(), manager->DifficultyLevel(), manager->WeekScore().Score(), static_cast<int>(_timer), reason,
        std::to_string(manager->TournamentId()), won, points, manager->PlayerPosition(), manager->PlayCount(),
        manager->TotalPlayCount());
}

void TournamentInGameController::OnLevelLoaded() {
    const Ref<level::GameUiControl> screens = _levelController->ScreenManager();
    if (!screens) return;
    _dialogPopup = screens->GetPopup<menus::DialogPopup>();
    // A screen manager laid out without its dialog has nothing to explain the score in; the tutorial waits for one.
    if (!_dialogPopup) return;
    if (TournamentManager::HasShowedScoreTutorial()) return;
    TournamentManager::SetHasShowedScoreTutorial(true);
    _dialogPopup->SetInfoFromText(TutorialText(1), true);
    _tutorialShowing = true;
    _dialogPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnTutorialStep1Dismissed(); });
    _dialogPopup->Show();
}

std::string TournamentInGameController::TutorialText(int step) const {
    TournamentManager* manager = Manager();
    const bool liveEvent = manager && manager->IsLiveEvent();
    const std::string key = Format(liveEvent ? "LiveEventZivazAruTutorial{0}" : "TournamentScoreTutorial{0}", step);
    // Without the manager there is no score table or difficulty list to fill the steps with: the text goes as written.
    if (!manager) return Localization::Get(key);
    if (step == 2) {
        using Type = TournamentTargetType;
        return Localization::Format(key, manager->GetScore(Type::Rifleman), manager->GetScore(Type::Bomberman),
                                    manager->GetScore(Type::Robot), manager->GetScore(Type::Drone),
                                    manager->GetScore(Type::JetpackMan), manager->GetScore(Type::Dezive));
    }
    if (step == 3) {
        const std::vector<TournamentDifficultyData> difficulties = manager->DifficultyDatas();
        // A week authored with fewer than five difficulties shows 0 for the ones it lacks rather than read past them.
        const auto points = [&](std::size_t index) {
            return index < difficulties.size() ? difficulties[index].ScorePerKill() : 0;
        };
        return Localization::Format(key, points(0), points(1), points(2), points(3), points(4));
    }
    return Localization::Get(key);
}

// A dismissal is told twice when it is animated: only the first of them moves the tutorial on, while the next step
// waits for its frame with the step's handler still in place.
void TournamentInGameController::OnTutorialStep1Dismissed() {
    if (!std::exchange(_tutorialShowing, false)) return;
    StartRoutine(ShowTutorialStep2());
}

Routine TournamentInGameController::ShowTutorialStep2() {
    co_await NextFrame();
    // A level left during that frame takes its screens, and the dialog, along.
    if (!_dialogPopup) co_return;
    _dialogPopup->SetInfoFromText(TutorialText(2), true);
    _dialogPopup->Dismissed.UnsubscribeAll(this);
    _tutorialShowing = true;
    _dialogPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnTutorialStep2Dismissed(); });
    _dialogPopup->Show();
}

void TournamentInGameController::OnTutorialStep2Dismissed() {
    if (!std::exchange(_tutorialShowing, false)) return;
    const TournamentManager* manager = Manager();
    if (manager && manager->IsLiveEvent()) {
        _dialogPopup->Dismissed.UnsubscribeAll(this);
        return;
    }
    StartRoutine(ShowTutorialStep3());
}

Routine TournamentInGameController::ShowTutorialStep3() {
    co_await NextFrame();
    if (!_dialogPopup) co_return;
    _dialogPopup->SetInfoFromText(TutorialText(3), true);
    _dialogPopup->Dismissed.UnsubscribeAll(this);
    _dialogPopup->Show();
}

void TournamentInGameController::OnDestroy() {
    _levelController->LevelLoaded.UnsubscribeAll(this);
    _levelController->OnLevelQuit.UnsubscribeAll(this);
    _levelController->OnLevelRetry.UnsubscribeAll(this);
    _levelController->OnFail.UnsubscribeAll(this);
    if (const Ref<level::EventManager> bus = level::EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
    *instance = nullptr;
    // Raising a signal with no handler is safe, so clearing it drops every subscriber without keeping an empty one.
    OnTimerUpdate().Clear();
}

// The target reward.

void TournamentTargetReward::Describe(Fields& fields) {
    fields("_targetType", _targetType);
    fields.Method("OnKill", &TournamentTargetReward::OnKill);
    fields.Method("OnFreeze", &TournamentTargetReward::OnFreeze);
    fields.Method("OnHeadshot", &TournamentTargetReward::OnHeadshot);
}

int TournamentTargetReward::Points() const {
    const TournamentManager* manager = Manager();
    return manager ? manager->GetScore(_targetType) : 0;
}

void TournamentTargetReward::OnKill() {
    const Ref<TournamentInGameController> controller = Controller();
    if (!controller || _ignorePoints) return;
    for (int i = 0; i < Points(); ++i) controller->Scored(1, static_cast<float>(i) * 0.5F, false);
}

void TournamentTargetReward::OnFreeze() {
    OnKill();
}

void TournamentTargetReward::OnHeadshot() {
    const Ref<TournamentInGameController> controller = Controller();
    if (!controller || _ignorePoints) return;
    controller->Scored(1, static_cast<float>(Points()) * 0.5F, false);
}

// The coin.

void SkullCoin::Describe(Fields& fields) {
    fields("_flipSpeed", _flipSpeed);
    fields("_coinMoveTime", _coinMoveTime);
    fields("_coinCurve", _coinCurve);
    fields("_target", _target);
}

Signal<const Vector3&>& SkullCoin::OnDestroyCoin() {
    return *coinDestroyed;
}

void SkullCoin::OnStart() {
    // The start's steps run here, before the coin's first update; nothing waits on the frame after them.
    GetSceneObject().GetTransform().SetLocalPosition(Vector3());
    if (const Ref<ClipPlayer> player = GetComponent<ClipPlayer>()) {
        for (ClipState& state : player->States()) {
            state.speed = _flipSpeed;
            if (state.clip) _animDuration = state.Length();
        }
        player->Play();
    }
    _initialTime = Time::RealtimeSinceStartup();
}

void SkullCoin::OnUpdate() {
    Transform& transform = GetSceneObject().GetTransform();
    bool flipped = false;
    bool flips = false;
    if (const Ref<ClipPlayer> player = GetComponent<ClipPlayer>()) {
        for (ClipState& state : player->States()) {
            // A state without a clip has no time to follow.
            if (!state.clip || state.Length() <= 0) continue;
            flips = true;
            if (state.NormalizedTime() < 1) {
                state.SetNormalizedTime((Time::RealtimeSinceStartup() - _initialTime) * state.speed / _animDuration);
            } else {
                _initalPos = transform.Position();
                flipped = true;
            }
        }
    }
    // A coin without a flip (no clip player, or no state with a clip) goes straight to its flight rather than stay
    // on the screen for good.
    if (!flips) {
        _initalPos = transform.Position();
        flipped = true;
    }
    if (!flipped) return;
    if (_time < _coinMoveTime) {
        const float weight = std::clamp(_coinCurve.Evaluate(_time / _coinMoveTime), 0.0F, 1.0F);
        // A coin spawned with no target (the bar already gone) stays where it is until its flight time is over.
        const Vector3 to = (_target ? _target->GetTransform().Position() : _initalPos) + _offSet;
        transform.SetPosition(_initalPos + (to - _initalPos) * weight);
        _time += Time::FixedDeltaTime();
        return;
    }
    OnDestroyCoin()(transform.Position());
    Destroy(GetSceneObject());
}

}  // namespace karvex::challenges
