#pragma once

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
    void AdvancedSnap(Transform& item);
    Transform& Mark() const;
    Transform& ItemsParent() const;
    Vector2 AlongSnapAxes(Vector2 vector) const;

    Ref<ScrollView> _scrollView;
    Ref<Transform> _snapTargetTop;
    Ref<Transform> _snapTargetBot;
    Ref<Transform> _snapItemsParent;
    bool _useSimpleSnap = true;
    float _snapStrength = 10;
    SnapType _snapType = SnapType::SnapX;
    Ref<Transform> _snappedItem;
};

/// Brings a child to the middle of a scroll view.
class CenterChildOnParent : public Component {
public:
    void Begin(ScrollView& parent, RectTransform& child);
    void CenterImmediately(ScrollView& parent, RectTransform& child);
    void End();
    bool HasToAdvance() const;

private:
    Ref<ScrollView> _gliding;
};

/// Moves its object's scroll view, at once, so that a widget is in view.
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

    Ref<ScrollView> _scrollRect;
    Ref<CanvasGroup> _topCanvasGroupToFade;
    Ref<CanvasGroup> _bottomCanvasGroupToFade;
    float _scrollMaxDistanceToFade = 0.1F;
    bool _shouldResetScroll = false;
};

}  // namespace karvex::ui
