#pragma once

#include <string_view>

namespace karvex {
class ClipPlayer;
}

namespace karvex::core {

/// An idle player starts the clip from its beginning, or its end; one that is playing goes on from where it is, in the
/// new direction. False when there is no such clip.
bool PlayForward(ClipPlayer& player, std::string_view clip);
bool PlayBackward(ClipPlayer& player, std::string_view clip);

// No shared empty change events stand ready for sliders, toggles and fields: the widget toolkit's signals start empty.

}  // namespace karvex::core
