#pragma once

#include <string>

#include "base/signal.h"

namespace karvex::level {

/// The two lines of the HUD that a mission's timers and counters write to: a caption's text key, and a value.
struct HudCaptions {
    using Line = Signal<const std::string&, const std::string&>;

    static Line& Top();
    static Line& Bottom();
};

}  // namespace karvex::level
