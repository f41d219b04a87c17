/*
 * Keeps one shared top line and one bottom line, which callers get by reference and can change.
 */
#include "game/level/hud/hud_captions.h"

#include "engine/scene/global.h"

namespace karvex::level {
namespace {

Global<HudCaptions::Line> top;
Global<HudCaptions::Line> bottom;

}  // namespace

HudCaptions::Line& HudCaptions::Top() {
    return *top;
}

HudCaptions::Line& HudCaptions::Bottom() {
    return *bottom;
}

}  // namespace karvex::level
