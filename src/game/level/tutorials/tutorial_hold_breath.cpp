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
        for (world::Killer::KillAction& action : killer->KillActions()) action.SetTriggerTime(0);
    }
}

}  // namespace

/// Sends the analytics of the hold-breath lesson.
class TutorialHoldBreathAnalyticsSender : private analytics::AnalyticsSender {
public:
    KARVEX_ENUM(AnalyticsState, Release, HoldTooLong, ShootSuccess, ShootFail);
    KARVEX_ENUM(Events, HoldBreathTutorialInteraction);

    void LogInteraction(AnalyticsState state, double holdDuration) {
        LogEvent(EnumName(Events::HoldBreathTutorialInteraction),
                 {{"State", EnumName(state)}, {"HoldDuration", holdDuration}});
    }
};

/// Reports how each hold of the fire button turned out, and how long it lasted.
class TutorialHoldBreathAnalyticsWatcher : public Tracked {
public:
    using AnalyticsState = TutorialHoldBreathAnalyticsSender::AnalyticsState;

    void Watch(TutorialHoldBreath& tutorial) {
        tutorial.FiredDown.Subscribe(this, &TutorialHoldBreathAnalyticsWatcher::OnFiredDown);
        tutorial.FiredUp.Subscribe(this, &TutorialHoldBreathAnalyticsWatcher::OnFiredUp);
        EventManager::Listen(this, &TutorialHoldBreathAnalyticsWatcher::OnLevelEvent);
    }

    /// Shots already let through are still reported when the mission ends.
    void Unwatch(TutorialHoldBreath& tutorial) {
        tutorial.FiredDown.UnsubscribeAll(this);
        tutorial.FiredUp.UnsubscribeAll(this);
    }

private:
    // Real time: the game's own is scaled, and stops while the mission is paused.
    void OnFiredDown() { _timeFiredDown = Time::RealtimeSinceStartupAsDouble(); }

    void OnFiredUp(TutorialState state) {
        _timeFiredUp = Time::RealtimeSinceStartupAsDouble();
        if (state == TutorialState::MinTime) _analyticsSender.LogInteraction(AnalyticsState::Release, HoldDuration());
        if (state == TutorialState::MaxTime)
            _analyticsSender.LogInteraction(AnalyticsState::HoldTooLong, HoldDuration());
        if (state == TutorialState::Allowing) ++_shotsAwaitingResult;
    }

    /// Each shot let through is reported once the mission is won or lost, with the latest hold's duration. One
    /// listener with a count of such shots stands for one result handler per shot, each removed after it reports.
    void OnLevelEvent(const Event& event) {
        const bool won = event.eventType == EventType::WinMission;
        if (!won && event.eventType != EventType::FailMission) return;
        for (; _shotsAwaitingResult > 0; --_shotsAwaitingResult)
            _analyticsSender.LogInteraction(won ? AnalyticsState::ShootSuccess : AnalyticsState::ShootFail,
                                            HoldDuration());
    }

    double HoldDuration() const { return _timeFiredUp - _timeFiredDown; }

    TutorialHoldBreathAnalyticsSender _analyticsSender;
    double _timeFiredDown = 0;
    double _timeFiredUp = 0;
    int _shotsAwaitingResult = 0;
};

KARVEX_COMPONENT(TutorialHoldBreath);

TutorialHoldBreath::TutorialHoldBreath() = default;

TutorialHoldBreath::~TutorialHoldBreath() = default;

void TutorialHoldBreath::Describe(Fields& fields) {
    fields.Method("UnsubscribeAnalyticsWatcher", &TutorialHoldBreath::UnsubscribeAnalyticsWatcher);
}

void TutorialHoldBreath::UnsubscribeAnalyticsWatcher() {
    if (_analyticsWatcher) _analyticsWatcher->Unwatch(*this);
}

void TutorialHoldBreath::OnStart() {
    if (!TutorialHoldBreathConfig::Get().IsEnabled) return Destroy(*this);
    TutorialBase::OnStart();
    _analyticsWatcher = std::make_unique<TutorialHoldBreathAnalyticsWatcher>();
    _analyticsWatcher->Watch(*this);
}

void TutorialHoldBreath::OnMissionStart() {
    // Prepared at the first start only, in place of leaving the level's events after it.
    if (std::exchange(_isPrepared, true)) return;
    Hud().FiredUp.Unsubscribe(&Player(), &shooting::CharacterShooter::ShootUp);
    Hud().FiredUp.Subscribe(this, &TutorialHoldBreath::OnRelease);
    SwitchOffTimedKills();
}

Routine TutorialHoldBreath::Begin() {
    _state = TutorialState::Waiting;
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
    _holdingBreath = true;
    co_await Seconds(MinHoldDuration);
    _holdingBreath = false;
    _state = TutorialState::Allowing;
    const Ref<shooting::CharacterFocus> focus = Player().GetComponent<shooting::CharacterFocus>();
    co_await While([focus] { return focus->IsHoldingBreath(); });
    _state = TutorialState::MaxTime;
}

void TutorialHoldBreath::OnRelease() {
    if (!_awaitsRelease) return;
    _waitBreath.Stop();
    if (std::exchange(_holdingBreath, false)) _state = TutorialState::MinTime;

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
