#pragma once

#include "framework/core/components/event_forwarder.h"
#include "game/level/controller/event_manager.h"

namespace karvex::level {

/// Lets a level's designer name reactions to the mission events that match a pattern.
class EventToEngineEvent : public core::EventForwarder {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnEventManagerInstanceReady();
    void HandleNotifEvent(const Event& newEvent);

    Event _triggerEvent;
};

}  // namespace karvex::level
