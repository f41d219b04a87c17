#pragma once

#include <string>

#include "base/signal.h"

namespace karvex::level {

/// What a mission's timer or counter feeds the HUD, class by class: a caption's text key, and a value text.
/// A feed is not cleared when one of its writers goes: the HUD's subscription ends with the HUD, and clearing the feed
/// with one writer would leave the HUD deaf to the others of the class still running until it is shown again.
using CaptionEvent = Signal<const std::string&, const std::string&>;

}  // namespace karvex::level
