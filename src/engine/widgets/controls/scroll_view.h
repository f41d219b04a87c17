#pragma once

#include <functional>
#include <optional>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/geometry.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/pointer.h"

namespace karvex {

KARVEX_ENUM(ScrollDirection, Vertical, Horizontal, Both);

/// A window onto its child "Content", which is dragged, coasts, and springs back at its ends. A child "Thumb" shows
/// where it is.
class ScrollView : public Mask, public DragHandler {
public:
    static constexpr float UsualStrength = 10;

    /// With the normalized position.
    Signal<Vector2> Scrolled;
    Signal<> DragStarted;
    Signal<> DragFinished;
    Signal<> SpringFinished;
    /// A child was chosen to be brought to the middle.
    Signal<RectTransform&> Centered;

    void Describe(Fields& fields) override;

    RectTransform& Content() const;
    /// Scrolls another rectangle from now on, such as one of several pages kept below the view, each filling it; the
    /// movement stops and the new content keeps its own position.
    void SetContent(RectTransform& content);
    bool MovesHorizontally() const { return _direction != ScrollDirection::Vertical; }
    bool MovesVertically() const { return _direction != ScrollDirection::Horizontal; }
    void SetDirection(ScrollDirection direction) { _direction = direction; }
    /// Whether a let-go drag brings the child nearest the middle there.
    void SetCenterOnChild(bool center) { _centerOnChild = center; }
    bool CentersOnChild() const { return _centerOnChild; }
    /// When false, only code moves it.
    bool Draggable() const { return _draggable; }
    void SetDraggable(bool draggable) { _draggable = draggable; }
    bool IsDragging() const { return _dragTouch.has_value(); }
    bool IsMoving() const;
    /// Units a second while dragged or coasting; zero while still or springing.
    Vector2 Velocity() const { return _velocity; }

    /// How far the content is shifted: y grows as it scrolls down, x falls as it scrolls right.
    Vector2 Position() const;
    void SetPosition(Vector2 position);
    /// x is 0 at the left end; y is 1 at the top.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 fraction);
    /// Back to the top left, at once.
    void ResetPosition();
    void StopMovement();

    /// Glides to a position, as far as the ends allow, then raises `SpringFinished`.
    void SpringTo(Vector2 position, float strength = UsualStrength);
    /// The same, and calls `onFinished` once when this glide comes to rest. A later glide, a drag or a stop replaces
    /// the glide, and this call with it.
    void SpringTo(Vector2 position, float strength, std::function<void()> onFinished);
    /// Brings a descendant of the content to the middle.
    void CenterOn(RectTransform& item, bool instant = false);
    /// The child of the content that is nearest the middle.
    Ref<RectTransform> CenteredChild() const;
    /// The content with its children, unshifted, in the view's space.
    Rect ContentBounds() const;
    /// The nearest position that leaves no gap at either end.
    Vector2 Limited(Vector2 position) const;

    bool AcceptsDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool OnScroll(float notches) override;

protected:
    void OnDisable() override;

private:
    void OnLateUpdate() override;
    void Spring(float seconds);
    void Coast(float seconds);
    void Move(Vector2 position);
    void ShowThumb();
    /// The positions that leave no gap at either end.
    Rect Range() const;
    Vector2 Allowed(Vector2 movement) const;
    Vector2 PositionCentering(const RectTransform& item) const;
    Ref<RectTransform> ChildNearest(Vector2 position) const;

    ScrollDirection _direction = ScrollDirection::Vertical;
    bool _draggable = true;
    bool _centerOnChild = false;

    mutable Ref<RectTransform> _content;
    std::optional<int> _dragTouch;
    Vector2 _dragPosition;
    Vector2 _lastPosition;
    Vector2 _velocity;
    std::optional<Vector2> _springTarget;
    float _springStrength = UsualStrength;
    std::function<void()> _onSpringFinished;
    int _checkedLayout = -1;
};

}  // namespace karvex
