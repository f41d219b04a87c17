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

protected:
    virtual bool PadsOuterEdges() const { return false; }

private:
    void Arrange(const Rect& area) override;

    int _maxColumns = 0;
    Vector2 _cellPadding;
    Vector2 _minSize;
    Vector2 _maxSize;
};

/// The same, with half the padding at the outer edges too.
class UIDistributeEven : public UIDistribute {
protected:
    bool PadsOuterEdges() const override { return true; }
};

/// Places its children at equal steps over a length that grows with their number, and sizes a background to match.
class UIList : public Component {
public:
    KARVEX_ENUM(Alignment, Start, End);

    void Describe(Fields& fields) override;
    float Size() const;
    void Reposition();

private:
    void OnStart() override { Reposition(); }

    float _minSize = 0;
    float _sizeScale = 0;
    float _sizePow = 1;
    Axis _arrangement = Axis::Horizontal;
    Alignment _alignment = Alignment::Start;
    Ref<RectTransform> _background;
    float _backgroundBorder = 0;
    float _minBackGroundSize = 0;
    float _baseOffset = 0;
    std::vector<float> _customOffset;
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

private:
    void OnUpdate() override { TryUpdateDimensions(); }

    Ref<RectTransform> _anchor;
    bool _setAnchoredPosition = false;
    bool _setPivot = false;
    bool _setAnchoring = false;
    float _widthPercentage = 1;
    float _heightPercentage = 1;
};

/// Sizes its rectangle around the widgets below another object, each time it is enabled.
class AutoResize : public WidgetComponent {
public:
    void Describe(Fields& fields) override;
    void Execute();

private:
    void OnEnable() override;

    Ref<Transform> _targetRoot;
    Insets _pad;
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
