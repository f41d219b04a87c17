#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/widget_system.h"

namespace karvex::ui {

/// Shares its rectangle among its active children in equal cells, from the top left, with padding between them.
class UIDistribute : public LayoutGroup {
public:
    UIDistribute() : LayoutGroup({0, 1}) {}

    void Describe(Fields& fields) override;

    /// 0 puts them all in one row.
    int MaxColumns() const { return _maxColumns; }
    void SetMaxColumns(int columns) { Assign(_maxColumns, columns, WidgetChange::Layout); }
    /// The cells follow every change by themselves, after the late updates; these are for callers that have changed
    /// what the layout cannot see, or that read the cells at once.
    void Reposition() { WidgetSystem::Invalidate(WidgetChange::Layout); }
    void RepositionNow() { WidgetSystem::UpdateNow(); }
    float PreferredWidth() override { return NoPreference; }
    float PreferredHeight(float) override { return NoPreference; }
    /// The children that take a cell, in sibling order. Gathered at each call rather than kept with a pending flag:
    /// the layout runs again whenever a child comes, goes or is switched, and a kept list would hold the old ones.
    std::vector<Ref<RectTransform>> Children() const;

protected:
    virtual bool PadsOuterEdges() const { return false; }
    virtual bool FollowsReferenceAnchor() const { return true; }

private:
    void Arrange(const Rect& area) override;
    static void AnchorSides(RectTransform& item, Transform& target, const Rect& shares, const Insets& insets);

    int _maxColumns = 0;
    /// Inactive children take no cell.
    bool _hideInactive = true;
    /// Read from "_padding"; named apart from the layout group's own padding, which insets the whole container.
    Vector2 _cellPadding;
    Vector2 _minSize;
    Vector2 _maxSize;
    std::vector<Ref<Transform>> _ignoreChildren;
    /// When given, the cells take their shares of the container from this rectangle's sides instead.
    Ref<RectTransform> _referenceAnchor;
};

/// The same, with half the padding at the outer edges too, always over its own rectangle.
class UIDistributeEven : public UIDistribute {
protected:
    bool PadsOuterEdges() const override { return true; }
    bool FollowsReferenceAnchor() const override { return false; }
};

/// Places its children at equal steps over a length that grows with their number, and sizes a background to match.
/// A list of panel widgets draws each child above the one before; a list on a canvas grows a little faster with its
/// number of children and also sizes a group around its background. The arrangement is the widgets' own `Axis`, with
/// the same two values.
class UIList : public Component {
public:
    KARVEX_ENUM(UIFramework, Widget, Canvas);
    KARVEX_ENUM(Alignment, Start, End);

    void Describe(Fields& fields) override;
    /// The list's length.
    float Size() const;
    /// What the canvas adds to the length's exponent: 0.0018 for each child.
    float SizePowOffset() const;
    void Reposition();

private:
    void OnStart() override { Reposition(); }

    UIFramework _uiFramework = UIFramework::Widget;
    float _minSize = 0;
    float _sizeScale = 0;
    float _sizePow = 1;
    Axis _arrangement = Axis::Horizontal;
    Alignment _alignment = Alignment::Start;
    Ref<RectTransform> _background;
    /// The canvas's background, and the group sized around it; both are needed on a canvas.
    Ref<RectTransform> _backgroundCanvas;
    float _backgroundBorder = 0;
    float _minBackGroundSize = 0;
    float _baseOffset = 0;
    std::vector<float> _customOffset;
    Ref<RectTransform> _groupRoot;
    float _baseBGSize = 0;
};

/// Lays its active children out from left to right by their own widths, and takes the width of the row. It places
/// them again each time it is enabled and, when asked to check, in the frame after one of them moves, changes width or
/// appears. No template of ours places it: our rows of that kind are row layouts, which follow each change of a child
/// by themselves.
class CustomHorizontalGrid : public WidgetComponent {
public:
    /// A child as it was placed.
    struct ChildInfo {
        /// Empty once the child is destroyed; it is not counted, and the next set-up forgets it.
        Ref<Transform> trans;
        /// A child without a rectangle of its own (a plain object) counts as zero wide.
        float width = 0;
        float posX = 0;
    };

    void Describe(Fields& fields) override;

    const std::vector<ChildInfo>& Children() const { return _children; }

    /// Forgets what it placed and places every child again, in sibling order.
    void SetupGrid();
    /// Puts the element under the row, after the children placed so far; an inactive one is not placed.
    void AddElem(Transform& elem);
    /// What was recorded of that child; none when it was not placed.
    const ChildInfo* FindChild(const Transform& trans) const;
    /// Whether the child has moved or changed width since it was placed.
    bool HasChanged(const ChildInfo& child) const;

private:
    void OnEnable() override;
    void OnUpdate() override;

    float _spacing = 0;
    bool _checkForUpdates = false;
    std::vector<ChildInfo> _children;
};

/// Caps the preferred size that layouts see of the text or image beside it: the smaller of that size and the maximum.
/// Our layouts ask only for a preferred size, the height for the width they give, so there is no minimum or flexible
/// size to pass on and no pass per axis to run. No template of ours places it yet: they cap a size with the
/// rectangle's maximum, which also bounds stretching.
class MaxSizeLayoutElement : public WidgetComponent, public LayoutElement {
public:
    void Describe(Fields& fields) override;

    /// 0 or less sets no cap.
    float MaxWidth() const { return _maxWidth; }
    void SetMaxWidth(float width);
    float MaxHeight() const { return _maxHeight; }
    void SetMaxHeight(float height);
    /// Whether rows, columns and grids leave its object to its anchors.
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);

    float PreferredWidth() override;
    float PreferredHeight(float width) override;
    int LayoutPriority() const override { return _layoutPriority; }
    /// Has the layout asked again.
    void SetDirty();

private:
    void OnEnable() override;
    /// The first layout element beside it that is not itself.
    LayoutElement* Measured() const;

    float _maxWidth = -1;
    float _maxHeight = -1;
    int _layoutPriority = 1;
    bool _ignoreLayout = false;
};

/// Lays the grid on its object out again one frame after each time it is enabled.
class WidgetTableDelayedRepositioner : public Component {
private:
    void OnEnable() override { StartRoutine(RepositionNextFrame()); }
    Routine RepositionNextFrame();
};

/// Sizes the cells of its grid so that the children fill it in a fixed number of lines. It writes the cells only
/// when the number of active children or its rectangle's size has changed.
class GridScaler : public WidgetComponent {
public:
    void Describe(Fields& fields) override;

    /// Vertical fixes the number of columns, horizontal that of rows.
    Axis GetAxis() const { return _axis; }
    void SetAxis(Axis axis) { _axis = axis; }
    int MaxLinesInAxis() const { return _maxLinesInAxis; }
    void SetMaxLinesInAxis(int lines) { _maxLinesInAxis = lines; }

    /// Takes the grid beside it and forgets the size last seen, so that the next update lays the cells out.
    void Setup();
    void TryUpdateGrid();
    bool CheckChanged();
    int CountActiveChildren() const;

private:
    void OnCreate() override;
    void OnUpdate() override { TryUpdateGrid(); }

    Axis _axis = Axis::Horizontal;
    int _maxLinesInAxis = 1;
    float _spacing = 0;
    Ref<Grid> _grid;
    /// The grid's own, so that a change made to it later is seen.
    const Insets* _gridPadding = nullptr;
    Ref<RectTransform> _rectTrans;
    int _childCount = 0;
    bool _didSetup = false;
    Vector2 _size;
};

/// Keeps its rectangle at a share of another's size.
class SetSizeFromObjectAnchor : public WidgetComponent {
public:
    void Describe(Fields& fields) override;
    /// A share of 0 (or below) stays as it was.
    void UpdateAnchor(const Ref<RectTransform>& newAnchor, float widthPercent = 0, float heightPercent = 0);
    float WidthPercentage() const { return _widthPercentage; }
    void SetWidthPercentage(float share) {
        _widthPercentage = share;
        TryUpdateDimensions();
    }
    /// Takes the other rectangle's anchors, pivot and place as asked, and its size times the shares unless it has
    /// that size already; nothing without the other.
    void TryUpdateDimensions();
    RectTransform& RectTrans() const { return GetRect(); }

private:
    void OnUpdate() override { TryUpdateDimensions(); }

    Ref<RectTransform> _anchor;
    bool _setAnchoredPosition = false;
    bool _setPivot = false;
    bool _setAnchoring = false;
    float _widthPercentage = 1;
    float _heightPercentage = 1;
};

// There is no component that sets how often the rectangles below it follow their anchors: every rectangle here is
// placed from its anchors in each layout pass after something has changed, so there is no such mode to impose on them.

/// Sizes its rectangle around the widgets below another object, each time it is enabled.
class AutoResize : public WidgetComponent {
public:
    void Describe(Fields& fields) override;
    void Execute();

private:
    void OnEnable() override;

    Ref<Transform> _targetRoot;
    /// Added to each side's coordinate, in widget units.
    int _padLeft = 0;
    int _padRight = 0;
    int _padBottom = 0;
    int _padTop = 0;
};

/// Moves the elements of certain names onto the leftmost of them, and makes them opaque.
class AlignToTheOneMoreAtLeft : public Component {
public:
    void Describe(Fields& fields) override;
    void TriggerAlignParticipantsRoutine();
    void AlignParticipants();

private:
    Routine AlignNextFrame();

    Ref<Transform> _reference;
    std::vector<std::string> _participantNames;
};

}  // namespace karvex::ui
