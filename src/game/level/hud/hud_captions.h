#pragma once

#include <string>

#include "base/signal.h"

namespace karvex::level {

/// The two lines of the HUD that a mission's timers and counters write to: a caption's text key, and a value.
/// Every kind of timer and counter writes to these same two lines, and the HUD shows each on a fixed one, so the lines
/// stand in for a count and a timer event of each kind (a spawner's targets left, a counter's headshots). They are not
/// cleared when a writer goes: the HUD's subscription ends with the HUD, and clearing it with one writer would silence
/// the others still running.
struct HudCaptions {
    using Line = Signal<const std::string&, const std::string&>;

    static Line& Top();
    static Line& Bottom();
};

}  // namespace karvex::level
