/*
 * Switches the goal cheer's scene object on and replays its fade, or switches it off.
 */
#include "game/level/hud/goal_ui_feedback.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/widget_tweeners.h"

namespace karvex::level {

KARVEX_COMPONENT(GoalUIFeedback);

void GoalUIFeedback::Describe(Fields& fields) {
    fields.Required("_tween", _tween);
    fields.Method("Show", &GoalUIFeedback::Show);
    fields.Method("Hide", &GoalUIFeedback::Hide);
}

void GoalUIFeedback::Show() {
    GetSceneObject().SetActive(true);
    // Rewound first, so that a second goal does not resume a fade already part-way or finished.
    _tween->ResetToBeginning();
    _tween->PlayForward();
}

void GoalUIFeedback::Hide() {
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::level
