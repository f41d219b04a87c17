#pragma once

#include <deque>
#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::ui {

/// The base of a `ReusableScroll`'s rows.
class ReusableScrollItem : public Component {
public:
    /// The template's height is that of every row. The row's own rectangle unless a row names another, so that a row
    /// without code of its own can serve.
    virtual RectTransform& GetRectTransform();
};

/// Beside a vertical `ScrollView`, shows any number of entries with a few rows: one that leaves at either end comes
/// back at the other with a new entry.
class ReusableScroll : public Component {
public:
    using InstancingCallback = std::function<void(ReusableScrollItem&)>;
    using SetItemCallback = std::function<void(ReusableScrollItem&, int index)>;

    void Setup(const Ref<ReusableScrollItem>& itemTemplate, InstancingCallback instancingCallback,
               SetItemCallback setItemCallback);
    /// Makes the rows for a new set of entries, and goes to the top.
    void Prepare(int totalCount, float spacing);
    void Clear();
    /// Fills every row again.
    void RecalculateItems();
    /// Brings that entry to the top.
    void GoTo(int index);
    /// Whether the content holds any object: rows that `Clear` destroyed still count until the end of the frame.
    bool HasItems() const;
    /// The row views from the top; the first shows entry `TopItemIndex()`, each next one the entry after.
    const std::deque<Ref<ReusableScrollItem>>& Items() const { return _rows; }
    int TopItemIndex() const { return _topItemIndex; }
    /// The row view showing that entry, or null when none does: the look-up from entry to row that the rows, kept in
    /// entry order from `TopItemIndex`, stand for.
    ReusableScrollItem* ItemForIndex(int index) const;

    /// The middle of the row's upper edge, from the content's upper left corner.
    Vector2 GetItemLocalPositionForIndex(int index) const;
    /// A row under the content that is neither placed nor reused.
    Ref<ReusableScrollItem> InstantiateItem();

private:
    void OnScrollUpdate();
    bool MoveTopToBottom(float scrolled);
    void MoveBottomToTop(float scrolled);
    /// Shows another entry in a row that has moved to the other end: places it there, names it after the entry and
    /// fills it. The move itself is the turn of `_rows`, whose order stands for the entries shown.
    void UpdateItem(ReusableScrollItem& row, int newIndex);
    void Place(ReusableScrollItem& row, int index) const;
    void Fill(ReusableScrollItem& row, int index) const;

    float TopOf(int index) const { return _itemSpacing + (_itemSpacing + _itemHeight) * static_cast<float>(index); }
    int BottomItemIndex() const { return _topItemIndex + static_cast<int>(_rows.size()) - 1; }
    /// How far a row goes out of sight before it is reused.
    float Overhang() const;

    Ref<ReusableScrollItem> _itemTemplate;
    Ref<ScrollView> _scrollView;
    InstancingCallback _instantiatedItem;
    SetItemCallback _setItemContent;
    float _viewportHeight = 0;
    float _itemHeight = 0;
    float _itemSpacing = 0;
    int _totalItemCount = 0;
    int _extraItems = 0;
    int _topItemIndex = 0;
    /// From the top. The entries shown are always consecutive, so a row is found by its distance from the top rather
    /// than through a map from entry index, and the count of rows is the deque's size; the viewport and content sizes
    /// are read from their rects when needed rather than kept.
    std::deque<Ref<ReusableScrollItem>> _rows;
};

}  // namespace karvex::ui
