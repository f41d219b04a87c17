#pragma once

#include <span>

#include "base/enum.h"

namespace karvex {
class Camera;
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::ui {

/// Where `SetLayoutDock` pins a rectangle: a point of its parent, or a side or the middle line that it spans.
KARVEX_ENUM(LayoutDock, CENTER, FOURCORNERS, UP, BOTTOM, RIGHT, LEFT, UPRIGHT, UPLEFT, BOTTOMRIGHT, BOTTOMLEFT,
            HORIZONTALUP, HORIZONTALCENTER, HORIZONTALBOTTOM, VERTICALRIGHT, VERTICALCENTER, VERTICALLEFT);

/// Short ways of placing a rectangle by its anchors and offsets. In the edge setters `Top` is the edge with the
/// smaller y and `Bottom` the one with the larger, as the safe-area options name them.
namespace RectTransformExtensions {

/// At the parent's origin, unturned and at scale 1.
void ResetTransform(Transform& trans);
/// The smallest value above 0; throws `InvalidOperationError` when there is none.
float MinNonZero(std::span<const float> values);
int MinNonZero(std::span<const int> values);

/// Sizes the rectangle to its content (or else to the smaller of the screen and its own size), then pins it.
void SetLayoutDock(RectTransform& trans, LayoutDock layoutDock);
void SetSizeDeltaInPixels(RectTransform& trans, int width, int height);
/// A centred rectangle that takes these fractions of its parent; the offsets stay.
void SetSizeDeltaInParentRate(RectTransform& trans, float width, float height);

/// How many of its corners lie on the screen as the camera sees them; none while it, its object or the camera is
/// gone or hidden. A corner on the right or top edge of the screen is off it.
int CountCornersVisibleFrom(const RectTransform* rectTransform, const Camera* camera);
/// The same for a widget below a canvas, whose world is the screen.
int CountCornersVisible(const RectTransform& rect);
bool IsFullyVisible(const RectTransform& rect);
bool IsVisible(const RectTransform& rect);
bool IsFullyVisibleFrom(const RectTransform* rectTransform, const Camera* camera);
bool IsVisibleFrom(const RectTransform* rectTransform, const Camera* camera);

void SetLeft(RectTransform& rectTransform, float left);
void SetTop(RectTransform& rectTransform, float top);
void SetRight(RectTransform& rectTransform, float right);
void SetBottom(RectTransform& rectTransform, float bottom);
/// The minimum anchor is (left, top) and the maximum (right, bottom).
void SetAnchors(RectTransform& rectTransform, float left, float top, float right, float bottom);

}  // namespace RectTransformExtensions

}  // namespace karvex::ui
