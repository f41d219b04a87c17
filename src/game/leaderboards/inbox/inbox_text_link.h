#pragma once

#include <optional>

#include "engine/math/geometry.h"

namespace karvex {
class Label;
}

namespace karvex::leaderboards {

/// The box on the screen of a label's visible character: the `visibleIndex`-th that is not white space (a carriage
/// return counts too), tags left out. None when the label sets no such character.
std::optional<Rect> VisibleCharacterScreenRect(Label& label, int visibleIndex);

}  // namespace karvex::leaderboards
