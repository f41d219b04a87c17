#pragma once

#include <functional>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class CanvasGroup;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::ui {

class WindowView;

KARVEX_ENUM(SnapType, SnapX = 2, SnapY = 4, SnapXSnapY = 6);

/// After a drag, springs a scroll view so that the nearest item lines up with a mark. Unless it is simple, it leaves no
/// gap after the last item.
class SnapScrollView : public Component {
public:
    Signal<Transform&> SnapStarted;
    Signal<Transform&> SnapFinished;

    void Describe(Fields& fields) override;

    void Snap(Transform& item);
    void PerformSnap(Transform& snapItem, const Transform& snapTarget);
    /// Snaps the first item to the top mark when the list fits the view, the last one to the bottom mark when the
    /// end of the list is near, or else this item to the top mark.
    void AdvancedSnap(Transform& item);
    Ref<Transform> GetClosestChild(const Transform& snapLocation) const;
    std::vector<Ref<RectTransform>> GetActiveChildList() const;
    /// The items' widths and heights added up, as if they stood one after another without gaps.
    Vector2 GetChildrenRectSize() const;
    /// From the target's leading edge to the last item's: the sizes of the items from the target to the one before
    /// the last.
    Vector2 GetDistToLast(const Transform& targetTrans) const;
    void TriggerSnapStarted(Transform& target) { SnapStarted(target); }
    void TriggerSnapFinished();

private:
    void OnCreate() override;
    void OnDragFinished();
    Transform& Mark() const;
    Vector2 AlongSnapAxes(Vector2 vector) const;

    Ref<ScrollView> _scrollView;
    Ref<Transform> _snapTargetTop;
    Ref<Transform> _snapTargetBot;
    Ref<RectTransform> _snapItemsParent;
    bool _useSimpleSnap = true;
    float _snapStrength = 10;
    SnapType _snapType = SnapType::SnapX;
    /// Handed to every spring that a snap starts; it reports the item snapped last.
    std::function<void()> _onSpringFinished;
    Ref<Transform> _snappedItem;
    /// The items' parent, resolved when the component is created.
    Ref<Transform> _snapItemsParentTransform;
};

namespace Math {

/// The share of the way to its target that a spring of this strength closes over a frame of this length, stepped
/// millisecond by millisecond (a frame counts as a second at most): 0 for a frame shorter than half a millisecond.
float SpringTforLerp(float strength, float deltaTime);

}  // namespace Math

/// Glides the content of a scroll view, or of any viewport, until a child of it sits in the viewport's middle.
class CenterChildOnParent : public Component {
public:
    void Describe(Fields& fields) override;

    /// `child` hangs from `parentContent`, which lies in `parentViewport`; the content moves by its shift.
    void Begin(RectTransform& parentViewport, RectTransform& parentContent, RectTransform& child);
    /// Within the ends that the scroll view allows, and ended by the player's drag.
    void Begin(ScrollView& parent, RectTransform& child);
    void CenterImmediately(RectTransform& parentViewport, RectTransform& parentContent, RectTransform& child);
    void CenterImmediately(ScrollView& parent, RectTransform& child);
    /// Stops the glide where it is.
    void End();
    /// A glide is under way.
    bool HasToAdvance() const { return static_cast<bool>(_parentContent); }
    /// The shift of the child's parent that puts the child in the viewport's middle. On an axis it does not centre,
    /// the content takes the viewport's own shift, which is where it was laid out for a viewport that is not shifted.
    static Vector2 CalculateContentTarget(const RectTransform& parentViewport, const RectTransform& child, bool xAxis,
                                          bool yAxis);
    /// Where the glide under way ends.
    Vector2 GlideTarget() const { return _parentContentTarget; }

private:
    void OnUpdate() override;
    Vector2 TargetIn(const RectTransform& parentViewport, const RectTransform& child) const;
    void MoveContent(Vector2 position);

    float _springStrength = 8;
    float _endThreshold = 0.01F;
    bool _xAxis = true;
    bool _yAxis = true;
    Ref<RectTransform> _parentContent;
    Ref<ScrollView> _scroll;
    Vector2 _parentContentTarget;
};

/// Moves its object's scroll view, at once, so that a widget is in view.
///
/// Our scroll view moves its content inside a fixed view rather than its own object against a clip, and brings a row
/// to its middle itself, held at the content's ends as this would be. So the snap keeps no direction of movement,
/// scroll view or panel of its own: it asks the scroll view on its object each time.
class SimpleScrollSnap : public Component {
public:
    void To(RectTransform& widget);
};

/// Keeps a window's scroll view still until a frame after the window has appeared.
class ScrollViewDelayer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void Hold();
    Routine Release();

    Ref<ScrollView> _scroll;
    Ref<WindowView> _window;
};

/// Shows an overlay at each end of a vertical scroll view while there is more to see that way.
class TopAndBottomFadeForScrollRect : public Component {
public:
    void Describe(Fields& fields) override;
    void OnScrollRectValueChanged(Vector2 position);

private:
    void OnEnable() override;
    void OnDisable() override;
    /// Shows the fade of the top of the list once the frame's layout is done, wherever the list stands.
    Routine WaitEndFrameToApplyScrollFade();

    Ref<ScrollView> _scrollRect;
    Ref<CanvasGroup> _topCanvasGroupToFade;
    Ref<CanvasGroup> _bottomCanvasGroupToFade;
    float _scrollMaxDistanceToFade = 0.1F;
    bool _shouldResetScroll = false;
};

}  // namespace karvex::ui
