/*
 * Resolves anchors, offsets and a pivot into a rectangle in the parent's space and writes the
 * pivot's place to the object's transform. The fields from content are read once into a placement,
 * which the setters then change. Most setters first take over a position that was written to the
 * transform, then change the placement and move the transform again. In a layout pass, a slot set
 * by a layout replaces the anchors, `ApplyLayout` fits free lengths to the content, and the
 * resulting size is kept under the number of that pass. Pass number 0 counts as being outside a
 * pass, where sizes are worked out anew, except for rectangles that follow targets.
 */
#include "engine/widgets/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/widget_system.h"

namespace karvex {
namespace {

// These must match the values of `Axis`, since the code casts between the two.
constexpr int X = 0;
constexpr int Y = 1;

Rect BoxAround(const std::array<Vector3, 4>& corners) {
    Vector2 min = corners[0].XY();
    Vector2 max = min;
    for (const Vector3& corner : corners) {
        min = Vector2::Min(min, corner.XY());
        max = Vector2::Max(max, corner.XY());
    }
    return Rect::FromMinMax(min, max);
}

// A target without a rectangle counts as a point of no size, so a side held to it lands there
// whatever its relative fraction.
Rect TargetRect(const Transform& target, const Transform& space) {
    if (const auto rect = target.GetComponent<RectTransform>()) return rect->RectIn(space);
    const Vector3 point = space.InverseTransformPoint(target.Position());
    return {point.x, point.y, 0, 0};
}

// The aspect must be above 0, because the width is divided by it. An area of 200 by 100 with
// aspect 1 is wider than the aspect, so `Inside` goes by the height and gives 100 by 100, while
// `Cover` gives 200 by 200. The pivot's point in the area stays where it is: with pivot 0.5 the
// inner box starts at x 50.
Rect WithAspect(const Rect& area, float aspect, AspectFit fit, Vector2 pivot) {
    const bool isWider = area.width > area.height * aspect;
    bool byHeight = isWider;
    switch (fit) {
        case AspectFit::Inside: break;
        case AspectFit::Cover: byHeight = !isWider; break;
        case AspectFit::WidthControlsHeight: byHeight = false; break;
        case AspectFit::HeightControlsWidth: byHeight = true; break;
    }
    const Vector2 size =
        byHeight ? Vector2{area.height * aspect, area.height} : Vector2{area.width, area.width / aspect};
    const Vector2 min = area.PointAt(pivot) - Vector2::Scale(size, pivot);
    return Rect::FromMinMax(min, min + size);
}

}  // namespace

KARVEX_COMPONENT(RectTransform);
KARVEX_COMPONENT_ALIAS(RectTransform, "Rect");

void AnchorPoint::Describe(Fields& fields) {
    fields("target", target);
    fields("relative", relative);
    fields("absolute", absolute);
}

void RectTransform::Describe(Fields& fields) {
    fields("anchor", _anchor);
    fields("size", _size);
    // Width and height share their storage with `size`, so they are not separate settings.
    fields("width", _size.x);
    fields("height", _size.y);
    fields("margin", _margin);
    fields("offset", _offset);
    fields("pivot", _pivot);
    fields("min", _min);
    fields("max", _max);
    fields("grow", _grow);
    fields("aspect", _aspect);
    fields("aspectFit", _aspectFit);
    fields("float", _float);
    // The order of the sides matters: an index below 2 is a minimum side, and the index modulo 2
    // is the axis.
    fields("left", _sides[0]);
    fields("bottom", _sides[1]);
    fields("right", _sides[2]);
    fields("top", _sides[3]);
}

void RectTransform::OnEnable() {
    WidgetSystem::Invalidate(WidgetChange::Structure);
}

void RectTransform::OnDisable() {
    WidgetSystem::Invalidate(WidgetChange::Structure);
}

void RectTransform::OnTransformParentChanged() {
    // A slot is given in the parent's space, so it means nothing under another parent. The check
    // keeps it when the parent is still the one last applied.
    if (_appliedParent != GetTransform().Parent()) _slot.reset();
    WidgetSystem::Invalidate(WidgetChange::Structure);
}

void RectTransform::OnTransformChildrenChanged() {
    WidgetSystem::Invalidate(WidgetChange::Structure);
}

// A copy of a template reads its placement from its own content fields. A copy of a live object
// takes over the current placement, and with it the applied position, so that `AdoptTransform`
// does not take the copied transform for a move.
void RectTransform::OnCloned(const Component& original) {
    if (original.GetSceneObject().IsTemplate()) return;
    const auto& source = static_cast<const RectTransform&>(original);
    _placement = source._placement;
    _shift = source._shift;
    _appliedPosition = source._appliedPosition;
    for (std::size_t side = 0; _placement && side < _sides.size(); ++side) {
        // A side written in content takes its target from this copy's own field instead of the
        // source's placement.
        if (_sides[side]) _placement->targets[side] = _sides[side]->target;
    }
}

RectTransform::Anchoring RectTransform::ReadPlacement() const {
    const Vector2 marginMin{_margin.left, _margin.bottom};
    const Vector2 marginMax{_margin.right, _margin.top};
    Anchoring placement;
    for (const int axis : {X, Y}) {
        const bool isSized = _size[axis] > 0;
        // Without an anchor, an axis with a size is held at the parent's middle and one without a
        // size stretches over the parent.
        const float min = _anchor ? _anchor->min[axis] : isSized ? 0.5F : 0;
        const float max = _anchor ? _anchor->max[axis] : isSized ? 0.5F : 1;
        // Without a pivot, a rectangle held at an edge gets its pivot on that edge, so it grows
        // inwards; in other cases the pivot is the middle.
        const float pivot = _pivot ? (*_pivot)[axis] : min == max && (min == 0 || min == 1) ? min : 0.5F;
        placement.anchorMin[axis] = min;
        placement.anchorMax[axis] = max;
        placement.pivot[axis] = pivot;
        if (min != max) {
            // On a stretched axis the margins inset both sides, the offset moves both, and the
            // size is not used.
            placement.offsetMin[axis] = _offset[axis] + marginMin[axis];
            placement.offsetMax[axis] = _offset[axis] - marginMax[axis];
        } else {
            // The margin that counts depends on the anchor. With 10 on the left and 4 on the
            // right, anchor 0 gives 10, anchor 1 gives -4 and anchor 0.5 gives 3. A size of 100
            // with pivot 0.5 then has offsets -47 and 53.
            const float position = _offset[axis] + LerpUnclamped(marginMin[axis], -marginMax[axis], min);
            placement.offsetMin[axis] = position - _size[axis] * pivot;
            placement.offsetMax[axis] = position + _size[axis] * (1 - pivot);
            placement.fits[axis] = !isSized;
        }
    }
    // Side anchors come last, so they replace what the other fields gave for that side. They also
    // end fitting on their axis, as the sides now decide the length.
    for (int side = 0; side < 4; ++side) {
        if (const auto& anchor = _sides[side]) {
            (side < 2 ? placement.anchorMin : placement.anchorMax)[side % 2] = anchor->relative;
            (side < 2 ? placement.offsetMin : placement.offsetMax)[side % 2] = static_cast<float>(anchor->absolute);
            placement.targets[side] = anchor->target;
            placement.fits[side % 2] = false;
        }
    }
    return placement;
}

RectTransform::Anchoring& RectTransform::Placed() const {
    // The placement is read only once, so later changes to the anchor, size, pivot or offset
    // fields do not reach it.
    if (!_placement) _placement = ReadPlacement();
    return *_placement;
}

RectTransform::Anchoring& RectTransform::Edit() {
    // A position written to the transform must go into the offsets before they change; otherwise
    // the move in `Commit` would overwrite it.
    AdoptTransform();
    return Placed();
}

void RectTransform::Commit() {
    // Forgets the size of the running pass, so that `Size` works from the changed placement.
    _laidOutPass = 0;
    MoveTransform();
    if (IsActiveAndEnabled()) WidgetSystem::Invalidate(WidgetChange::Layout);
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().ParentPointer();
    // The ancestor found earlier is used again only while this component is active and the
    // structure has not changed; otherwise it is looked up each time.
    if (!IsActiveAndEnabled() || _ancestorVersion != WidgetSystem::StructureVersion()) {
        _ancestor = parent ? parent->GetComponentInParent<RectTransform>(true) : nullptr;
        _ancestorVersion = WidgetSystem::StructureVersion();
    }
    // Only a direct parent's own rectangle has its origin at that parent's pivot. In the other
    // cases a box of the ancestor's or the screen's size is centred on the parent's origin.
    if (_ancestor && &_ancestor->GetTransform() == parent) return _ancestor->LocalRect();
    // A plain object in between fills its own parent.
    const Vector2 size = _ancestor ? _ancestor->Size() : Canvas::ScreenSizeInUnits();
    return Rect::FromMinMax(-size / 2, size / 2);
}

// Anchors are resolved whenever the rectangle is asked for, so a rectangle has no mode saying when to resolve them
// (when enabled, each frame, once at start), and there is none to impose on everything below an object.
Rect RectTransform::AnchoredRect() const {
    const Anchoring& placement = Placed();
    const Rect parentRect = ParentRect();
    const Transform* parent = GetTransform().ParentPointer();
    const auto edge = [&](int side) {
        const Transform* target = placement.targets[side].Get();
        // A target below this object moves with this rectangle, so following it would be circular.
        // Such a side uses the parent's rectangle instead.
        const bool isOwn = target && target->IsChildOf(GetTransform());
        const Rect area = target && parent && target != parent && !isOwn ? TargetRect(*target, *parent) : parentRect;
        return side < 2 ? (area.PointAt(placement.anchorMin) + placement.offsetMin)[side % 2]
                        : (area.PointAt(placement.anchorMax) + placement.offsetMax)[side % 2];
    };
    // This can be negative when the sides cross, for example when the margins are larger than a
    // small parent.
    const Vector2 wanted{edge(2) - edge(0), edge(3) - edge(1)};
    const auto limited = [&](Axis axis, float length) {
        return IsStretched(axis) ? Limit(axis, length) : std::max(length, 0.0F);
    };
    const Vector2 size{limited(Axis::Horizontal, wanted.x), limited(Axis::Vertical, wanted.y)};
    // The pivot's point stays in place when the limits change the length. A wanted width of 50
    // with a minimum of 80 and pivot 0.5 moves the left side by -30 * 0.5, so the rectangle gains
    // 15 on each side.
    const Vector2 min = Vector2{edge(0), edge(1)} + Vector2::Scale(wanted - size, placement.pivot);
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::RectInParent() const {
    const Rect area = _slot ? *_slot : AnchoredRect();
    // The aspect also holds inside a slot, so the rectangle can be smaller or larger than the
    // place a layout gave it.
    return _aspect > 0 ? WithAspect(area, _aspect, _aspectFit, Pivot()) : area;
}

Vector2 RectTransform::Size() const {
    // Side anchors may point at one another, so a rectangle with targets answers with its last size.
    const bool isCurrent = _laidOutPass != 0 && _laidOutPass == WidgetSystem::LayoutPass();
    // In other cases the size comes from the anchors, which asks the parent for its size in turn.
    // A rectangle with targets that has not been measured yet answers zero.
    if (isCurrent || FollowsTargets()) return _laidOutSize.value_or(Vector2::Zero);
    return RectInParent().Size();
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    // The origin is the pivot: 100 by 40 with pivot (0.5, 0) runs from -50 to 50 in x and from 0
    // to 40 in y.
    return {-size.x * Pivot().x, -size.y * Pivot().y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect local = LocalRect();
    const auto corner = [&](Vector2 at) { return GetTransform().TransformPoint(Vector3::From(local.PointAt(at))); };
    return {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})};
}

Rect RectTransform::ScreenRect() const {
    return BoxAround(WorldCorners());
}

Rect RectTransform::RectIn(const Transform& space) const {
    std::array<Vector3, 4> corners = WorldCorners();
    for (Vector3& corner : corners) corner = space.InverseTransformPoint(corner);
    return BoxAround(corners);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    // The point takes this object's own depth, since a screen point has none.
    return GetTransform().InverseTransformPoint(Vector3::From(screenPoint, GetTransform().Position().z)).XY();
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // The upright box of a rotated rectangle also covers points outside it, so the test in local
    // space decides.
    return ScreenRect().Contains(screenPoint) && LocalRect().Contains(ScreenToLocal(screenPoint));
}

Vector2 RectTransform::PivotPosition() const {
    // The shift is added only here, so it moves the transform but stays out of `RectInParent` and
    // the offsets.
    return RectInParent().PointAt(Pivot()) + _shift;
}

void RectTransform::MoveTransform() {
    // With targets, `Size` answers from the saved size, so it is refreshed here outside a pass.
    // During a pass it is left alone, because `ApplyLayout` still has to compare it with the new
    // one to report a change.
    if (FollowsTargets() && WidgetSystem::LayoutPass() == 0) _laidOutSize = RectInParent().Size();
    Transform& transform = GetTransform();
    // What is recorded here lets `AdoptTransform` tell a position written by others from its own,
    // and lets a change of parent be noticed.
    _appliedPosition = PivotPosition();
    _appliedParent = transform.Parent();
    if (transform.LocalPosition().XY() != *_appliedPosition) {
        transform.SetLocalPosition(Vector3::From(*_appliedPosition, transform.LocalPosition().z));
    }
}

bool RectTransform::AdoptTransform() {
    const Vector2 position = GetTransform().LocalPosition().XY();
    // A rectangle that was never applied counts as being at zero, so any other starting position
    // is taken as a move.
    if (position == _appliedPosition.value_or(Vector2::Zero)) return false;
    const bool isNewlyParented = _appliedParent != GetTransform().Parent();
    // The move is measured from where the pivot belongs now, not from where it was last applied,
    // so the rectangle ends at the written position even if its parent has changed size since.
    // With the pivot at 10 and 25 written, both offsets gain 15.
    const Vector2 moved = _appliedPosition ? position - PivotPosition() : position;
    for (const int axis : {X, Y}) {
        // In a slot, or on a stretched axis just after a change of parent, the written position is
        // dropped and `MoveTransform` puts the transform back. Otherwise a move between parents
        // would push a stretched rectangle out of its margins.
        if (_slot || (isNewlyParented && IsStretched(static_cast<Axis>(axis)))) continue;
        Placed().offsetMin[axis] += moved[axis];
        Placed().offsetMax[axis] += moved[axis];
    }
    MoveTransform();
    return true;
}

bool RectTransform::FollowsTargets() const {
    return std::ranges::any_of(Placed().targets, [](const Ref<Transform>& target) { return target != nullptr; });
}

void RectTransform::Resize(int axis, float length) {
    Anchoring& placement = Placed();
    const float spanned = ParentRect().Size()[axis] * (placement.anchorMax[axis] - placement.anchorMin[axis]);
    // With targets the span does not come from the parent, so the length is read from the resolved
    // rectangle.
    const float current = FollowsTargets() ? AnchoredRect().Size()[axis] : spanned + SizeDelta()[axis];
    // Differences this small are rounding and would only make the offsets creep. Growth is split
    // by the pivot, which stays in place: in a parent of 400, anchors 0 and 0.5 with a size delta
    // of -20 give 180, so asking for 200 moves the offsets by -10 and 10.
    if (const float growth = length - current; std::abs(growth) > 1e-3F) {
        placement.offsetMin[axis] -= growth * placement.pivot[axis];
        placement.offsetMax[axis] += growth * (1 - placement.pivot[axis]);
    }
}

void RectTransform::SetSize(Axis axis, float length) {
    const int index = static_cast<int>(axis);
    Anchoring& placement = Edit();
    placement.fits[index] = false;
    // A slot hides the anchors, and a stretched axis has no given length for a layout to read.
    // Joining the anchors makes the size delta the length that `PreferredWidth` and
    // `PreferredHeight` return.
    if (_slot && IsStretched(axis)) placement.anchorMin[index] = placement.anchorMax[index] = 0.5F;
    Resize(index, length);
    Commit();
}

void RectTransform::SetSize(Vector2 size) {
    SetWidth(size.x);
    SetHeight(size.y);
}

void RectTransform::SetRectInParent(const Rect& rect) {
    Anchoring& placement = Edit();
    // The rectangle is given in the parent's space, so sides may no longer follow other targets.
    // The anchors stay, and the offsets are measured from their points.
    placement.targets = {};
    placement.fits = {};
    placement.offsetMin = rect.Min() - ParentRect().PointAt(placement.anchorMin);
    placement.offsetMax = rect.Max() - ParentRect().PointAt(placement.anchorMax);
    Commit();
}

Vector2 RectTransform::AnchoredPosition() const {
    return OffsetMin() + Vector2::Scale(SizeDelta(), Pivot());
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetAnchors(anchor, AnchorMax());
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetAnchors(AnchorMin(), anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == AnchorMin() && max == AnchorMax()) return;
    Anchoring& placement = Edit();
    placement.anchorMin = min;
    placement.anchorMax = max;
    // Fitting needs anchors that meet, so it ends on an axis that becomes stretched. The offsets
    // stay as they are, which moves or resizes the rectangle.
    for (const int axis : {X, Y}) placement.fits[axis] = placement.fits[axis] && min[axis] == max[axis];
    Commit();
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    Edit().offsetMin = offset;
    Commit();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Edit().offsetMax = offset;
    Commit();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Anchoring& placement = Edit();
    // The anchored position stays and the rectangle moves around it: offsets -50 and 50 with the
    // pivot going from 0.5 to 0 become 0 and 100.
    const Vector2 moved = Vector2::Scale(SizeDelta(), placement.pivot - pivot);
    placement.offsetMin += moved;
    placement.offsetMax += moved;
    placement.pivot = pivot;
    Commit();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Anchoring& placement = Edit();
    const Vector2 previous = SizeDelta();
    for (const int axis : {X, Y}) placement.fits[axis] = placement.fits[axis] && sizeDelta[axis] == previous[axis];
    // The anchored position must be read before either offset changes, as it is worked out from
    // both.
    placement.offsetMin = AnchoredPosition() - Vector2::Scale(sizeDelta, placement.pivot);
    placement.offsetMax = placement.offsetMin + sizeDelta;
    Commit();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Anchoring& placement = Edit();
    const Vector2 moved = position - AnchoredPosition();
    placement.offsetMin += moved;
    placement.offsetMax += moved;
    // The size does not change, so no layout is asked for, which keeps position tweens cheap.
    MoveTransform();
}

void RectTransform::Fill(const Insets& margin) {
    // This replaces the offsets without `Edit`, so a position written to the transform is dropped.
    // The pivot is kept, and right and top are negated because the upper offsets point outwards.
    Placed() = {.anchorMin = Vector2::Zero,
                .anchorMax = Vector2::One,
                .offsetMin = {margin.left, margin.bottom},
                .offsetMax = {-margin.right, -margin.top},
                .pivot = Pivot(),
                .targets = {},
                .fits = {}};
    Commit();
}

// The offset is rounded to whole units, so reading a side at 10.6 and setting it again moves it to
// 11.
AnchorPoint RectTransform::SideAnchor(RectSide side) const {
    const int index = static_cast<int>(side);
    return {.target = Placed().targets[index],
            .relative = (index < 2 ? AnchorMin() : AnchorMax())[index % 2],
            .absolute = static_cast<int>(std::lround((index < 2 ? OffsetMin() : OffsetMax())[index % 2]))};
}

void RectTransform::SetSideAnchor(RectSide side, const AnchorPoint& anchor) {
    const int index = static_cast<int>(side);
    Anchoring& placement = Edit();
    // The parent is stored as no target, so that `FollowsTargets` stays false and the size is
    // still worked out when asked for.
    const bool isParent = anchor.target == GetTransform().ParentPointer();
    placement.targets[index] = isParent ? nullptr : anchor.target;
    (index < 2 ? placement.anchorMin : placement.anchorMax)[index % 2] = anchor.relative;
    (index < 2 ? placement.offsetMin : placement.offsetMax)[index % 2] = static_cast<float>(anchor.absolute);
    placement.fits[index % 2] = false;
    Commit();
}

void RectTransform::SetShift(Vector2 shift) {
    if (shift == _shift) return;
    // This must run before the shift changes, because it measures a written position against the
    // pivot's place with the old shift.
    AdoptTransform();
    _shift = shift;
    MoveTransform();
}

void RectTransform::SetFits(Axis axis, bool fits) {
    Edit().fits[static_cast<int>(axis)] = fits;
    Commit();
}

bool RectTransform::IsStretched(Axis axis) const {
    return AnchorMin()[static_cast<int>(axis)] != AnchorMax()[static_cast<int>(axis)];
}

void RectTransform::SetAspectRatio(float aspect) {
    Edit();
    _aspect = aspect;
    Commit();
}

void RectTransform::SetAspectFit(AspectFit fit) {
    if (fit == _aspectFit) return;
    Edit();
    _aspectFit = fit;
    Commit();
}

void RectTransform::SetMinSize(Vector2 size) {
    if (size == _min) return;
    _min = size;
    WidgetSystem::Invalidate(WidgetChange::Layout);
}

void RectTransform::SetGrow(float grow) {
    _grow = grow;
    WidgetSystem::Invalidate(WidgetChange::Layout);
}

void RectTransform::SetIgnoresLayout(bool ignores) {
    _float = ignores;
    // The slot goes in both cases: anchors take over at once, or a layout has to give a new slot.
    _slot.reset();
    WidgetSystem::Invalidate(WidgetChange::Structure);
}

// This does not move the transform; `ApplyLayout` has to follow. Changes to the placement are
// still kept meanwhile and show once the slot is cleared.
void RectTransform::SetSlot(const std::optional<Rect>& slot) {
    _slot = slot;
    _laidOutPass = 0;
}

float RectTransform::Limit(Axis axis, float length) const {
    const int index = static_cast<int>(axis);
    // A maximum of 0 means no upper limit.
    return Clamp(length, _min[index], _max[index] > 0 ? _max[index] : Infinity);
}

float RectTransform::AskElements(FunctionRef<float(LayoutElement&)> ask) {
    // Enabled elements and their priorities are read once for each structure version, so a change
    // to either shows only after the structure is invalidated.
    if (_elementsVersion != WidgetSystem::StructureVersion()) {
        _elementsVersion = WidgetSystem::StructureVersion();
        _elements = GetComponents<LayoutElement>();
        std::erase_if(_elements, [](const auto& element) { return !element.template As<Component>()->Enabled(); });
        std::ranges::stable_sort(_elements, std::greater(), [](const auto& each) { return each->LayoutPriority(); });
    }
    for (const Ref<LayoutElement>& element : _elements) {
        // The highest priority is asked first, and equal ones in component order. A negative
        // answer means no preference and passes the question on.
        if (const float length = element ? ask(*element) : LayoutElement::NoPreference; length >= 0) return length;
    }
    return LayoutElement::NoPreference;
}

float RectTransform::MeasureChildren(int axis, float width) {
    float longest = 0;
    for (const Transform* child : GetTransform().ChildPointers()) {
        const auto rect = child->GetComponent<RectTransform>();
        if (!rect || !child->GetSceneObject().ActiveSelf() || rect->_float) continue;
        const Vector2 margins = rect->_margin.Total();
        // A stretched child's width follows from this one: 300 wide with anchors 0 and 1 and
        // margins of 20 gives it 280 to measure its height with. While widths are measured there
        // is nothing to take a share of, so it gives its preferred width.
        const float childWidth = rect->IsStretched(Axis::Horizontal) && axis == Y
                                     ? width * (rect->AnchorMax().x - rect->AnchorMin().x) - margins.x
                                     : rect->PreferredWidth();
        // Without a layout the children lie over one another, so the longest counts and not the
        // sum.
        longest = std::max(longest, margins[axis] + (axis == X ? childWidth : rect->PreferredHeight(childWidth)));
    }
    return longest;
}

float RectTransform::ContentWidth() {
    const int pass = WidgetSystem::LayoutPass();
    if (pass == 0 || _contentWidth.pass != pass) {
        const float asked = AskElements([](LayoutElement& element) { return element.PreferredWidth(); });
        _contentWidth = {pass, 0, asked >= 0 ? asked : MeasureChildren(X, 0)};
    }
    return _contentWidth.result;
}

float RectTransform::ContentHeight(float width) {
    const int pass = WidgetSystem::LayoutPass();
    // A height holds only for the width it was asked with, so another width in the same pass is
    // measured again.
    if (pass == 0 || _contentHeight.pass != pass || _contentHeight.given != width) {
        const float asked = AskElements([width](LayoutElement& element) { return element.PreferredHeight(width); });
        _contentHeight = {pass, width, asked >= 0 ? asked : MeasureChildren(Y, width)};
    }
    return _contentHeight.result;
}

float RectTransform::PreferredWidth() {
    if (HasGivenLength(Axis::Horizontal)) return SizeDelta().x;
    // With a height of 50 and an aspect of 2 the width is 100, without asking the content. A given
    // width is returned above without limits.
    const bool followsHeight = _aspect > 0 && HasGivenLength(Axis::Vertical);
    return Limit(Axis::Horizontal, followsHeight ? SizeDelta().y * _aspect : ContentWidth());
}

float RectTransform::PreferredHeight(float width) {
    if (HasGivenLength(Axis::Vertical)) return SizeDelta().y;
    return Limit(Axis::Vertical, _aspect > 0 ? width / _aspect : ContentHeight(width));
}

void RectTransform::ApplyLayout() {
    // A written position has to be taken over first, since the moves below would overwrite it.
    AdoptTransform();
    if (!_slot && Fits(Axis::Horizontal)) Resize(X, PreferredWidth());
    // The width must be settled first, because the height of the content depends on it.
    if (!_slot && Fits(Axis::Vertical)) Resize(Y, PreferredHeight(AnchoredRect().width));
    MoveTransform();
    const Vector2 size = RectInParent().Size();
    _laidOutPass = WidgetSystem::LayoutPass();
    // The new size and pass are stored before anyone is told, so handlers that ask for `Size` get
    // the new one. The first layout always reports, as there is no earlier size.
    if (std::exchange(_laidOutSize, size) != size) {
        GetSceneObject().ForEachComponent([](Component& component) { component.OnRectChanged(); });
        Resized();
    }
}

}  // namespace karvex
