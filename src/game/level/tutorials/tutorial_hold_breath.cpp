#include "game/level/tutorials/tutorial_hold_breath.h"

#include "framework/analytics/analytics_sender.h"
#include "framework/core/time/trusted_clock.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_focus.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/killer.h"

namespace karvex::level {
namespace {

using TutorialState = TutorialHoldBreath::TutorialState;

// A target destroyed since the list was made is passed over, and so is one that shoots nobody (it has no killer).
void SwitchOffTimedKills() {
    for (const Ref<SceneObject>& target : LevelController::Instance()->TargetList()) {
        const Ref<world::Killer> killer = target ? target->GetComponent<world::Killer>() : nullptr;
        if (!killer) continue;
        for (world::Killer::KillAction& action : killer->KillActions()) action.SetTriggerTime(0);
    }
}

}  // namespace

/// Sends the analytics of the hold-breath lesson.
class TutorialHoldBreathAnalyticsSender : public analytics::AnalyticsSender {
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
    }

    /// Shots already let through are still reported when the mission ends: their result handlers are on the level's
    /// events.
    void Unwatch(TutorialHoldBreath& tutorial) {
        tutorial.FiredDown.Unsubscribe(this, &TutorialHoldBreathAnalyticsWatcher::OnFiredDown);
        tutorial.FiredUp.Unsubscribe(this, &TutorialHoldBreathAnalyticsWatcher::OnFiredUp);
    }

private:
    void OnFiredDown() { _timeFiredDown = core::DeviceLocalNow(); }

    void OnFiredUp(TutorialState state) {
        _timeFiredUp = core::DeviceLocalNow();
        if (state == TutorialState::MinTime) _analyticsSender.LogInteraction(AnalyticsState::Release, HoldDuration());
        if (state == TutorialState::MaxTime)
            _analyticsSender.LogInteraction(AnalyticsState::HoldTooLong, HoldDuration());
        if (state == TutorialState::Allowing) AwaitResult();
    }

    /// A shot let through is reported once the mission is won or lost, with the latest hold's duration, by a handler
    /// of its own that then leaves the level's events.
    void AwaitResult() {
        // A level without its event bus (one being torn down) can no longer end in a win or a loss.
        const Ref<EventManager> bus = EventManager::Instance();
        if (!bus) return;
        const auto subscription = std::make_shared<Subscription>();
        *subscription = bus->NotifEvent.Subscribe(this, [this, subscription](const Event& event) {
            const bool won = event.eventType == EventType::WinMission;
            if (!won && event.eventType != EventType::FailMission) return;
            _analyticsSender.LogInteraction(won ? AnalyticsState::ShootSuccess : AnalyticsState::ShootFail,
                                            HoldDuration());
            if (const Ref<EventManager> current = EventManager::Instance())
                current->NotifEvent.Unsubscribe(*subscription);
        });
    }

    double HoldDuration() const { return (_timeFiredUp - _timeFiredDown).TotalSeconds(); }

    TutorialHoldBreathAnalyticsSender _analyticsSender;
    DateTime _timeFiredDown;
    DateTime _timeFiredUp;
};

KARVEX_COMPONENT(TutorialHoldBreath);

TutorialHoldBreath::TutorialHoldBreath() = default;

TutorialHoldBreath::~TutorialHoldBreath() = default;

void TutorialHoldBreath::Describe(Fields& fields) {
    fields.Method("UnsubscribeAnalyticsWatcher", &TutorialHoldBreath::UnsubscribeAnalyticsWatcher);
}

// Called by name by a scene action, which may come before the start that makes the watcher.
void TutorialHoldBreath::UnsubscribeAnalyticsWatcher() {
    if (_analyticsWatcher) _analyticsWatcher->Unwatch(*this);
}

void TutorialHoldBreath::OnStart() {
    // Its update stays off until the mission starts; a lesson that is switched off is destroyed only at the end of
    // the frame, so it is switched off first.
    SetEnabled(false);
    if (!TutorialHoldBreathConfig::Get().IsEnabled) return Destroy(*this);
    TutorialBase::OnStart();
    _analyticsWatcher = std::make_unique<TutorialHoldBreathAnalyticsWatcher>();
    _analyticsWatcher->Watch(*this);
}

void TutorialHoldBreath::OnMissionStart() {
    // The lesson is prepared at the first start and then leaves the level's events.
    SetEnabled(true);
    _player = &Player();
    _focus = _player->GetComponent<shooting::CharacterFocus>();
    ListenForFirstZoom();
    // From now on a release of the fire button fires only through the lesson.
    Hud().FiredUp.Unsubscribe(_player.Get(), &shooting::CharacterShooter::ShootUp);
    SwitchOffTimedKills();
    StopListening();
}

Routine TutorialHoldBreath::Begin() {
    _state = TutorialState::Waiting;
    co_await Seconds(indicatorTime);
    _state = TutorialState::Start;
    Hud().FiredDown.Subscribe(this, &TutorialHoldBreath::OnPress);
}

void TutorialHoldBreath::OnPress() {
    if (!_player->CameraMovement()->IsAiming()) return;
    Hud().FiredDown.Unsubscribe(this, &TutorialHoldBreath::OnPress);
    Hud().FiredUp.Subscribe(this, &TutorialHoldBreath::OnRelease);
    _waitBreath = StartRoutine(WatchHold());
    FiredDown();
}

Routine TutorialHoldBreath::WatchHold() {
    _holdingBreath = true;
    co_await Seconds(minHoldDuration);
    _holdingBreath = false;
    _state = TutorialState::Allowing;
    co_await While([this] {
        return _focus->State() == shooting::CharacterFocus::FocusState::Prefocus ||
               _focus->State() == shooting::CharacterFocus::FocusState::Focus;
    });
    _state = TutorialState::MaxTime;
}

void TutorialHoldBreath::OnRelease() {
    _waitBreath.Stop();
    if (_holdingBreath) {
        _state = TutorialState::MinTime;
    } else if (_state == TutorialState::Allowing) {
        _player->ShootUp();
        FiredUp(TutorialState::Allowing);
        return;
    }
    if (_wasPlayed) {
        _state = TutorialState::Allowing;
        _player->ShootUp();
    } else {
        Hud().FiredUp.Unsubscribe(this, &TutorialHoldBreath::OnRelease);
        Hud().FiredDown.Subscribe(this, &TutorialHoldBreath::OnPress);
        _wasPlayed = true;
    }
    FiredUp(_state);
}

void TutorialHoldBreath::OnUpdate() {
    switch (_state) {
        case TutorialState::Start: return Messages().ShowHoldBreathStartTutorial();
        case TutorialState::MinTime: return Messages().ShowHoldBreathMinTimeTutorial();
        case TutorialState::MaxTime: return Messages().ShowHoldBreathMaxTimeTutorial();
        case TutorialState::Waiting:
        case TutorialState::Allowing: return CloseMessages();
    }
}

}  // namespace karvex::level
