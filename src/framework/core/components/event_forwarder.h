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
    /// An event that comes while the component is disabled, or its own object inactive, is lost.
    void Forward();

private:
    bool _onlyOncePerFrame = false;
    Handlers _engineEvent;
    /// The once-per-frame latch: the frame of the last reaction. It lets go by itself when that frame is over, so no
    /// routine has to wait for the frame's end to clear it.
    std::optional<int> _lastInvokedFrame;
};

}  // namespace karvex::core
