#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/widgets/layout/insets.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"

namespace karvex {

/// Places the active children of its object, whenever anything changes.
class LayoutGroup : public WidgetComponent, public LayoutElement {
public:
    void Describe(Fields& fields) override;

    const Insets& Padding() const { return _padding; }
    void SetPadding(const Insets& padding);
    Vector2 Gap() const { return _gap; }
    void SetGap(Vector2 gap);
    void SetAlignment(Alignment alignment);
    /// Lays out inside the call instead of at the end of the frame.
    void Reposition();

    /// For the widget system: gives each item its slot.
    void Arrange();

protected:
    explicit LayoutGroup(Alignment alignment) : _align(alignment) {}

    void OnDisable() override;
    virtual void Arrange(const Rect& area) = 0;
    const std::vector<Ref<RectTransform>>& Items();

    Insets _padding;
    Vector2 _gap;
    Alignment _align;

private:
    std::vector<Ref<RectTransform>> _items;
    int _itemsVersion = 0;
    bool _reverse = false;
};

/// Items one after another. Those that `grow` share the room that is left; when there is too little, those without a
/// given size shrink. Across the line, an item without a given size is stretched.
class LinearLayout : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

    float PreferredWidth() override;
    float PreferredHeight(float width) override;

protected:
    LinearLayout(Axis axis, Alignment alignment) : LayoutGroup(alignment), _axis(axis) {}

private:
    /// A list of sizes that goes back to a shared pool when it ends, keeping its room, so that laying out again
    /// allocates nothing. Layouts ask their items' sizes inside their own, so several are out at once.
    class Sizes {
    public:
        Sizes();
        ~Sizes();
        Sizes(const Sizes&) = delete;
        Sizes& operator=(const Sizes&) = delete;
        std::vector<Vector2>& operator*() { return _sizes; }
        std::vector<Vector2>* operator->() { return &_sizes; }

    private:
        std::vector<Vector2> _sizes;
    };

    void Arrange(const Rect& area) override;
    /// Each item's size in that room; a column's height may be unlimited.
    void ItemSizes(Vector2 room, std::vector<Vector2>& sizes);
    void Distribute(std::vector<Vector2>& sizes, float room);
    float GrowOf(const RectTransform& item) const;
    float Spacing();

    Axis _axis;
    bool _equal = false;
};

/// Items from left to right.
class Row : public LinearLayout {
public:
    Row() : LinearLayout(Axis::Horizontal, {0, 0.5F}) {}
};

/// Items from top to bottom.
class Column : public LinearLayout {
public:
    Column() : LinearLayout(Axis::Vertical, {0.5F, 1}) {}
};

/// Items in equal cells, row by row; with `rows` given, column by column.
class Grid : public LayoutGroup {
public:
    Grid() : LayoutGroup({0, 1}) {}

    void Describe(Fields& fields) override;

    /// A length of 0 shares the grid's own among the cells.
    Vector2 CellSize() const { return _cell; }
    void SetCellSize(Vector2 size);
    /// 0 for as many as fit.
    int Columns() const { return _columns; }
    void SetColumns(int columns);
    int Rows() const { return _rows; }
    void SetRows(int rows);
    /// Puts the children in that order now.
    void Sort(const std::function<bool(Transform&, Transform&)>& isBefore);
    /// Lays the children out in this order, at every layout, rather than in their order among siblings; an empty
    /// function goes back to sibling order.
    void SetSortOrder(std::function<bool(Transform&, Transform&)> isBefore);

    float PreferredWidth() override;
    float PreferredHeight(float width) override;

private:
    void Arrange(const Rect& area) override;
    /// Columns in x, rows in y.
    Vector2 CellCounts(float width);
    Vector2 Span(Vector2 cell, Vector2 counts) const;

    Vector2 _cell{100, 100};
    int _columns = 0;
    int _rows = 0;
    std::function<bool(Transform&, Transform&)> _sortOrder;
    std::vector<Ref<RectTransform>> _ordered;
};

}  // namespace karvex
