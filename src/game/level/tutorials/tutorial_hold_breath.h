#pragma once

#include <memory>

#include "base/enum.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/level/tutorials/tutorial_base.h"

namespace karvex::shooting {
class CharacterFocus;
class CharacterShooter;
}  // namespace karvex::shooting

namespace karvex::level {

class TutorialHoldBreathAnalyticsWatcher;

struct TutorialHoldBreathConfig : remoteconfig::ClientConfig<TutorialHoldBreathConfig, "TutorialHoldBreathConfig"> {
    bool IsEnabled = false;

    void Describe(Fields& fields) { fields("IsEnabled", IsEnabled); }
};

/// Teaches holding the breath. A release fires only after a proper hold, or on the second try.
class TutorialHoldBreath : public TutorialBase {
public:
    KARVEX_ENUM(TutorialState, Waiting, Start, MinTime, Allowing, MaxTime);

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
    void OnDestroy() override { UnsubscribeAnalyticsWatcher(); }
    void OnMissionStart() override;
    void OnFired() override {}
    void OnFirstZoom() override { StartRoutine(Begin()); }
    Routine Begin();
    Routine WatchHold();
    void OnPress();
    void OnRelease();

    /// Seconds before the first message, and the shortest hold that counts.
    static constexpr float indicatorTime = 0.3F;
    static constexpr float minHoldDuration = 0.3F;

    TutorialState _state = TutorialState::Waiting;
    RoutineHandle _waitBreath;
    bool _holdingBreath = false;
    bool _wasPlayed = false;
    /// The HUD is the base's, taken at the mission's start with these.
    Ref<shooting::CharacterShooter> _player;
    Ref<shooting::CharacterFocus> _focus;
    std::unique_ptr<TutorialHoldBreathAnalyticsWatcher> _analyticsWatcher;
};

}  // namespace karvex::level
