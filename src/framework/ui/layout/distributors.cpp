#include "framework/ui/layout/distributors.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/log.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/widget.h"
#include "framework/core/utils/scene_utils.h"

namespace karvex::ui {

KARVEX_COMPONENT(UIDistribute);
KARVEX_COMPONENT(UIDistributeEven);
KARVEX_COMPONENT(UIList);
KARVEX_COMPONENT(CustomHorizontalGrid);
KARVEX_COMPONENT(MaxSizeLayoutElement);
KARVEX_COMPONENT(WidgetTableDelayedRepositioner);
KARVEX_COMPONENT(GridScaler);
KARVEX_COMPONENT(SetSizeFromObjectAnchor);
KARVEX_COMPONENT(AutoResize);
KARVEX_COMPONENT(AlignToTheOneMoreAtLeft);

namespace {

int LinesFor(int count, int countInLine) {
    return (count + countInLine - 1) / countInLine;
}

float CellLength(float room, int count, float min, float max) {
    return std::min(std::max(room / static_cast<float>(count), min), max > 0 ? max : Infinity);
}

}  // namespace

void UIDistribute::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("_maxColumns", _maxColumns);
    fields("_hideInactive", _hideInactive);
    fields("_padding", _cellPadding);
    fields("_minSize", _minSize);
    fields("_maxSize", _maxSize);
    fields("_ignoreChildren", _ignoreChildren);
    if (FollowsReferenceAnchor()) fields("_referenceAnchor", _referenceAnchor);
}

// Gathered afresh at each layout pass rather than kept: the pass runs only when something has changed, and a kept list
// would miss a child that was added or switched on since.
std::vector<Ref<RectTransform>> UIDistribute::Children() const {
    std::vector<Ref<RectTransform>> children;
    for (const Transform* child : GetTransform().ChildPointers()) {
        const auto rect = child->GetComponent<RectTransform>();
        // A child that is not a widget takes no cell, nor does one that floats over the layout (a badge, a fade at
        // the edge): every layout here leaves such a child to its own anchors, and a cell would move it off them.
        if (!rect || rect->IgnoresLayout() || (_hideInactive && !child->GetSceneObject().ActiveSelf())) continue;
        const auto isChild = [child](const Ref<Transform>& ignored) { return ignored.Get() == child; };
        if (std::ranges::any_of(_ignoreChildren, isChild)) continue;
        children.push_back(rect);
    }
    return children;
}

void UIDistribute::Arrange(const Rect& area) {
    const std::vector<Ref<RectTransform>> items = Children();
    const int count = static_cast<int>(items.size());
    // Nothing to place, and no column count to share the rows by.
    if (count == 0) return;
    const int columns = _maxColumns > 0 ? std::min(_maxColumns, count) : count;
    const int rows = LinesFor(count, columns);
    const float width = CellLength(area.width, columns, _minSize.x, _maxSize.x);
    const float height = CellLength(area.height, rows, _minSize.y, _maxSize.y);
    const auto inset = [this](bool isOuter, float padding) { return isOuter && !PadsOuterEdges() ? 0 : padding / 2; };
    const Ref<RectTransform> reference = FollowsReferenceAnchor() ? _referenceAnchor : Ref<RectTransform>();
    for (int index = 0; index < count; ++index) {
        const int column = index % columns;
        const int row = index / columns;
        const Insets insets{inset(column == 0, _cellPadding.x), inset(row == 0, _cellPadding.y),
                            inset(column == columns - 1, _cellPadding.x), inset(row == rows - 1, _cellPadding.y)};
        if (reference && area.width > 0 && area.height > 0) {
            // The cells' shares of the container, anchored to the reference's sides, so that they follow it.
            const float left = width * static_cast<float>(column) / area.width;
            const float top = 1 - height * static_cast<float>(row) / area.height;
            AnchorSides(*items[index], reference->GetTransform(),
                        {left, top - height / area.height, width / area.width, height / area.height}, insets);
            continue;
        }
        // Without a reference, the layout pass gives each child its cell of the container directly: the same
        // rectangle that anchoring its sides to the container would give, and it follows the container at every pass.
        const Rect cell{area.x + width * static_cast<float>(column), area.Top() - height * static_cast<float>(row + 1),
                        width, height};
        items[index]->SetSlot(insets.Shrink(cell));
    }
}

void UIDistribute::AnchorSides(RectTransform& item, Transform& target, const Rect& shares, const Insets& insets) {
    item.SetSlot(std::nullopt);
    const auto anchor = [&item, &target](RectSide side, float relative, float offset) {
        const AnchorPoint wanted{&target, relative, static_cast<int>(offset)};
        const AnchorPoint now = item.SideAnchor(side);
        if (now.target != wanted.target || now.relative != relative || now.absolute != wanted.absolute)
            item.SetSideAnchor(side, wanted);
    };
    anchor(RectSide::Left, shares.x, insets.left);
    anchor(RectSide::Right, shares.x + shares.width, -insets.right);
    anchor(RectSide::Bottom, shares.y, insets.bottom);
    anchor(RectSide::Top, shares.y + shares.height, -insets.top);
}

void UIList::Describe(Fields& fields) {
    fields("_uiFramework", _uiFramework);
    fields("_minSize", _minSize);
    fields("_sizeScale", _sizeScale);
    fields("_sizePow", _sizePow);
    fields("_arrangement", _arrangement);
    fields("_alignment", _alignment);
    fields("_background", _background);
    fields("_backgroundCanvas", _backgroundCanvas);
    fields("_backgroundBorder", _backgroundBorder);
    fields("_minBackGroundSize", _minBackGroundSize);
    fields("_baseOffset", _baseOffset);
    fields("_customOffset", _customOffset);
    fields("_groupRoot", _groupRoot);
    fields("_baseBGSize", _baseBGSize);
}

float UIList::SizePowOffset() const {
    return _uiFramework == UIFramework::Canvas ? static_cast<float>(GetTransform().ChildCount()) * 0.0018F : 0;
}

float UIList::Size() const {
    // With no children the length is the base alone: one child less than none, raised to a fractional power, has no
    // value, and no child is placed then anyway.
    return _minSize + _sizeScale * std::pow(static_cast<float>(std::max(GetTransform().ChildCount() - 1, 0)),
                                            _sizePow + SizePowOffset());
}

void UIList::Reposition() {
    const std::vector<Ref<Transform>> children = GetTransform().Children();
    if (children.empty()) return;
    const std::size_t gaps = children.size() - 1;
    const float step = gaps > 0 ? Size() / static_cast<float>(gaps) : 0;
    float place = gaps < _customOffset.size() ? _customOffset[gaps] : _baseOffset;
    int depth = 0;
    for (const Ref<Transform>& child : children) {
        child->SetLocalPosition(_arrangement == Axis::Horizontal ? Vector3{place, 0, 0} : Vector3{0, place, 0});
        if (_uiFramework == UIFramework::Widget) {
            if (const auto widget = child->GetComponent<Widget>()) widget->SetDepth(depth);
        }
        ++depth;
        place += _alignment == Alignment::Start ? step : -step;
    }
    // The horizontal scale divides the length on either axis.
    const auto fit = [this](RectTransform& background) {
        background.SetSize(_arrangement, std::trunc(Size() + _backgroundBorder));
        const float length =
            std::max(_minBackGroundSize, _arrangement == Axis::Horizontal ? background.Width() : background.Height());
        background.SetSize(_arrangement, std::trunc(length / background.GetTransform().LocalScale().x));
    };
    if (_uiFramework == UIFramework::Widget) {
        if (_background) fit(*_background);
        return;
    }
    if (!_backgroundCanvas) return;
    fit(*_backgroundCanvas);
    _groupRoot->SetSize({_backgroundCanvas->Width() - _minBackGroundSize + _baseBGSize, _groupRoot->Height()});
}

void CustomHorizontalGrid::Describe(Fields& fields) {
    fields("spacing", _spacing);
    fields("checkForUpdates", _checkForUpdates);
    fields.Method("SetupGrid", &CustomHorizontalGrid::SetupGrid);
}

void CustomHorizontalGrid::OnEnable() {
    WidgetComponent::OnEnable();
    SetupGrid();
}

void CustomHorizontalGrid::SetupGrid() {
    Log::Debug("Is setting up grid: {}", Time::RealtimeSinceStartup());
    _children.clear();
    // Placing a child may reparent it, so the list is taken first.
    for (const Ref<Transform>& child : GetTransform().Children()) AddElem(*child);
}

void CustomHorizontalGrid::AddElem(Transform& elem) {
    if (elem.ParentPointer() != &GetTransform()) elem.SetParent(GetTransform(), false);
    if (!elem.GetSceneObject().ActiveSelf()) return;
    float x = _spacing * static_cast<float>(_children.size());
    for (const ChildInfo& child : _children) {
        if (const auto rect = child.trans ? child.trans->GetComponent<RectTransform>() : Ref<RectTransform>()) {
            x += rect->Width();
        }
    }
    const auto rect = elem.GetComponent<RectTransform>();
    const float width = rect ? rect->Width() : 0;
    elem.SetLocalPosition({x, 0, 0});
    _children.push_back({&elem, width, x});
    GetRect().SetWidth(x + width);
}

const CustomHorizontalGrid::ChildInfo* CustomHorizontalGrid::FindChild(const Transform& trans) const {
    const auto found = std::ranges::find(_children, &trans, [](const ChildInfo& child) { return child.trans.Get(); });
    return found == _children.end() ? nullptr : &*found;
}

bool CustomHorizontalGrid::HasChanged(const ChildInfo& child) const {
    const auto rect = child.trans->GetComponent<RectTransform>();
    const float width = rect ? rect->Width() : 0;
    return std::abs(child.trans->LocalPosition().x - child.posX) > 0.1F || std::abs(width - child.width) > 0.1F;
}

void CustomHorizontalGrid::OnUpdate() {
    if (!_checkForUpdates) return;
    for (const Transform* child : GetTransform().ChildPointers()) {
        if (!child->GetSceneObject().ActiveSelf()) continue;
        if (const ChildInfo* info = FindChild(*child); !info || HasChanged(*info)) {
            SetupGrid();
            return;
        }
    }
}

void MaxSizeLayoutElement::Describe(Fields& fields) {
    fields("maxWidth", _maxWidth);
    fields("maxHeight", _maxHeight);
    fields("LayoutPriority", _layoutPriority);
    fields("IgnoreLayout", _ignoreLayout);
}

void MaxSizeLayoutElement::SetMaxWidth(float width) {
    _maxWidth = width;
    SetDirty();
}

void MaxSizeLayoutElement::SetMaxHeight(float height) {
    _maxHeight = height;
    SetDirty();
}

void MaxSizeLayoutElement::SetIgnoreLayout(bool ignore) {
    _ignoreLayout = ignore;
    GetRect().SetIgnoresLayout(ignore);
}

void MaxSizeLayoutElement::OnEnable() {
    WidgetComponent::OnEnable();
    if (_ignoreLayout) SetIgnoreLayout(true);
}

void MaxSizeLayoutElement::SetDirty() {
    if (IsActiveAndEnabled()) WidgetSystem::Invalidate(WidgetChange::Layout);
}

LayoutElement* MaxSizeLayoutElement::Measured() const {
    for (const Ref<LayoutElement>& element : GetComponents<LayoutElement>()) {
        // A switched-off text or image is not laid out, so its size is no reason to cap this one.
        if (element.Get() != this && element.As<Component>()->Enabled()) return element.Get();
    }
    return nullptr;
}

float MaxSizeLayoutElement::PreferredWidth() {
    if (_maxWidth <= 0) return NoPreference;
    LayoutElement* const measured = Measured();
    return measured && measured->PreferredWidth() >= _maxWidth ? _maxWidth : NoPreference;
}

float MaxSizeLayoutElement::PreferredHeight(float width) {
    if (_maxHeight <= 0) return NoPreference;
    LayoutElement* const measured = Measured();
    return measured && measured->PreferredHeight(width) >= _maxHeight ? _maxHeight : NoPreference;
}

Routine WidgetTableDelayedRepositioner::RepositionNextFrame() {
    co_await NextFrame();
    // A template may leave the grid off the object; there is then nothing to lay out.
    if (const auto table = GetComponent<Grid>()) table->Reposition();
}

void GridScaler::Describe(Fields& fields) {
    fields("axis", _axis);
    fields("maxLinesInAxis", _maxLinesInAxis);
    fields("spacing", _spacing);
}

void GridScaler::OnCreate() {
    WidgetComponent::OnCreate();
    if (!_didSetup) Setup();
}

void GridScaler::Setup() {
    _grid = GetComponent<Grid>();
    if (_grid) {
        _grid->SetGap({_spacing, _spacing});
        _gridPadding = &_grid->Padding();
    }
    // The grid's rectangle, which is this object's own.
    _rectTrans = &GetRect();
    _size = {};
    _didSetup = true;
}

int GridScaler::CountActiveChildren() const {
    const auto isActive = [](const Transform* child) { return child->GetSceneObject().ActiveSelf(); };
    return static_cast<int>(std::ranges::count_if(GetTransform().ChildPointers(), isActive));
}

bool GridScaler::CheckChanged() {
    if (const int count = CountActiveChildren(); count != _childCount) {
        _childCount = count;
        return true;
    }
    const Vector2 size = _rectTrans->Size();
    if (size == _size) return false;
    _size = size;
    return true;
}

void GridScaler::TryUpdateGrid() {
    // An object whose template left the grid off has nothing to lay out.
    if (!_grid || !CheckChanged()) return;
    // With no child there is nothing to share the grid among, and with no line nothing to share it in.
    if (_childCount == 0 || _maxLinesInAxis < 1) return;
    const int fixed = std::min(_childCount, _maxLinesInAxis);
    const int growing = LinesFor(_childCount, _maxLinesInAxis);
    const bool isVertical = _axis == Axis::Vertical;
    const int rows = isVertical ? growing : fixed;
    const int columns = isVertical ? fixed : growing;
    // The constraint is `maxLinesInAxis` lines either way, but our grid differs from one constrained so in two ways.
    // It spans as many columns as it is given, filled or not, where a constrained grid spans only those that its
    // children fill: so a vertical grid is given the columns its children fill, min(c, m), or fewer children than m
    // would stand off centre in an aligned grid. And given a number of rows, it fills its columns one after the
    // other, where a fixed row count fills the rows: so a fixed number of rows is given as the columns it makes.
    _grid->SetColumns(columns);
    const auto share = [this](float room, int lines) {
        return std::nearbyint((room - _spacing * static_cast<float>(lines - 1)) / static_cast<float>(lines));
    };
    // Across: the left and right paddings come off the height, and the top and bottom ones off the width.
    const Insets& padding = *_gridPadding;
    const Vector2 size = _rectTrans->Size();
    _grid->SetCellSize({share(size.x - (padding.top + padding.bottom), columns),
                        share(size.y - (padding.left + padding.right), rows)});
}

void SetSizeFromObjectAnchor::Describe(Fields& fields) {
    fields("anchor", _anchor);
    fields("setAnchoredPosition", _setAnchoredPosition);
    fields("setPivot", _setPivot);
    fields("setAnchoring", _setAnchoring);
    fields("widthPercentage", _widthPercentage);
    fields("heightPercentage", _heightPercentage);
}

void SetSizeFromObjectAnchor::UpdateAnchor(const Ref<RectTransform>& newAnchor, float widthPercent,
                                           float heightPercent) {
    _anchor = newAnchor;
    if (widthPercent > 0) _widthPercentage = widthPercent;
    if (heightPercent > 0) _heightPercentage = heightPercent;
    TryUpdateDimensions();
}

// Whether there is an anchor is read from the reference itself rather than kept as a flag: one destroyed since is no
// anchor either.
void SetSizeFromObjectAnchor::TryUpdateDimensions() {
    if (!_anchor) return;
    RectTransform& own = GetRect();
    if (_setAnchoring) own.SetAnchors(_anchor->AnchorMin(), _anchor->AnchorMax());
    if (_setPivot) own.SetPivot(_anchor->Pivot());
    if (_setAnchoredPosition) own.SetAnchoredPosition(_anchor->AnchoredPosition());
    const Vector2 size = Vector2::Scale(_anchor->Size(), {_widthPercentage, _heightPercentage});
    if (own.Size() == size) return;
    GetTransform().SetLocalScale(_anchor->GetTransform().LocalScale());
    own.SetSize(size);
}

void AutoResize::Describe(Fields& fields) {
    fields.Required("_targetRoot", _targetRoot);
    fields("_padLeft", _padLeft);
    fields("_padRight", _padRight);
    fields("_padBottom", _padBottom);
    fields("_padTop", _padTop);
}

void AutoResize::Execute() {
    if (_targetRoot == &GetTransform()) {
        Log::Error("Target Root object cannot be the same object that has Envelop Content. Make it a sibling instead.");
        return;
    }
    if (GetTransform().IsChildOf(*_targetRoot)) {
        Log::Error("Target Root object should not be a parent of Envelop Content. Make it a sibling instead.");
        return;
    }
    std::optional<Rect> bounds;
    for (const Ref<Widget>& widget : _targetRoot->GetComponentsInChildren<Widget>()) {
        const Rect rect = widget->GetRect().RectIn(*GetTransform().Parent());
        bounds = bounds ? bounds->Union(rect) : rect;
    }
    // Nothing to envelop: the widget keeps its rectangle rather than shrinking to a point.
    if (!bounds) return;
    const auto pad = [](int left, int bottom) { return Vector2{static_cast<float>(left), static_cast<float>(bottom)}; };
    GetRect().SetRectInParent(
        Rect::FromMinMax(bounds->Min() + pad(_padLeft, _padBottom), bounds->Max() + pad(_padRight, _padTop)));
}

void AutoResize::OnEnable() {
    WidgetComponent::OnEnable();
    Execute();
}

void AlignToTheOneMoreAtLeft::Describe(Fields& fields) {
    fields.Required("reference", _reference);
    fields("participantNames", _participantNames);
    fields.Method("TriggerAlignParticipantsRoutine", &AlignToTheOneMoreAtLeft::TriggerAlignParticipantsRoutine);
}

void AlignToTheOneMoreAtLeft::TriggerAlignParticipantsRoutine() {
    if (IsActiveAndEnabled()) StartRoutine(AlignNextFrame());
}

Routine AlignToTheOneMoreAtLeft::AlignNextFrame() {
    co_await NextFrame();
    AlignParticipants();
}

void AlignToTheOneMoreAtLeft::AlignParticipants() {
    // Name by name, so that of several at the same x the one of the earlier name leads.
    std::vector<Ref<RectTransform>> participants;
    for (const std::string& name : _participantNames) {
        for (const Ref<Transform>& each : core::KarvexUtils::FindChildrenByName(*_reference, name, true)) {
            // Only interface elements can be aligned; an object of that name outside the canvas is not one.
            if (const Ref<RectTransform> rect = each->GetComponent<RectTransform>()) participants.push_back(rect);
        }
    }
    if (participants.empty()) {
        Log::Warning("No participants involved");
        return;
    }
    const auto localX = [](const Ref<RectTransform>& each) { return each->GetTransform().LocalPosition().x; };
    const Vector3 leftmost = std::ranges::min(participants, {}, localX)->GetTransform().LocalPosition();
    for (const Ref<RectTransform>& participant : participants) {
        const Vector3 own = participant->GetTransform().LocalPosition();
        participant->SetAnchoredPosition(participant->AnchoredPosition() +
                                         Vector2{leftmost.x - own.x, leftmost.y - own.y});
        if (const auto image = participant->GetComponent<Image>()) image->SetAlpha(1);
    }
}

}  // namespace karvex::ui
