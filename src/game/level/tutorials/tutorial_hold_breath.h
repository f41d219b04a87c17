#pragma once

#include <memory>

#include "framework/remoteconfig/typed_config.h"
#include "game/level/tutorials/tutorial_base.h"

namespace karvex::level {

class TutorialHoldBreathAnalyticsWatcher;

struct TutorialHoldBreathConfig : remoteconfig::ClientConfig<TutorialHoldBreathConfig, "TutorialHoldBreathConfig"> {
    bool IsEnabled = false;

    void Describe(Fields& fields) { fields("IsEnabled", IsEnabled); }
};

/// Teaches holding the breath. A release fires only after a proper hold, or on the second try.
class TutorialHoldBreath : public TutorialBase {
public:
    enum class TutorialState { Waiting, Start, MinTime, Allowing, MaxTime };

    Signal<> FiredDown;
    /// With the state after the release.
    Signal<TutorialState> FiredUp;

    TutorialHoldBreath();
    ~TutorialHoldBreath() override;

    void Describe(Fields& fields) override;
    void UnsubscribeAnalyticsWatcher();

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnMissionStart() override;
    void OnFired() override {}
    void OnFirstZoom() override { StartRoutine(Begin()); }
    bool WaitsForFirstZoom() const override { return true; }
    Routine Begin();
    Routine WatchHold();
    void OnPress();
    void OnRelease();

    TutorialState _state = TutorialState::Waiting;
    bool _isPrepared = false;
    /// A press has been accepted. It stays so after the first shot. It stands for moving the handlers between the
    /// HUD's press and release: the release handler is on the HUD from the mission's start, as the shooter's release
    /// comes off it, and answers only while a press is accepted; the press handler ignores presses meanwhile.
    bool _awaitsRelease = false;
    bool _holdingBreath = false;
    bool _wasPlayed = false;
    RoutineHandle _waitBreath;
    /// Goes with the lesson: its handlers on the lesson's events lapse with it, which unwatches it.
    std::unique_ptr<TutorialHoldBreathAnalyticsWatcher> _analyticsWatcher;
};

}  // namespace karvex::level
