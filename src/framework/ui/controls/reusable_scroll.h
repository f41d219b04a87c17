#pragma once

#include <functional>
#include <map>
#include <vector>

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
    // These three only read the list: the views that own one walk its rows (a claim marks the row that shows it, the
    // rows of a list being its only record of what is on screen), and the tests see which row shows which entry.

    /// The row views in the order of the entries they show, the first showing entry `TopItemIndex()`.
    std::vector<Ref<ReusableScrollItem>> Items() const;
    int TopItemIndex() const { return _topItemIndex; }
    /// The row view showing that entry, or null when none does.
    ReusableScrollItem* ItemForIndex(int index) const;

    /// The middle of the row's upper edge, from the content's upper left corner.
    Vector2 GetItemLocalPositionForIndex(int index) const;
    /// A row under the content that is neither placed nor reused.
    Ref<ReusableScrollItem> InstantiateItem();

private:
    void OnScrollUpdate();
    bool MoveTopToBottom(float y);
    void MoveBottomToTop(float y);
    /// Moves a row from one entry to another: re-keys it, places it, names it after the entry and fills it. Without a
    /// view, the one showing `currentIndex` is taken.
    void UpdateItem(int currentIndex, int newIndex, ReusableScrollItem* view);
    void Place(ReusableScrollItem& row, int index) const;
    void Fill(ReusableScrollItem& row, int index) const;

    float TopOf(int index) const { return _itemSpacing + (_itemSpacing + _itemHeight) * static_cast<float>(index); }
    /// How far a row goes out of sight before it is reused.
    float Overhang() const;

    Ref<ReusableScrollItem> _itemTemplate;
    Ref<ScrollView> _scrollRect;
    Ref<RectTransform> _content;
    SetItemCallback _setItemContent;
    InstancingCallback _instantiatedItem;
    Vector2 _contentSize;
    Vector2 _viewPortSize;
    float _itemHeight = 0;
    float _itemSpacing = 0;
    int _displayItemCount = 0;
    int _totalItemCount = 0;
    int _extraItems = 0;
    int _topItemIndex = 0;
    int _bottomItemIndex = 0;
    /// Keyed by entry: exactly the entries from `_topItemIndex` to `_bottomItemIndex` once the rows are made.
    std::map<int, Ref<ReusableScrollItem>> _indexToItem;
};

}  // namespace karvex::ui
