/*
 * Scrolls by shifting the content rectangle inside the view. The limits are measured from the
 * rectangles at each call, so they follow content that grows or shrinks. While a finger drags,
 * OnDrag sets the shift and OnLateUpdate only measures the speed; afterwards OnLateUpdate moves
 * the content, gliding to a spring target if there is one and coasting on the measured speed if
 * not. These movements all end in Move, which sets the shift, updates the thumb and raises
 * Scrolled.
 */
#include "engine/widgets/controls/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

// The share of a drag past the end that is shown: a finger 100 units beyond it moves the content
// 35.
constexpr float OverscrollGive = 0.35F;
constexpr float Friction = 3;  // A second.
constexpr float FrictionPastEnd = 30;
constexpr float RestSpeed = 8;  // Units a second.
constexpr float RestDistance = 0.25F;
constexpr float FlickLookAhead = 0.2F;  // Seconds of coasting that count when choosing a child.
constexpr float WheelStep = 110;
constexpr float ShortestThumb = 0.08F;

// The share of the remaining way to cover in this time. Being exponential, it gives the same
// result over one long frame as over several short ones; strength 10 over 0.1 seconds covers about
// 63 percent.
float Approach(float strength, float seconds) {
    return 1 - std::exp(-strength * seconds);
}

}  // namespace

KARVEX_COMPONENT(ScrollView);

void ScrollView::Describe(Fields& fields) {
    Mask::Describe(fields);
    fields("direction", _direction);
    fields("draggable", _draggable);
    fields("centerOnChild", _centerOnChild);
    fields.Method("ResetPosition", &ScrollView::ResetPosition);
}

RectTransform& ScrollView::Content() const {
    if (!_content) {
        const Ref<Transform> child = GetTransform().Find("Content");
        SceneObject& object = child ? child->GetSceneObject() : SceneObject::Create("Content", GetTransform());
        _content = &object.GetOrAddComponent<RectTransform>();
    }
    return *_content;
}

void ScrollView::SetContent(RectTransform& content) {
    if (_content.Get() == &content) return;
    StopMovement();
    _content = &content;
    // No layout count is -1, so the next OnLateUpdate checks the new content against its limits
    // even when nothing moves.
    _checkedLayout = -1;
    ShowThumb();
}

bool ScrollView::IsMoving() const {
    return IsDragging() || _springTarget || _velocity != Vector2::Zero;
}

Vector2 ScrollView::Position() const {
    return Content().Shift();
}

Rect ScrollView::ContentBounds() const {
    const Rect placed = Content().RectInParent();
    // The children's rectangles are relative to the content's pivot; adding its place in the view
    // brings them into the same space as the content's own.
    const Vector2 origin = placed.PointAt(Content().Pivot());
    Rect bounds = placed;
    for (const Transform* child : Content().GetTransform().ChildPointers()) {
        const auto rect = child->GetComponent<RectTransform>();
        if (!rect || !child->GetSceneObject().ActiveSelf() || rect->IgnoresLayout()) continue;
        const Rect item = rect->RectInParent();
        bounds = bounds.Union(Rect::FromMinMax(item.Min() + origin, item.Max() + origin));
    }
    return bounds;
}

// With a view from -400 to 0 in y and content from -1000 to 0, y may go from 0 to 600. Content
// that fits inside the view gets an empty range at 0, and so does an axis that does not scroll.
Rect ScrollView::Range() const {
    const Rect view = GetRect().LocalRect();
    const Rect content = ContentBounds();
    return Rect::FromMinMax(Allowed(Vector2::Min(view.Max() - content.Max(), Vector2::Zero)),
                            Allowed(Vector2::Max(view.Min() - content.Min(), Vector2::Zero)));
}

Vector2 ScrollView::Allowed(Vector2 movement) const {
    return {MovesHorizontally() ? movement.x : 0, MovesVertically() ? movement.y : 0};
}

Vector2 ScrollView::Limited(Vector2 position) const {
    const Rect range = Range();
    return Vector2::Min(Vector2::Max(position, range.Min()), range.Max());
}

Vector2 ScrollView::NormalizedPosition() const {
    const Rect range = Range();
    return {InverseLerp(range.Right(), range.Left(), Position().x),
            1 - InverseLerp(range.Bottom(), range.Top(), Position().y)};
}

void ScrollView::SetPosition(Vector2 position) {
    WidgetSystem::UpdateNow();
    StopMovement();
    Move(Limited(position));
}

void ScrollView::SetNormalizedPosition(Vector2 fraction) {
    WidgetSystem::UpdateNow();
    // Both axes run against the range: the top left, {0, 1}, becomes {1, 0}, which is the greatest
    // x and the smallest y.
    SetPosition(Range().PointAt(Vector2::One - fraction));
}

void ScrollView::ResetPosition() {
    SetNormalizedPosition({0, 1});
}

void ScrollView::StopMovement() {
    _velocity = {};
    _springTarget.reset();
    _onSpringFinished = nullptr;
}

void ScrollView::SpringTo(Vector2 position, float strength) {
    SpringTo(position, strength, nullptr);
}

void ScrollView::SpringTo(Vector2 position, float strength, std::function<void()> onFinished) {
    _velocity = {};
    _springTarget = position;
    _springStrength = strength > 0 ? strength : UsualStrength;
    _onSpringFinished = std::move(onFinished);
}

Vector2 ScrollView::PositionCentering(const RectTransform& item) const {
    // Moves the position by the gap between the two centres: at position 100, a view centre of
    // -200 and an item centre of -500 give 400. The result may lie beyond the ends; SetPosition
    // and Spring limit it.
    return Allowed(Position() + GetRect().LocalRect().Center() - item.RectIn(GetTransform()).Center());
}

void ScrollView::CenterOn(RectTransform& item, bool instant) {
    WidgetSystem::UpdateNow();
    if (instant) {
        SetPosition(PositionCentering(item));
    } else {
        SpringTo(PositionCentering(item));
    }
    Centered(item);
}

Ref<RectTransform> ScrollView::ChildNearest(Vector2 position) const {
    Ref<RectTransform> nearest;
    float shortest = Infinity;
    for (const Transform* child : Content().GetTransform().ChildPointers()) {
        const auto rect = child->GetComponent<RectTransform>();
        if (!rect || !child->GetSceneObject().ActiveSelf()) continue;
        if (const float distance = Vector2::Distance(PositionCentering(*rect), position); distance < shortest) {
            shortest = distance;
            nearest = rect;
        }
    }
    return nearest;
}

Ref<RectTransform> ScrollView::CenteredChild() const {
    return ChildNearest(Position());
}

bool ScrollView::AcceptsDrag(const PointerEvent& event) {
    if (!_draggable || IsDragging()) return false;
    const Vector2 travel = event.position - event.pressPosition;
    // The longer side of the travel decides the direction, and a tie counts as vertical.
    const bool isAlong = std::abs(travel.x) > std::abs(travel.y) ? MovesHorizontally() : MovesVertically();
    // A drag across is left to an outer scroll view; without one it is taken, so that it is no tap either.
    const Transform* parent = GetTransform().ParentPointer();
    return isAlong || !parent || !parent->GetComponentInParent<ScrollView>();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    StopMovement();
    _dragTouch = event.touchId;
    _lastPosition = Position();
    // Undoes the give that OnDrag applies, so that content caught while past its end does not
    // jump: shown 35 units beyond, it counts as dragged 100 beyond.
    _dragPosition = Limited(Position()) + (Position() - Limited(Position())) / OverscrollGive;
    DragStarted();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (_dragTouch != event.touchId) return;
    const RectTransform& view = GetRect();
    // Both points are converted, and not the delta itself, because ScreenToLocal takes positions;
    // their difference is the movement in the view's units.
    _dragPosition += Allowed(view.ScreenToLocal(event.position) - view.ScreenToLocal(event.position - event.delta));
    Move(Vector2::Lerp(Limited(_dragPosition), _dragPosition, OverscrollGive));
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    if (_dragTouch != event.touchId) return;
    _dragTouch.reset();
    // Makes the next OnLateUpdate run even if the content was let go without speed, as it may have
    // to return from past its end.
    _checkedLayout = -1;
    if (_centerOnChild) {
        // At 1000 units a second, the child is chosen 200 units ahead of the present position, so
        // a short flick can reach the next one.
        if (const auto child = ChildNearest(Position() + _velocity * FlickLookAhead)) CenterOn(*child);
    }
    DragFinished();
}

bool ScrollView::OnScroll(float notches) {
    if (!_draggable || IsDragging()) return false;
    const Vector2 step = MovesVertically() ? Vector2{0, -WheelStep} : Vector2{WheelStep, 0};
    // Steps add to the target of a glide still under way, so two quick notches go 220 units and
    // not 110 from wherever the content happens to be.
    SpringTo(Limited(_springTarget.value_or(Position()) + step * notches), UsualStrength * 2);
    return true;
}

void ScrollView::OnDisable() {
    Mask::OnDisable();
    // A drag left set here would make AcceptsDrag refuse every new one if its end never arrived.
    _dragTouch.reset();
    _velocity = {};
}

void ScrollView::OnLateUpdate() {
    const float seconds = Time::UnscaledDeltaTime();
    if (seconds <= 0) return;
    if (IsDragging()) {
        // Blends each frame's speed into the last, so that one uneven frame does not decide the
        // speed at letting go.
        _velocity = Vector2::Lerp(_velocity, (Position() - _lastPosition) / seconds, Approach(25, seconds));
        _lastPosition = Position();
        return;
    }
    // At rest there is nothing to do until another layout, which may have changed the limits.
    // Coast then brings the content back inside them, even with no speed.
    if (!IsMoving() && _checkedLayout == WidgetSystem::Statistics().layouts) return;
    WidgetSystem::UpdateNow();
    _checkedLayout = WidgetSystem::Statistics().layouts;
    if (_springTarget) {
        Spring(seconds);
    } else {
        Coast(seconds);
    }
    ShowThumb();
}

void ScrollView::Spring(float seconds) {
    // Limited anew each frame, since the content may change size during the glide.
    const Vector2 target = Limited(*_springTarget);
    if (Vector2::Distance(Position(), target) > RestDistance) {
        return Move(Vector2::Lerp(Position(), target, Approach(_springStrength, seconds)));
    }
    _springTarget.reset();
    Move(target);
    SpringFinished();
    // The callback is taken out before it runs, so it is called once and can start another glide
    // with a callback of its own.
    if (const std::function<void()> onFinished = std::exchange(_onSpringFinished, nullptr)) onFinished();
}

void ScrollView::Coast(float seconds) {
    Vector2 position = Position() + _velocity * seconds;
    const Vector2 inside = Limited(position);
    const bool isPastEnd = Vector2::Distance(position, inside) > RestDistance;
    _velocity *= 1 - Approach(isPastEnd ? FrictionPastEnd : Friction, seconds);
    if (_velocity.Length() < RestSpeed) _velocity = {};
    // The speed may reach zero before the content is back inside; this keeps OnLateUpdate coming
    // here until it is.
    if (isPastEnd) _checkedLayout = -1;
    Move(isPastEnd ? Vector2::Lerp(position, inside, Approach(UsualStrength * 1.5F, seconds)) : inside);
}

void ScrollView::Move(Vector2 position) {
    if (position == Position()) return;
    Content().SetShift(position);
    ShowThumb();
    Scrolled(NormalizedPosition());
}

void ScrollView::ShowThumb() {
    const Ref<Transform> thumb = GetTransform().Find("Thumb");
    if (!thumb) return;
    const int axis = MovesVertically() ? 1 : 0;
    const float view = GetRect().Size()[axis];
    const float hidden = Range().Size()[axis];
    thumb->GetSceneObject().SetActive(hidden > 1);
    if (hidden <= 1) return;

    // Its anchors give the length and a shift the place, so that scrolling needs no layout.
    RectTransform& rect = thumb->GetOrAddComponent<RectTransform>();
    // A view of 400 with 600 hidden gives a thumb of 0.4 of the view's length. Very long content
    // stops at the shortest share, so the thumb stays visible.
    const float share = std::max(view / (view + hidden), ShortestThumb);
    Vector2 min = rect.AnchorMin();
    Vector2 max = rect.AnchorMax();
    min[axis] = 0;
    max[axis] = share;
    rect.SetAnchors(min, max);
    Vector2 shift;
    // The thumb travels over what its length leaves free: with a share of 0.4 in a view of 400,
    // from 0 at the bottom to 240 at the top.
    shift[axis] = NormalizedPosition()[axis] * view * (1 - share);
    rect.SetShift(shift);
}

}  // namespace karvex
