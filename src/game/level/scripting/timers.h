#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/core/utils/number_utils.h"
#include "game/level/hud/hud_captions.h"
#include "game/world/actions/action.h"

namespace karvex::level {

/// What the timers of a mission share: the events that start and stop them, their length, and their feed of the HUD.
/// Each kind of timer feeds the HUD through its own class's `OnTimerUpdate`.
class MissionTimer {
public:
    /// Without the extra time for the targets.
    float TotalTime() const { return _time; }
    const std::string& Caption() const { return _timerCaption; }

protected:
    /// Takes the extra time for the targets registered by now, and runs.
    void Start();
    /// The level's target time becomes this timer's, when it is set to publish it.
    void PublishTargetTime() const;
    float Duration() const { return _time + _extraTime; }
    void ShowRemaining(float seconds) const;
    /// The `OnTimerUpdate` of the timer's own class.
    virtual CaptionEvent& TimerUpdate() const = 0;

    // Each kind of timer describes these among its own fields, in its own order.
    float _time = 0;
    float _perTargetExtraTime = 0;
    Event _triggerEvent;
    std::vector<Event> _cancelEvents;
    bool _showTimer = false;
    bool _setLevelTargetTime = false;
    std::string _timerCaption;
    bool _running = false;

private:
    float _extraTime = 0;
};

/// A timer that adds up game time, and so stands still while its component is disabled.
class CountingTimer : public MissionTimer {
public:
    void Reset();

protected:
    void CheckEvent(const Event& event, bool restarts);
    void CheckTrigger(const Event& event, bool restarts);
    /// One frame. `onRunOut` may start the timer again.
    void Advance(FunctionRef<void()> onRunOut);

    /// Unless 0, the HUD shows nothing before the first frame.
    float _remainingTimeToShow = 0;

private:
    float _currentTime = 0;
};

/// Throws events some time after others.
class TimedEventThrower : public Component {
public:
    class TimedEvent final : public MissionTimer {
    public:
        static constexpr int pvpMatchLastSecondsDuration = 15;

        struct NormalizedTimerUpdateInfo {
            std::string TimerText;
            float NormalizedTimerValue = 0;
            /// Seconds left.
            float TimerValue = 0;
            bool IsInLastSecondsPressure = false;
            int LastSecondsDuration = pvpMatchLastSecondsDuration;
        };

        /// The caption's key and the time left, shared by every timer of the class; left as it is when one goes (see
        /// `CaptionEvent`).
        static CaptionEvent& OnTimerUpdate();
        /// Raised each frame by every timer that runs.
        static Signal<const NormalizedTimerUpdateInfo&>& OnNormalizedTimerUpdate();

        void Describe(Fields& fields);
        void CheckEvent(const Event& event);
        void Update();

    private:
        CaptionEvent& TimerUpdate() const override { return OnTimerUpdate(); }
        double Now() const;
        void Report() const;

        Event _eventToThrow;
        bool _continueOnPause = false;
        bool _once = false;
        bool _hasTriggered = false;
        /// The reading of the timer's clock at which it runs out. The clocks are read in double: in float, the sum of a
        /// reading and the timer's length rounds, and the timer would run out or reach its last seconds a frame late.
        double _endEventTime = 0;
    };

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    float GetTime(int timedEventIndex) const { return _timedEvents.at(timedEventIndex).TotalTime(); }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void HandleNotifEvent(const Event& event);

    std::vector<TimedEvent> _timedEvents;
};

/// Throws events after times that are drawn once for each run of the mission.
class RandomTimedEventThrower : public Component {
public:
    class RandomTimedEvent final : public CountingTimer {
    public:
        /// The caption's key and the time left, shared by every timer of the class; left as it is when one goes (see
        /// `CaptionEvent`).
        static CaptionEvent& OnTimerUpdate();

        void Describe(Fields& fields);
        void Init() { _time = _timeRange.RandomValue(); }
        void CheckEvent(const Event& event);
        void Update();

    private:
        CaptionEvent& TimerUpdate() const override { return OnTimerUpdate(); }

        core::KarvexUtils::Range _timeRange;
        Event _eventToThrow;
    };

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    float GetTime(int timedEventIndex) const { return _timedEvents.at(timedEventIndex).TotalTime(); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void HandleNotifEvent(const Event& event);

    std::vector<RandomTimedEvent> _timedEvents;
};

/// Runs actions some time after events.
class TimedAction : public Component {
public:
    class TimedActionElement final : public CountingTimer {
    public:
        /// The caption's key and the time left, shared by every timer of the class; left as it is when one goes (see
        /// `CaptionEvent`).
        static CaptionEvent& OnTimerUpdate();

        void Describe(Fields& fields);
        void CheckEvent(const Event& event) { CountingTimer::CheckEvent(event, true); }
        void Update();
        /// Only the action timers' length is set from outside: the seasonal enemies set their attack delay with it.
        void SetTotalTime(float seconds) { _time = seconds; }
        /// What an action without a target acts on: the timer's component's object, unless set otherwise.
        /// The element reads its field; nothing else asks yet.
        const Ref<SceneObject>& SelfSceneObject() const { return _selfSceneObject; }
        void SetSelfSceneObject(Ref<SceneObject> self) { _selfSceneObject = std::move(self); }

    private:
        CaptionEvent& TimerUpdate() const override { return OnTimerUpdate(); }

        world::Action _action;
        Ref<SceneObject> _selfSceneObject;
    };

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    std::vector<TimedActionElement>& Elements() { return _timedActions; }
    /// Stops every timer.
    void Reset();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void HandleNotifEvent(const Event& event);

    std::vector<TimedActionElement> _timedActions;
};

}  // namespace karvex::level
