#pragma once

#include "base/date_time.h"
#include "engine/scene/component.h"
#include "framework/core/utils/time_utils.h"

namespace karvex {
class Label;
}

namespace karvex::subscriptions {

/// Counts down a time gate that opens with the player's account, or with the time the player has played.
class TimeGateDisplay final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The time played, or the time since the account was made.
    karvex::TimeSpan PassedTime() const;
    karvex::TimeSpan TimeSpan() const { return _timeSpan; }
    bool IsValid() const { return PassedTime() < TimeSpan(); }

private:
    void OnEnable() override { Refresh(); }
    void OnUpdate() override { Refresh(); }
    void Refresh();

    core::KarvexUtils::TimeSpanWrapper _timeSpan;
    bool _usePlayingTime = false;
    /// Each optional: a display without them only answers whether the gate is open.
    Ref<SceneObject> _remainingTimeObject;
    Ref<Label> _remainingTimeLabel;
};

}  // namespace karvex::subscriptions
