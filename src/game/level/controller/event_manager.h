#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/scene/scene_object.h"

namespace karvex::level {

/// The kinds of `Event`. It stands beside the bus with the event, which names it as its type.
KARVEX_ENUM(EventType, None, MissionStart, Fired, ShotNoise, IsShot, Killed, WinMission, FailMission, Custom,
            KillCamEnded, HighlightKiller);

/// Something that happened in a mission, and also the pattern by which a component recognises what it waits for.
/// It stands beside the bus rather than inside it so that headers can declare it ahead; the bus names it `Event` too.
struct Event {
    void Describe(Fields& fields);
    /// As a pattern: the same type, the same sender unless it has none, and the same leading parameters.
    bool VerifyTo(const Event& other) const;

    EventType eventType = EventType::None;
    Ref<SceneObject> sender;
    std::vector<std::string> parameters;
};

/// Whether one of a component's patterns matches the event: the components that wait for any of several share it.
bool MatchesAny(const std::vector<Event>& patterns, const Event& event);

/// The event bus of a mission's scene: every subscriber hears every event, inside the call that throws it.
class EventManager : public Component {
public:
    using Event = level::Event;
    using EventType = level::EventType;

    Signal<const Event&> NotifEvent;

    /// Empty between missions.
    static Ref<EventManager> Instance();
    /// Runs the handler at once when there is a bus, else once when the next one is created, if its owner still exists.
    static void InstanceReady(Tracked* owner, std::function<void()> handler);
    /// Takes the owner's waiting handlers out again. Handlers are closures, which cannot be compared, so they are
    /// taken out by their owner; no owner keeps more than one waiting.
    static void RemoveInstanceReady(const Tracked* owner);

    /// Subscribes a method to the present bus, if there is one.
    template <class Owner, class Method>
    static void Listen(Owner* owner, Method method) {
        if (const Ref<EventManager> bus = Instance()) bus->NotifEvent.Subscribe(owner, method);
    }

    // Without a bus these do nothing.
    static void ThrowEvent(const Event& event);
    static void ThrowEvent(EventType type, const Ref<SceneObject>& sender = {},
                           std::vector<std::string> parameters = {});

private:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace karvex::level
