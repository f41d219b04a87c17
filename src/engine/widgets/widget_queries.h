#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/math/geometry.h"

namespace karvex {

class SceneObject;

/// A widget or control that the player can see.
struct VisibleWidget {
    Ref<SceneObject> object;
    Rect screenRect;   ///< The part that is neither clipped nor off the screen.
    std::string text;  ///< A label's, without markup.
    int nesting = 0;   ///< Levels below its canvas.
    bool isControl = false;
    bool isInteractable = false;
};

/// In drawing order.
std::vector<VisibleWidget> VisibleWidgets();

/// The topmost object that stops a touch at that point of the screen.
Ref<SceneObject> HitTest(Vector2 screenPoint);

/// The object that a press on `hit` goes to: itself or its nearest ancestor with a `PressHandler`.
Ref<SceneObject> PressReceiver(const Ref<SceneObject>& hit);

/// The part of the object's rectangle that is on the screen; nothing when it is inactive, faded out or clipped away.
std::optional<Rect> VisibleRect(const SceneObject& object);

/// How much of the object shows at its centre, from 1 down to 0: its groups' and its control's opacity, times what lets
/// through each visible widget drawn over it there. Nothing when it is not drawn.
std::optional<float> ShowingThrough(const SceneObject& object);

/// The topmost object that stops touches at that point and is visibly drawn over `object`, outside of it; empty when
/// there is none, as for a label that lies on top there but takes no touches itself.
Ref<SceneObject> CoverAt(const SceneObject& object, Vector2 screenPoint);

/// False for an object whose control is switched off, by itself or by a group above it.
bool IsInteractable(const SceneObject& object);

}  // namespace karvex
