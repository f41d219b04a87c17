#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "engine/tween/placement.h"
#include "engine/widgets/layout/insets.h"

namespace karvex {

class LayoutElement;

KARVEX_ENUM(Axis, Horizontal, Vertical);
KARVEX_ENUM(RectSide, Left, Bottom, Right, Top);
/// How a rectangle kept at a width over height takes its size from the room its anchors give: the largest inside it,
/// the smallest around it, the room's width with the height that follows, or the room's height with the width that
/// follows. The pivot places it in the room.
KARVEX_ENUM(AspectFit, Inside, Cover, WidthControlsHeight, HeightControlsWidth);

/// Where one side of a rectangle is held: a fraction across the target, plus whole units.
struct AnchorPoint {
    Ref<Transform> target;  ///< The parent when empty.
    float relative = 0;
    int absolute = 0;

    void Describe(Fields& fields);
};

/// Gives an object a rectangle, in canvas units with y up, and keeps its transform at the pivot. Moving the transform
/// moves the rectangle. World positions below a canvas are screen pixels. Content names it "Rect".
class RectTransform final : public Component, public IPlacement {
public:
    /// Raised when the layout has given it another size.
    Signal<> Resized;

    void Describe(Fields& fields) override;

    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    /// These keep the anchors and the pivot's place, and end fitting to the content on that axis.
    void SetSize(Vector2 size);
    void SetSize(Axis axis, float length);
    void SetWidth(float width) { SetSize(Axis::Horizontal, width); }
    void SetHeight(float height) { SetSize(Axis::Vertical, height); }

    /// In the object's own space, whose origin is the pivot.
    Rect LocalRect() const;
    /// In the parent's space, without `Shift`, rotation and scale.
    Rect RectInParent() const;
    void SetRectInParent(const Rect& rect);
    /// The upright box around it in another object's space.
    Rect RectIn(const Transform& space) const;
    /// The upright box around it in screen pixels.
    Rect ScreenRect() const;
    /// Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> WorldCorners() const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    Vector2 AnchorMin() const { return Placed().anchorMin; }
    Vector2 AnchorMax() const { return Placed().anchorMax; }
    Vector2 OffsetMin() const { return Placed().offsetMin; }
    Vector2 OffsetMax() const { return Placed().offsetMax; }
    Vector2 Pivot() const { return Placed().pivot; }
    /// The size less what the anchors span.
    Vector2 SizeDelta() const { return OffsetMax() - OffsetMin(); }
    /// Of the pivot, from the anchors.
    Vector2 AnchoredPosition() const;
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 position);
    /// The anchored position, as position tweens see it.
    Vector3 Placement() const override { return Vector3::From(AnchoredPosition()); }
    void SetPlacement(const Vector3& position) override { SetAnchoredPosition(position.XY()); }
    /// Stretches over the parent.
    void Fill(const Insets& margin = {});

    /// The same placement seen side by side, where each may follow a target of its own.
    AnchorPoint SideAnchor(RectSide side) const;
    void SetSideAnchor(RectSide side, const AnchorPoint& anchor);

    /// A displacement on top of the placement, for sliding and scrolling; layouts do not see it.
    Vector2 Shift() const { return _shift; }
    void SetShift(Vector2 shift);

    /// Whether the length on that axis follows the content.
    bool Fits(Axis axis) const { return Placed().fits[static_cast<int>(axis)]; }
    void SetFits(Axis axis, bool fits);
    bool IsStretched(Axis axis) const;
    bool HasGivenLength(Axis axis) const { return !IsStretched(axis) && !Fits(axis); }
    /// Width over height, kept in the space that the anchors give as `AspectFit` says; 0 for none.
    float AspectRatio() const { return _aspect; }
    void SetAspectRatio(float aspect);
    AspectFit GetAspectFit() const { return _aspectFit; }
    void SetAspectFit(AspectFit fit);

    /// The least width and height it takes when it fits its content or shares a row or column.
    Vector2 MinSize() const { return _min; }
    void SetMinSize(Vector2 size);
    /// Its share of the room left in a row or column.
    float Grow() const { return _grow; }
    void SetGrow(float grow);
    /// Whether a row, column or grid leaves it to its anchors.
    bool IgnoresLayout() const { return _float; }
    void SetIgnoresLayout(bool ignores);
    /// Kept free around it in a row or column.
    const Insets& Margin() const { return _margin; }
    /// The given length, or else what the content asks for within `min` and `max`.
    float PreferredWidth();
    float PreferredHeight(float width);
    /// What its label, layout or children ask for, whatever its own size.
    float ContentWidth();
    float ContentHeight(float width);
    float Limit(Axis axis, float length) const;

    /// For layouts: overrides the anchors with a place in the parent's space, until cleared.
    void SetSlot(const std::optional<Rect>& slot);
    /// For the widget system: fits to the content and moves the transform.
    void ApplyLayout();
    /// For the widget system: takes over a position that was written to the transform. Answers whether there was one.
    bool AdoptTransform();
    bool FollowsTargets() const;

private:
    struct Anchoring {
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 offsetMin;
        Vector2 offsetMax;
        Vector2 pivot;
        std::array<Ref<Transform>, 4> targets;
        std::array<bool, 2> fits{};
    };

    struct Measurement {
        int pass = 0;
        float given = 0;
        float result = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;
    void OnCloned(const Component& original) override;

    Anchoring& Placed() const;
    Anchoring ReadPlacement() const;
    Anchoring& Edit();
    void Commit();
    void MoveTransform();
    void Resize(int axis, float length);
    Rect ParentRect() const;
    Rect AnchoredRect() const;
    Vector2 PivotPosition() const;
    float AskElements(FunctionRef<float(LayoutElement&)> ask);
    float MeasureChildren(int axis, float width);

    // As written in content; read into the placement on first use.
    std::optional<AnchorArea> _anchor;
    Vector2 _size;
    std::optional<Vector2> _pivot;
    std::array<std::optional<AnchorPoint>, 4> _sides;
    Vector2 _offset;

    Insets _margin;
    Vector2 _min;
    Vector2 _max;
    float _grow = 0;
    float _aspect = 0;
    AspectFit _aspectFit = AspectFit::Inside;
    bool _float = false;

    mutable std::optional<Anchoring> _placement;
    std::optional<Rect> _slot;
    Vector2 _shift;
    std::optional<Vector2> _appliedPosition;
    std::optional<Vector2> _laidOutSize;
    int _laidOutPass = 0;
    Measurement _contentWidth;
    Measurement _contentHeight;
    std::vector<Ref<LayoutElement>> _elements;
    int _elementsVersion = 0;
    mutable Ref<RectTransform> _ancestor;
    mutable int _ancestorVersion = 0;
    Ref<Transform> _appliedParent;
};

}  // namespace karvex
