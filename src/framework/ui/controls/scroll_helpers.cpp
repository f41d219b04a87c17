#include "framework/ui/controls/scroll_helpers.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "base/numbers.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

KARVEX_COMPONENT(SnapScrollView);
KARVEX_COMPONENT(CenterChildOnParent);
KARVEX_COMPONENT(SimpleScrollSnap);
KARVEX_COMPONENT(ScrollViewDelayer);
KARVEX_COMPONENT(TopAndBottomFadeForScrollRect);

void SnapScrollView::Describe(Fields& fields) {
    fields.Required("_scrollView", _scrollView);
    fields("_snapTargetTop", _snapTargetTop);
    fields("_snapTargetBot", _snapTargetBot);
    fields("_snapItemsParent", _snapItemsParent);
    fields("_useSimpleSnap", _useSimpleSnap);
    fields("_snapStrength", _snapStrength);
    fields("_snapType", _snapType);
}

// A transform that is no item moves nothing in either mode: the advanced mode would otherwise snap the first or the
// last item in its place.
void SnapScrollView::Snap(Transform& item) {
    if (item.ParentPointer() != _snapItemsParentTransform.Get()) return;
    if (_useSimpleSnap) {
        PerformSnap(item, Mark());
    } else {
        AdvancedSnap(item);
    }
}

void SnapScrollView::PerformSnap(Transform& snapItem, const Transform& snapTarget) {
    if (snapItem.ParentPointer() != _snapItemsParentTransform.Get()) return;
    _snappedItem = &snapItem;
    // Measured with the layout up to date, so that an item placed in this frame is where it will be drawn. The scroll
    // view's spring keeps to the axes it moves along, which is the test of its directions; with both axes chosen, the
    // item is lined up on both.
    WidgetSystem::UpdateNow();
    const Vector3 apart =
        _scrollView->GetTransform().InverseTransformVector(snapItem.Position() - snapTarget.Position());
    const Vector2 destination = _scrollView->Position() - AlongSnapAxes(apart.XY());
    TriggerSnapStarted(snapItem);
    _scrollView->SpringTo(destination, _snapStrength, _onSpringFinished);
}

// Along the snap's axes, the earlier of two at the same distance; with both axes, the nearest in the plane rather than
// simply the last item.
Ref<Transform> SnapScrollView::GetClosestChild(const Transform& snapLocation) const {
    const auto distance = [&](const Ref<RectTransform>& item) {
        return AlongSnapAxes((item->GetTransform().Position() - snapLocation.Position()).XY()).Length();
    };
    const std::vector<Ref<RectTransform>> items = GetActiveChildList();
    return items.empty() ? nullptr : &std::ranges::min(items, {}, distance)->GetTransform();
}

// The rows of a widget list all have rectangles here, so a child without one is taken for no item rather than for an
// item of size 0.
std::vector<Ref<RectTransform>> SnapScrollView::GetActiveChildList() const {
    std::vector<Ref<RectTransform>> items;
    for (const Transform* child : _snapItemsParentTransform->ChildPointers()) {
        const auto rect = child->GetComponent<RectTransform>();
        if (rect && child->GetSceneObject().ActiveInHierarchy()) items.push_back(rect);
    }
    return items;
}

// Without a parent named, the items are the children of the scroll view's content, which holds the list here.
void SnapScrollView::OnCreate() {
    _scrollView->DragFinished.Subscribe(this, &SnapScrollView::OnDragFinished);
    _snapItemsParentTransform =
        _snapItemsParent ? &_snapItemsParent->GetTransform() : &_scrollView->Content().GetTransform();
    _onSpringFinished = Guard(this, &SnapScrollView::TriggerSnapFinished);
}

void SnapScrollView::OnDragFinished() {
    if (const auto closest = GetClosestChild(Mark())) Snap(*closest);
}

void SnapScrollView::TriggerSnapFinished() {
    if (_snappedItem) SnapFinished(*_snappedItem);
}

Vector2 SnapScrollView::GetChildrenRectSize() const {
    Vector2 size;
    for (const Ref<RectTransform>& item : GetActiveChildList()) size += item->Size();
    return size;
}

Vector2 SnapScrollView::GetDistToLast(const Transform& targetTrans) const {
    const std::vector<Ref<RectTransform>> items = GetActiveChildList();
    const auto target = std::ranges::find_if(
        items, [&targetTrans](const Ref<RectTransform>& item) { return &item->GetTransform() == &targetTrans; });
    Vector2 distance;
    for (auto item = target; item != items.end() && item + 1 != items.end(); ++item) distance += (*item)->Size();
    return distance;
}

void SnapScrollView::AdvancedSnap(Transform& item) {
    const std::vector<Ref<RectTransform>> items = GetActiveChildList();
    // An item of the list that is hidden itself may leave no shown one to line up.
    if (items.empty()) return;
    Transform& first = items.front()->GetTransform();
    Transform& last = items.back()->GetTransform();
    const auto measure = [this](Vector2 size) {
        if (_snapType == SnapType::SnapY) return size.y;
        return _snapType == SnapType::SnapXSnapY ? size.Length() : size.x;
    };
    // The view's size in the items' units; on a screen of another size its pixels would make a long list fit.
    const Rect view = _scrollView->GetRect().ScreenRect();
    const float viewMeasure = measure(_scrollView->GetRect().Size());
    const bool fits = measure(GetChildrenRectSize()) <= viewMeasure || &item == &first;
    const bool lastShown = view.Overlaps(items.back()->ScreenRect()) || &item == &last;
    if (fits) {
        PerformSnap(first, Mark());
    } else if (lastShown || measure(GetDistToLast(item)) < viewMeasure) {
        PerformSnap(last, *_snapTargetBot);
    } else {
        PerformSnap(item, Mark());
    }
}

Transform& SnapScrollView::Mark() const {
    if (_snapTargetTop) return *_snapTargetTop;
    return _snapTargetBot ? *_snapTargetBot : GetTransform();
}

Vector2 SnapScrollView::AlongSnapAxes(Vector2 vector) const {
    return {_snapType == SnapType::SnapY ? 0 : vector.x, _snapType == SnapType::SnapX ? 0 : vector.y};
}

float Math::SpringTforLerp(float strength, float deltaTime) {
    const int milliseconds = static_cast<int>(RoundHalfEven(std::min(deltaTime, 1.0F) * 1000));
    if (milliseconds < 1) return 0;
    const float step = Clamp01(strength * 0.001F);
    float t = 0;
    for (int i = 0; i < milliseconds; ++i) t += step * (1 - t);
    return t;
}

void CenterChildOnParent::Describe(Fields& fields) {
    fields("springStrength", _springStrength);
    fields("endThreshold", _endThreshold);
    fields("xAxis", _xAxis);
    fields("yAxis", _yAxis);
}

// Our rectangles are placed by their anchors and pivots, so a child's local position is not its middle: the shift is
// worked out from the middles of the rectangles, which puts the child where negating the two local positions would
// for pivots at the middle.
Vector2 CenterChildOnParent::CalculateContentTarget(const RectTransform& parentViewport, const RectTransform& child,
                                                    bool xAxis, bool yAxis) {
    const Transform* const parent = child.GetTransform().ParentPointer();
    const Ref<RectTransform> content = parent ? parent->GetComponent<RectTransform>() : nullptr;
    const Vector2 centred = (content ? content->Shift() : Vector2::Zero) + parentViewport.LocalRect().Center() -
                            child.RectIn(parentViewport.GetTransform()).Center();
    const Vector2 own = parentViewport.Shift();
    return {xAxis ? centred.x : own.x, yAxis ? centred.y : own.y};
}

Vector2 CenterChildOnParent::TargetIn(const RectTransform& parentViewport, const RectTransform& child) const {
    WidgetSystem::UpdateNow();
    return CalculateContentTarget(parentViewport, child, _xAxis, _yAxis);
}

void CenterChildOnParent::Begin(RectTransform& parentViewport, RectTransform& parentContent, RectTransform& child) {
    _parentContentTarget = TargetIn(parentViewport, child);
    _parentContent = &parentContent;
    _scroll = nullptr;
}

void CenterChildOnParent::Begin(ScrollView& parent, RectTransform& child) {
    // The scroll view's own spring or coasting would pull against the glide.
    parent.StopMovement();
    // Only as far as the list's ends allow: past them the scroll view would pull the list back at the end of the glide.
    _parentContentTarget = parent.Limited(TargetIn(parent.GetRect(), child));
    _parentContent = &parent.Content();
    _scroll = &parent;
}

void CenterChildOnParent::CenterImmediately(RectTransform& parentViewport, RectTransform& parentContent,
                                            RectTransform& child) {
    End();
    parentContent.SetShift(TargetIn(parentViewport, child));
}

void CenterChildOnParent::CenterImmediately(ScrollView& parent, RectTransform& child) {
    End();
    parent.SetPosition(TargetIn(parent.GetRect(), child));
}

void CenterChildOnParent::End() {
    _parentContent = nullptr;
    _scroll = nullptr;
}

void CenterChildOnParent::OnUpdate() {
    if (!_parentContent) return;
    // A finger on the scroll view takes it over: a glide that went on would pull the list against the finger.
    if (_scroll && _scroll->IsDragging()) return End();
    const float t = Clamp01(Math::SpringTforLerp(_springStrength, Time::UnscaledDeltaTime()));
    const Vector2 position = _parentContent->Shift();
    const Vector2 next = position + (_parentContentTarget - position) * t;
    if ((next - _parentContentTarget).LengthSquared() < _endThreshold) {
        MoveContent(_parentContentTarget);
        End();
    } else {
        MoveContent(next);
    }
}

void CenterChildOnParent::MoveContent(Vector2 position) {
    if (_scroll) {
        _scroll->SetPosition(position);
    } else {
        _parentContent->SetShift(position);
    }
}

// Our scroll view holds its content's position itself, so the snap asks it rather than moving an object: centring on
// the widget at once brings the widget's middle to the view's along the axes the view scrolls on, kept within the
// content's ends, which is the sum the snap would make with its signs by axis and its clamp to the content's bounds.
// Hence no multiplier, panel or scroll is kept. Content narrower than the view stays at its start, as the scroll view
// allows no shift of such content. The layout is brought up to date first, so that a widget placed in this frame is
// found where it will be drawn.
void SimpleScrollSnap::To(RectTransform& widget) {
    WidgetSystem::UpdateNow();
    GetComponent<ScrollView>()->CenterOn(widget, true);
}

void ScrollViewDelayer::Describe(Fields& fields) {
    fields.Required("_scroll", _scroll);
    fields.Required("_window", _window);
}

// No unsubscribing on destruction: a signal forgets a subscriber that has been destroyed. The release runs on the
// window, which is sure to be active once it has shown.
void ScrollViewDelayer::OnCreate() {
    _window->WillShow.Subscribe(this, &ScrollViewDelayer::Hold);
    _window->Shown.Subscribe(this, [this] { _window->StartRoutine(Release()); });
    Hold();
}

// Held still by refusing drags rather than by switching the scroll view off: here the scroll view is also the mask
// that clips its list, and switched off it would let the rows spill over the window while it shows.
void ScrollViewDelayer::Hold() {
    _scroll->SetDraggable(false);
}

Routine ScrollViewDelayer::Release() {
    const Ref<ScrollView> scroll = _scroll;
    co_await NextFrame();
    // The window may have dropped its list in that frame.
    if (scroll) scroll->SetDraggable(true);
}

void TopAndBottomFadeForScrollRect::Describe(Fields& fields) {
    fields.Required("scrollRect", _scrollRect);
    fields.Required("topCanvasGroupToFade", _topCanvasGroupToFade);
    fields.Required("bottomCanvasGroupToFade", _bottomCanvasGroupToFade);
    fields("scrollMaxDistanceToFade", _scrollMaxDistanceToFade);
    fields("shouldResetScroll", _shouldResetScroll);
}

void TopAndBottomFadeForScrollRect::OnScrollRectValueChanged(Vector2 position) {
    // A list that fits its view has nothing beyond its ends. Where the content is stretched over its view, its size
    // delta is what it has beyond the view, 0 or less for a list that fits; our content is sized by itself, so that
    // test is its height against the view's.
    const float contentHeight = _scrollRect->Content().Height();
    const bool scrolls = contentHeight > 0 && contentHeight > _scrollRect->GetComponent<RectTransform>()->Height();
    const float y = position.y;
    const float distance = _scrollMaxDistanceToFade;
    float top = 1;
    float bottom = 1;
    if (!scrolls) {
        top = bottom = 0;
    } else if (y > 1 - distance) {
        // Without a fade distance only a list pulled past its end gets here, and its overlay is hidden.
        top = distance > 0 ? Clamp01((y - 1) / ((1 - distance) - 1)) : 0;
    } else if (y < distance) {
        bottom = distance > 0 ? Clamp01(y / distance) : 0;
    }
    _topCanvasGroupToFade->SetAlpha(top);
    _bottomCanvasGroupToFade->SetAlpha(bottom);
}

void TopAndBottomFadeForScrollRect::OnEnable() {
    if (_shouldResetScroll) _scrollRect->ResetPosition();
    _scrollRect->Scrolled.Subscribe(this, &TopAndBottomFadeForScrollRect::OnScrollRectValueChanged);
    StartRoutine(WaitEndFrameToApplyScrollFade());
}

Routine TopAndBottomFadeForScrollRect::WaitEndFrameToApplyScrollFade() {
    co_await EndOfFrame();
    OnScrollRectValueChanged({0, 1});
}

void TopAndBottomFadeForScrollRect::OnDisable() {
    // Only its own listener goes: another piece that follows the same scroll view (a list that recycles its rows, a
    // strip that marks its tab) must go on hearing it after the fade has been switched off.
    if (_scrollRect) _scrollRect->Scrolled.UnsubscribeAll(this);
}

}  // namespace karvex::ui
