#include "framework/ui/controls/reusable_scroll.h"

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"

namespace karvex::ui {

KARVEX_COMPONENT(ReusableScrollItem);
KARVEX_COMPONENT(ReusableScroll);

RectTransform& ReusableScrollItem::GetRectTransform() {
    return *GetComponent<RectTransform>();
}

void ReusableScroll::Setup(const Ref<ReusableScrollItem>& itemTemplate, InstancingCallback instancingCallback,
                           SetItemCallback setItemCallback) {
    _itemTemplate = itemTemplate;
    _instantiatedItem = std::move(instancingCallback);
    _setItemContent = std::move(setItemCallback);
    _scrollView = GetComponent<ScrollView>();
    // A second set-up replaces the first, rather than having each notification move the rows twice.
    _scrollView->Scrolled.UnsubscribeAll(this);
    _scrollView->Scrolled.Subscribe(this, &ReusableScroll::OnScrollUpdate);
}

void ReusableScroll::Prepare(int totalCount, float spacing) {
    // The rows of an earlier set would otherwise stay under the content, over the new ones.
    Clear();
    _itemSpacing = spacing;
    _totalItemCount = totalCount;
    _itemHeight = _itemTemplate->GetRectTransform().Height();
    _scrollView->Content().SetHeight(TopOf(totalCount));
    WidgetSystem::UpdateNow();
    _scrollView->ResetPosition();
    // The scroll view is its own viewport: its rectangle is the visible area.
    _viewportHeight = GetSceneObject().GetOrAddComponent<RectTransform>().Height();

    const int visible = std::min(CeilToInt(_viewportHeight / (_itemHeight + _itemSpacing)), totalCount);
    const int rowCount = std::min(visible + std::max(visible / 2, 2), totalCount);
    _extraItems = rowCount - visible;
    _topItemIndex = 0;
    for (int index = 0; index < rowCount; ++index) {
        ReusableScrollItem& row = *_rows.emplace_back(InstantiateItem());
        Place(row, index);
        if (_instantiatedItem) _instantiatedItem(row);
        Fill(row, index);
    }
}

void ReusableScroll::Clear() {
    for (const Ref<ReusableScrollItem>& row : std::exchange(_rows, {})) {
        if (row) Destroy(row->GetSceneObject());
    }
}

void ReusableScroll::RecalculateItems() {
    int index = _topItemIndex;
    for (const Ref<ReusableScrollItem>& row : _rows) Fill(*row, index++);
}

// The scroll view keeps its content within its ends, so an entry near the last cannot come further up than they allow.
void ReusableScroll::GoTo(int index) {
    _scrollView->SetPosition({_scrollView->Position().x, TopOf(index)});
    _scrollView->StopMovement();
}

bool ReusableScroll::HasItems() const {
    return _scrollView && _scrollView->Content().GetTransform().ChildCount() > 0;
}

ReusableScrollItem* ReusableScroll::ItemForIndex(int index) const {
    if (index < _topItemIndex || index > BottomItemIndex()) return nullptr;
    return _rows[static_cast<std::size_t>(index - _topItemIndex)].Get();
}

Vector2 ReusableScroll::GetItemLocalPositionForIndex(int index) const {
    return {_scrollView->Content().Width() / 2, -TopOf(index)};
}

// Row templates are kept switched off, so that a template placed in a view never shows as a row of its own; a copy
// is switched on as it is made.
Ref<ReusableScrollItem> ReusableScroll::InstantiateItem() {
    const Ref<ReusableScrollItem> row = Instantiate(_itemTemplate, _scrollView->Content().GetTransform());
    row->GetSceneObject().SetActive(true);
    return row;
}

void ReusableScroll::OnScrollUpdate() {
    const float scrolled = _scrollView->Position().y;
    // After `Clear` there is no row to move until the next `Prepare`.
    if (!_rows.empty() && !MoveTopToBottom(scrolled)) MoveBottomToTop(scrolled);
}

bool ReusableScroll::MoveTopToBottom(float scrolled) {
    const int formerTop = _topItemIndex;
    // A row is wanted at the bottom either when the top one is far enough gone, or before a gap would show there.
    const auto isDue = [&] {
        const float pastTop = scrolled - TopOf(_topItemIndex) - _itemHeight;
        return pastTop >= Overhang() || TopOf(BottomItemIndex() + 1) < scrolled + _viewportHeight;
    };
    while (BottomItemIndex() < _totalItemCount - 1 && isDue()) {
        _rows.push_back(_rows.front());
        _rows.pop_front();
        ++_topItemIndex;
        UpdateItem(*_rows.back(), BottomItemIndex());
    }
    return _topItemIndex != formerTop;
}

void ReusableScroll::MoveBottomToTop(float scrolled) {
    const auto isDue = [&] {
        const float pastBottom = TopOf(BottomItemIndex()) - scrolled - _viewportHeight;
        return pastBottom > Overhang() || TopOf(_topItemIndex) - _itemSpacing > scrolled;
    };
    while (_topItemIndex > 0 && isDue()) {
        _rows.push_front(_rows.back());
        _rows.pop_back();
        --_topItemIndex;
        UpdateItem(*_rows.front(), _topItemIndex);
    }
}

void ReusableScroll::UpdateItem(ReusableScrollItem& row, int newIndex) {
    Place(row, newIndex);
    Fill(row, newIndex);
}

// The row keeps its own anchors and size: the middle of its upper edge goes to the entry's place.
void ReusableScroll::Place(ReusableScrollItem& row, int index) const {
    RectTransform& rect = row.GetSceneObject().GetOrAddComponent<RectTransform>();
    // A content that lays out its children would move the rows again; the list alone places them.
    rect.SetIgnoresLayout(true);
    const Rect content = _scrollView->Content().LocalRect();
    const Vector2 place = GetItemLocalPositionForIndex(index);
    const Vector2 size = rect.Size();
    rect.SetRectInParent({content.Left() + place.x - size.x / 2, content.Top() + place.y - size.y, size.x, size.y});
    row.GetSceneObject().SetName(std::to_string(index));
}

void ReusableScroll::Fill(ReusableScrollItem& row, int index) const {
    if (_setItemContent) _setItemContent(row, index);
}

float ReusableScroll::Overhang() const {
    const auto extraItems = static_cast<float>(_extraItems);
    return _itemSpacing * extraItems + _itemHeight * (extraItems + 1) / 2;
}

}  // namespace karvex::ui
