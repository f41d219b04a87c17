#include "game/level/tutorials/tutorial_hold_breath.h"

#include "engine/scene/time.h"
#include "framework/analytics/analytics_sender.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_focus.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/killer.h"

namespace karvex::level {
namespace {

using TutorialState = TutorialHoldBreath::TutorialState;

constexpr float IndicatorTime = 0.3F;
constexpr float MinHoldDuration = 0.3F;

void SwitchOffTimedKills() {
    for (const Ref<SceneObject>& target : LevelController::Instance()->TargetList()) {
        const Ref<world::Killer> killer = target ? target->GetComponent<world::Killer>() : nullptr;
        if (!killer) continue;
        for (world::Killer::KillAction& action : killer->KillActions()) action.triggerTime = 0;
    }
}

}  // namespace

/// Reports how each hold of the fire button turned out, and how long it lasted.
class HoldBreathAnalyticsWatcher : public Tracked, private analytics::AnalyticsSender {
public:
    explicit HoldBreathAnalyticsWatcher(TutorialHoldBreath& tutorial) {
        tutorial.FiredDown.Subscribe(this, &HoldBreathAnalyticsWatcher::OnFiredDown);
        tutorial.FiredUp.Subscribe(this, &HoldBreathAnalyticsWatcher::OnFiredUp);
        EventManager::Listen(this, &HoldBreathAnalyticsWatcher::OnLevelEvent);
    }

private:
    void OnFiredDown() { _timeFiredDown = Time::RealtimeSinceStartupAsDouble(); }

    void OnFiredUp(TutorialState state) {
        _holdDuration = Time::RealtimeSinceStartupAsDouble() - _timeFiredDown;
        if (state == TutorialState::MinTime) LogInteraction("Release");
        if (state == TutorialState::MaxTime) LogInteraction("HoldTooLong");
        if (state == TutorialState::Allowing) ++_shotsAwaitingResult;
    }

    void OnLevelEvent(const Event& event) {
        const bool won = event.eventType == EventType::WinMission;
        if (!won && event.eventType != EventType::FailMission) return;
        for (; _shotsAwaitingResult > 0; --_shotsAwaitingResult) LogInteraction(won ? "ShootSuccess" : "ShootFail");
    }

    void LogInteraction(std::string_view state) {
        LogEvent("HoldBreathTutorialInteraction", {{"State", state}, {"HoldDuration", _holdDuration}});
    }

    double _timeFiredDown = 0;
    double _holdDuration = 0;
    int _shotsAwaitingResult = 0;
};

KARVEX_COMPONENT(TutorialHoldBreath);

TutorialHoldBreath::TutorialHoldBreath() = default;

TutorialHoldBreath::~TutorialHoldBreath() = default;

void TutorialHoldBreath::Describe(Fields& fields) {
    fields.Method("UnsubscribeAnalyticsWatcher", &TutorialHoldBreath::UnsubscribeAnalyticsWatcher);
}

void TutorialHoldBreath::UnsubscribeAnalyticsWatcher() {
    _analyticsWatcher.reset();
}

void TutorialHoldBreath::OnStart() {
    if (!TutorialHoldBreathConfig::Get().IsEnabled) return Destroy(*this);
    TutorialBase::OnStart();
    _analyticsWatcher = std::make_unique<HoldBreathAnalyticsWatcher>(*this);
}

void TutorialHoldBreath::OnMissionStart() {
    if (std::exchange(_isPrepared, true)) return;
    Hud().FiredUp.Unsubscribe(&Player(), &shooting::CharacterShooter::ShootUp);
    Hud().FiredUp.Subscribe(this, &TutorialHoldBreath::OnRelease);
    SwitchOffTimedKills();
}

Routine TutorialHoldBreath::Begin() {
    co_await Seconds(IndicatorTime);
    _state = TutorialState::Start;
    Hud().FiredDown.Subscribe(this, &TutorialHoldBreath::OnPress);
}

void TutorialHoldBreath::OnPress() {
    if (_awaitsRelease || !Player().CameraMovement()->IsAiming()) return;
    _awaitsRelease = true;
    _waitBreath = StartRoutine(WatchHold());
    FiredDown();
}

Routine TutorialHoldBreath::WatchHold() {
    _isHoldTooShort = true;
    co_await Seconds(MinHoldDuration);
    _isHoldTooShort = false;
    _state = TutorialState::Allowing;
    const Ref<shooting::CharacterFocus> focus = Player().GetComponent<shooting::CharacterFocus>();
    co_await While([focus] { return focus->IsHoldingBreath(); });
    _state = TutorialState::MaxTime;
}

void TutorialHoldBreath::OnRelease() {
    if (!_awaitsRelease) return;
    _waitBreath.Stop();
    if (std::exchange(_isHoldTooShort, false)) _state = TutorialState::MinTime;

    if (_state == TutorialState::Allowing || _wasPlayed) {
        _state = TutorialState::Allowing;
        Player().ShootUp();
    } else {
        _awaitsRelease = false;
        _wasPlayed = true;
    }
    FiredUp(_state);
}

void TutorialHoldBreath::OnUpdate() {
    if (!_isPrepared) return;
    switch (_state) {
        case TutorialState::Start: return Messages().ShowHoldBreathStartTutorial();
        case TutorialState::MinTime: return Messages().ShowHoldBreathMinTimeTutorial();
        case TutorialState::MaxTime: return Messages().ShowHoldBreathMaxTimeTutorial();
        default: return CloseMessages();
    }
}

}  // namespace karvex::level
