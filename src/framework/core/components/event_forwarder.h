#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"

namespace karvex::core {

/// Turns events into the reactions that content names. A derived class listens, and calls Forward for each match: the
/// level's event bus stands above the core, so the listening half is the level's EventToEngineEvent, and this half
/// keeps the reactions and the once-per-frame rule.
class EventForwarder : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

protected:
    /// False while the component is disabled or its own object inactive (a parent's activity is not asked): an event
    /// that comes then is lost. The listener asks this before it matches the event.
    bool CanReact() const;
    /// Invokes the reactions, at most once in a frame when so configured.
    void Forward();

private:
    bool _onlyOncePerFrame = false;
    Handlers _engineEvent;
    /// The once-per-frame latch, kept as the frame of the last reaction rather than a flag that a routine clears at the
    /// frame's end: such a routine ends with its object's deactivation, and a flag left set by it would silence the
    /// reactions for good once the object was shown again. The latch lets go when the frame is over.
    std::optional<int> _lastInvokedFrame;
};

}  // namespace karvex::core
