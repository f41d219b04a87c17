#pragma once

#include <vector>

#include "game/world/actions/action.h"

namespace karvex::level {

/// Runs an action when the mission's events meet a condition. It is deaf while disabled or switched off.
class EventAction : public Component {
protected:
    /// Each kind lists the action among its own fields, in its own order; the base holds it for the step that runs it.
    void DescribeAction(Fields& fields);
    void OnCreate() override;
    void OnDestroy() override;
    /// Takes note of the event, and answers whether the action is due.
    virtual bool IsDue(const Event& event) = 0;

private:
    void HandleNotifEvent(const Event& event);

    world::Action _action;
};

/// Acts on every matching event.
class EventToAction : public EventAction {
public:
    void Describe(Fields& fields) override;

protected:
    void DescribeTrigger(Fields& fields);
    bool IsDue(const Event& event) override { return _triggerEvent.VerifyTo(event); }

private:
    Event _triggerEvent;
};

/// Acts on the n-th matching event and on every one after it.
class EventCountToAction : public EventToAction {
public:
    void Describe(Fields& fields) override;
    /// Whether the n-th matching event has come.
    bool VerifyAllFired() const { return _currentCount >= _count; }

private:
    bool IsDue(const Event& event) override;

    int _count = 0;
    int _currentCount = 0;
};

/// Acts on every matching event until it is cancelled. No mission of ours is scripted with one yet.
class CancelableEventToAction : public EventToAction {
public:
    void Describe(Fields& fields) override;

private:
    bool IsDue(const Event& event) override;

    Event _cancelEvent;
    bool _cancelled = false;
};

/// Acts on every matching event once the player has failed this level often enough.
class FailBasedEvent : public EventToAction {
public:
    void Describe(Fields& fields) override;

private:
    bool IsDue(const Event& event) override;

    int _retriesToTrigger = 0;
};

/// Acts once, when each of its patterns has been matched by an event of its own, unless it was cancelled.
class MultipleEventToAction : public EventAction {
public:
    void Describe(Fields& fields) override;
    /// Whether each pattern has been matched.
    bool VerifyAllFired() const;

private:
    void OnCreate() override;
    bool IsDue(const Event& event) override;

    std::vector<Event> _triggerEvents;
    std::vector<Event> _cancelEvents;
    /// By trigger pattern.
    std::vector<bool> _eventsFired;
    bool _cancelled = false;
};

/// Acts on every trigger once all its prerequisites have been seen, until it is cancelled.
class EventsWithPrerequisites : public EventAction {
public:
    void Describe(Fields& fields) override;
    /// Whether every prerequisite has been seen.
    bool VerifyAllFired() const;

private:
    void OnCreate() override;
    bool IsDue(const Event& event) override;

    std::vector<Event> _triggerEvents;
    std::vector<Event> _prerequisiteEvents;
    std::vector<Event> _cancelEvents;
    std::vector<bool> _eventsFired;
    bool _cancelled = false;
};

}  // namespace karvex::level
