#pragma once

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace karvex {

class CanvasGroup;
class RectTransform;
class Widget;

/// Tweens of a widget or a rectangle, which is their owner unless one is given. Each starts from the value it finds
/// when it begins.
namespace tween {

Tween ColorTo(Widget& widget, Color color, float seconds);
/// The colour stays; only its alpha moves.
Tween FadeTo(Widget& widget, float alpha, float seconds);
/// Of the tint, which multiplies the widget's own colours: white shows them as they are.
Tween TintTo(Widget& widget, Color tint, float seconds);
/// Of a group's alpha, ending with `owner`; a group that is gone reads as clear and takes nothing.
Tween FadeTo(const Tracked* owner, const Ref<CanvasGroup>& group, float alpha, float seconds);
Tween AnchoredMove(RectTransform& rect, Vector2 anchoredPosition, float seconds);
Tween AnchoredMoveY(RectTransform& rect, float y, float seconds);

}  // namespace tween
}  // namespace karvex
