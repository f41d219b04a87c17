/*
 * Measures the children of a layout group and gives each its slot, in a line for LinearLayout and
 * in equal cells for Grid. Arrange() takes the padding off the group's own rectangle and passes
 * the rest to the subclass. Measuring and placing share the list from Items(), and in a line also
 * ItemSizes(), so a size and its item go by the same index. Preferred sizes include the padding;
 * the rooms and areas handed to the inner methods do not.
 */
#include "engine/widgets/layout/layout_groups.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

/// The lists of sizes that no layout uses now. Widgets are laid out on the main thread only. Never destroyed, so that
/// a layout during the program's exit still finds it.
std::vector<std::vector<Vector2>>& FreeSizes() {
    static auto* free = new std::vector<std::vector<Vector2>>();
    return *free;
}

}  // namespace

KARVEX_COMPONENT(Row);
KARVEX_COMPONENT(Column);
KARVEX_COMPONENT(Grid);

void LayoutGroup::Describe(Fields& fields) {
    fields("gap", _gap);
    fields("padding", _padding);
    fields("align", _align);
    fields("reverse", _reverse);
}

void LayoutGroup::SetPadding(const Insets& padding) {
    Assign(_padding, padding, WidgetChange::Layout);
}

void LayoutGroup::SetGap(Vector2 gap) {
    Assign(_gap, gap, WidgetChange::Layout);
}

void LayoutGroup::SetAlignment(Alignment alignment) {
    Assign(_align, alignment, WidgetChange::Layout);
}

void LayoutGroup::Reposition() {
    WidgetSystem::Invalidate(WidgetChange::Layout);
    WidgetSystem::UpdateNow();
}

void LayoutGroup::Arrange() {
    Arrange(_padding.Shrink(GetRect().LocalRect()));
}

void LayoutGroup::OnDisable() {
    WidgetComponent::OnDisable();
    // While the component's own switch is still on, the items keep their slots. Once it is off
    // they are released from the layout.
    if (Enabled()) return;
    for (const Ref<RectTransform>& item : Items()) item->SetSlot(std::nullopt);
}

const std::vector<Ref<RectTransform>>& LayoutGroup::Items() {
    // The cached list counts only while the group is active and the structure version is the same.
    // Callers hold a reference to it through their loops, so the structure must not change under
    // them.
    if (IsActiveAndEnabled() && _itemsVersion == WidgetSystem::StructureVersion()) return _items;
    _itemsVersion = WidgetSystem::StructureVersion();
    _items.clear();
    for (const Transform* child : GetTransform().ChildPointers()) {
        const auto rect = child->GetComponent<RectTransform>();
        if (rect && child->GetSceneObject().ActiveSelf() && !rect->IgnoresLayout()) _items.push_back(rect);
    }
    if (_reverse) std::ranges::reverse(_items);
    return _items;
}

void LinearLayout::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("equal", _equal);
}

LinearLayout::Sizes::Sizes() {
    if (FreeSizes().empty()) return;
    // The pool may be used again before this object ends, by the layout of an item, so the list is
    // taken out of it rather than borrowed in place.
    _sizes = std::move(FreeSizes().back());
    FreeSizes().pop_back();
}

LinearLayout::Sizes::~Sizes() {
    _sizes.clear();
    FreeSizes().push_back(std::move(_sizes));
}

// With `equal`, items that would not grow take part with a share of 1, but one that grows by 2
// still gets twice that share.
float LinearLayout::GrowOf(const RectTransform& item) const {
    return _equal ? std::max(item.Grow(), 1.0F) : item.Grow();
}

float LinearLayout::Spacing() {
    const int along = static_cast<int>(_axis);
    // Starting one gap below zero makes n items count n - 1 gaps: three items without margins and
    // a gap of 10 give -10 + 30 = 20. The margins along the line are counted here too, so callers
    // add only bare lengths.
    float spacing = Items().empty() ? 0 : -_gap[along];
    for (const Ref<RectTransform>& item : Items()) spacing += _gap[along] + item->Margin().Total()[along];
    return spacing;
}

float LinearLayout::PreferredWidth() {
    float sum = 0;
    float widest = 0;
    float widestWithMargins = 0;
    for (const Ref<RectTransform>& item : Items()) {
        const float width = item->PreferredWidth();
        sum += width;
        widest = std::max(widest, width);
        widestWithMargins = std::max(widestWithMargins, width + item->Margin().Total().x);
    }
    if (_axis == Axis::Vertical) return _padding.Total().x + widestWithMargins;
    // Equal items each need the widest one's room: widths 30 and 50 ask for 100, not 80, before
    // spacing and padding.
    return _padding.Total().x + Spacing() + (_equal ? widest * static_cast<float>(Items().size()) : sum);
}

float LinearLayout::PreferredHeight(float width) {
    Sizes scratch;
    std::vector<Vector2>& sizes = *scratch;
    // An infinite height tells ItemSizes to ask for natural heights and to share nothing out
    // vertically.
    ItemSizes({std::max(width - _padding.Total().x, 0.0F), Infinity}, sizes);
    float height = _axis == Axis::Vertical ? Spacing() : 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        height = _axis == Axis::Vertical ? height + sizes[i].y
                                         : std::max(height, sizes[i].y + Items()[i]->Margin().Total().y);
    }
    return height + _padding.Total().y;
}

void LinearLayout::Distribute(std::vector<Vector2>& sizes, float room) {
    const int along = static_cast<int>(_axis);
    const auto& items = Items();
    float spare = room - Spacing();
    float growth = 0;
    float shrinkable = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float grow = GrowOf(*items[i]);
        growth += grow;
        // A growing item first reserves only what its limits make of 0, the others their measured
        // length. With room 300, no spacing, one fixed item of 100 and two growing from 0 by 1 and
        // 3, the spare 200 is shared as 50 and 150.
        spare -= grow > 0 ? items[i]->Limit(_axis, 0) : sizes[i][along];
        if (grow <= 0 && !items[i]->HasGivenLength(_axis)) shrinkable += sizes[i][along];
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        float& length = sizes[i][along];
        if (const float grow = GrowOf(*items[i]); grow > 0) {
            length = items[i]->Limit(_axis, items[i]->Limit(_axis, 0) + std::max(spare, 0.0F) * grow / growth);
        } else if (spare < 0 && shrinkable > 0 && !items[i]->HasGivenLength(_axis)) {
            // Items without a given length shrink in proportion: 120 and 80 that are 60 too long
            // are scaled by 1 - 60 / 200 = 0.7, to 84 and 56. The factor stops at 0 when the
            // shortage is larger than all they have.
            length = items[i]->Limit(_axis, length * std::max(1 + spare / shrinkable, 0.0F));
        }
    }
}

// Widths are settled before heights, because an item's preferred height depends on its width.
void LinearLayout::ItemSizes(Vector2 room, std::vector<Vector2>& sizes) {
    const auto& items = Items();
    const bool isRow = _axis == Axis::Horizontal;
    const bool isHeightKnown = room.y != Infinity;
    sizes.assign(items.size(), Vector2{});
    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform& item = *items[i];
        const Vector2 across = room - item.Margin().Total();
        if (isRow) {
            // An aspect ratio can set the width only from a finite height: 50 high at a ratio of 2
            // is 100 wide. With unlimited height the item's preferred width is used.
            const bool followsHeight = item.AspectRatio() > 0 && item.IsStretched(Axis::Vertical) && isHeightKnown;
            sizes[i].x = followsHeight ? across.y * item.AspectRatio() : item.PreferredWidth();
        } else if (item.IsStretched(Axis::Horizontal)) {
            sizes[i].x = item.Limit(Axis::Horizontal, across.x);
        } else {
            sizes[i].x =
                item.Fits(Axis::Horizontal) ? std::min(item.PreferredWidth(), across.x) : item.PreferredWidth();
        }
    }
    // A row must share out its widths before the heights are asked below. A column shares out its
    // heights last, when they have been measured.
    if (isRow) Distribute(sizes, room.x);
    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform& item = *items[i];
        const bool stretches = isRow && isHeightKnown && item.IsStretched(Axis::Vertical);
        sizes[i].y =
            stretches ? item.Limit(Axis::Vertical, room.y - item.Margin().Total().y) : item.PreferredHeight(sizes[i].x);
    }
    if (!isRow && isHeightKnown) Distribute(sizes, room.y);
}

void LinearLayout::Arrange(const Rect& area) {
    const int along = static_cast<int>(_axis);
    Sizes scratch;
    const std::vector<Vector2>& sizes = *scratch;
    ItemSizes(area.Size(), *scratch);
    // Taken from the final sizes, so it is what growing and shrinking left over. It is negative
    // when the items still do not fit, and the overflow then follows the alignment as well.
    float spare = area.Size()[along] - Spacing();
    for (const Vector2 size : sizes) spare -= size[along];

    const bool isRow = _axis == Axis::Horizontal;
    // A column is filled downwards from its top: with 40 to spare, an alignment of 1 starts at the
    // top, 0.5 starts 20 below it and 0 starts 40 below.
    float cursor = isRow ? area.Left() + spare * _align.x : area.Top() - spare * (1 - _align.y);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        RectTransform& item = *Items()[i];
        const Insets& margin = item.Margin();
        const Rect lane = margin.Shrink(area);
        const Vector2 size = sizes[i];
        // An item anchored to a side keeps to it; the others follow the layout's alignment.
        const int across = 1 - along;
        // An item stretched from 0 to 1 has a mean of 0.5, as a centered one does, so both follow
        // the group's alignment.
        const float anchor = (item.AnchorMin()[across] + item.AnchorMax()[across]) / 2;
        const float place = anchor != 0.5F ? anchor : isRow ? _align.y : _align.x;
        const float side = lane.Min()[across] + (lane.Size()[across] - size[across]) * place;
        if (isRow) {
            item.SetSlot(Rect{cursor + margin.left, side, size.x, size.y});
            cursor += margin.Total().x + size.x + _gap.x;
        } else {
            item.SetSlot(Rect{side, cursor - margin.top - size.y, size.x, size.y});
            cursor -= margin.Total().y + size.y + _gap.y;
        }
    }
}

void Grid::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("cell", _cell);
    fields("columns", _columns);
    fields("rows", _rows);
}

void Grid::SetCellSize(Vector2 size) {
    Assign(_cell, size, WidgetChange::Layout);
}

void Grid::SetColumns(int columns) {
    Assign(_columns, columns, WidgetChange::Layout);
    _rows = 0;
}

void Grid::SetRows(int rows) {
    Assign(_rows, rows, WidgetChange::Layout);
    _columns = 0;
}

void Grid::Sort(const std::function<bool(Transform&, Transform&)>& isBefore) {
    std::vector<Ref<Transform>> children = GetTransform().Children();
    // Moving each child to the end in sorted order leaves the siblings in that order. The list is
    // sorted first because the moves change the order among siblings, and equal children keep
    // their places.
    std::ranges::stable_sort(children, [&](const auto& left, const auto& right) { return isBefore(*left, *right); });
    for (const Ref<Transform>& child : children) child->SetAsLastSibling();
}

void Grid::SetSortOrder(std::function<bool(Transform&, Transform&)> isBefore) {
    _sortOrder = std::move(isBefore);
    // Functions cannot be compared for equality, so each call on an active grid asks for a new
    // layout.
    if (IsActiveAndEnabled()) WidgetSystem::Invalidate(WidgetChange::Layout);
}

Vector2 Grid::CellCounts(float width) {
    const auto count = static_cast<float>(Items().size());
    // Given columns win over given rows. With rows alone, 7 items in 3 rows need 3 columns, the
    // last one not full.
    if (_rows > 0 && _columns <= 0) {
        const auto rows = static_cast<float>(_rows);
        return {std::ceil(count / rows), rows};
    }
    // The last cell has no gap after it, so one gap is added to the width: 320 with cells of 100
    // and a gap of 10 gives 330.01 / 110, three columns. The 0.01 keeps a rounding error from
    // losing a column that just fits.
    const float fitting = _cell.x > 0 ? std::floor((width + _gap.x + 0.01F) / (_cell.x + _gap.x)) : count;
    // The item count caps the columns, so the infinite width from PreferredWidth means a single
    // row. At least 1 keeps an empty grid from dividing by zero.
    const float columns = _columns > 0 ? static_cast<float>(_columns) : std::max(std::min(fitting, count), 1.0F);
    return {columns, std::ceil(count / columns)};
}

Vector2 Grid::Span(Vector2 cell, Vector2 counts) const {
    // Three cells of 100 with a gap of 10 span 330 - 10 = 320. A count of 0 would give minus one
    // gap, hence the floor at zero.
    return Vector2::Max(Vector2::Scale(cell + _gap, counts) - _gap, Vector2::Zero);
}

float Grid::PreferredWidth() {
    return Span(_cell, CellCounts(Infinity)).x + _padding.Total().x;
}

float Grid::PreferredHeight(float width) {
    return Span(_cell, CellCounts(width - _padding.Total().x)).y + _padding.Total().y;
}

void Grid::Arrange(const Rect& area) {
    // With rows given, an empty grid has 0 columns, by which a cell width of 0 would be divided
    // below.
    if (Items().empty()) return;
    // The grid's own order sorts into a list the grid keeps, by insertion (stable, and a grid holds few children),
    // so that a warm layout allocates nothing.
    const std::vector<Ref<RectTransform>>* ordered = &Items();
    if (_sortOrder) {
        _ordered.assign(Items().begin(), Items().end());
        for (std::size_t i = 1; i < _ordered.size(); ++i) {
            for (std::size_t j = i; j > 0 && _sortOrder(_ordered[j]->GetTransform(), _ordered[j - 1]->GetTransform());
                 --j) {
                std::swap(_ordered[j], _ordered[j - 1]);
            }
        }
        ordered = &_ordered;
    }
    const std::vector<Ref<RectTransform>>& items = *ordered;
    const Vector2 counts = CellCounts(area.width);
    Vector2 cell = _cell;
    for (const int axis : {0, 1}) {
        // The inverse of Span: 320 across three columns with a gap of 10 gives 330 / 3 - 10 = 100,
        // so nothing is spare on that axis.
        if (cell[axis] <= 0) cell[axis] = (area.Size()[axis] + _gap[axis]) / counts[axis] - _gap[axis];
    }
    const Vector2 spare = area.Size() - Span(cell, counts);
    const Vector2 topLeft{area.Left() + spare.x * _align.x, area.Top() - spare.y * (1 - _align.y)};
    // This must be the same test as in CellCounts, or the index would be split by the wrong count.
    // With 3 rows, item 4 is in column 1, row 1.
    const bool byColumn = _rows > 0 && _columns <= 0;
    const auto perLine = static_cast<std::size_t>(byColumn ? counts.y : counts.x);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto column = static_cast<float>(byColumn ? i / perLine : i % perLine);
        const auto row = static_cast<float>(byColumn ? i % perLine : i / perLine);
        // A slot's y is its lower edge, so the cell's own height is taken off too.
        items[i]->SetSlot(
            Rect{topLeft.x + column * (cell.x + _gap.x), topLeft.y - row * (cell.y + _gap.y) - cell.y, cell.x, cell.y});
    }
}

}  // namespace karvex
