/*
 * Shows or dismisses a hint by switching its own scene object on or off; it keeps no other state,
 * so a repeated call sets the same one again.
 */
#include "game/level/hud/hint_display.h"

#include "engine/scene/scene_object.h"

namespace karvex::level {

KARVEX_COMPONENT(HintDisplay);

void HintDisplay::Describe(Fields& fields) {
    fields.Method("ShowHint", &HintDisplay::ShowHint);
    fields.Method("DismissHint", &HintDisplay::DismissHint);
}

void HintDisplay::ShowHint() {
    GetSceneObject().SetActive(true);
}

void HintDisplay::DismissHint() {
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::level
