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
    _scrollRect = GetComponent<ScrollView>();
    _itemTemplate = itemTemplate;
    _instantiatedItem = std::move(instancingCallback);
    _setItemContent = std::move(setItemCallback);
    // A second set-up replaces the first, rather than having each notification move the rows twice.
    _scrollRect->Scrolled.UnsubscribeAll(this);
    _scrollRect->Scrolled.Subscribe(this, &ReusableScroll::OnScrollUpdate);
}

void ReusableScroll::Prepare(int totalCount, float spacing) {
    // The rows of an earlier set would otherwise stay under the content, over the new ones.
    Clear();
    _itemSpacing = spacing;
    _totalItemCount = totalCount;
    _itemHeight = _itemTemplate->GetRectTransform().Height();
    _content = &_scrollRect->Content();
    const float height = spacing * static_cast<float>(totalCount + 1) + _itemHeight * static_cast<float>(totalCount);
    _content->SetHeight(height);
    // The width is read once the content is laid out with its new height.
    WidgetSystem::UpdateNow();
    _contentSize = {_content->Width(), height};
    _scrollRect->ResetPosition();
    // The scroll view is its own viewport: its rectangle is the visible area.
    _viewPortSize = GetSceneObject().GetOrAddComponent<RectTransform>().Size();

    const int visible = CeilToInt(_viewPortSize.y / (_itemHeight + _itemSpacing));
    _extraItems = std::max(visible / 2, 2);
    _displayItemCount = std::min(visible + _extraItems, _totalItemCount);
    _extraItems = std::max(0, _displayItemCount - visible);
    _topItemIndex = 0;
    _bottomItemIndex = _displayItemCount - 1;
    for (int index = 0; index < _displayItemCount; ++index) {
        const Ref<ReusableScrollItem> view = InstantiateItem();
        Place(*view, index);
        _indexToItem[index] = view;
        if (_instantiatedItem) _instantiatedItem(*view);
        Fill(*view, index);
    }
}

void ReusableScroll::Clear() {
    int destroyed = 0;
    for (auto entry = _indexToItem.rbegin(); entry != _indexToItem.rend() && destroyed < _displayItemCount;
         ++entry, ++destroyed) {
        if (entry->second) Destroy(entry->second->GetSceneObject());
    }
    _indexToItem.clear();
}

void ReusableScroll::RecalculateItems() {
    for (const auto& [index, view] : _indexToItem) Fill(*view, index);
}

// The scroll view keeps its content within its ends, so an entry near the last cannot come further up than they allow.
void ReusableScroll::GoTo(int index) {
    _scrollRect->SetPosition({_scrollRect->Position().x, TopOf(index)});
    _scrollRect->StopMovement();
}

bool ReusableScroll::HasItems() const {
    return _scrollRect && _scrollRect->Content().GetTransform().ChildCount() > 0;
}

std::vector<Ref<ReusableScrollItem>> ReusableScroll::Items() const {
    std::vector<Ref<ReusableScrollItem>> views;
    views.reserve(_indexToItem.size());
    for (const auto& [index, view] : _indexToItem) views.push_back(view);
    return views;
}

ReusableScrollItem* ReusableScroll::ItemForIndex(int index) const {
    const auto found = _indexToItem.find(index);
    return found == _indexToItem.end() ? nullptr : found->second.Get();
}

Vector2 ReusableScroll::GetItemLocalPositionForIndex(int index) const {
    return {_contentSize.x * 0.5F, -TopOf(index)};
}

// Row templates are kept switched off, so that a template placed in a view never shows as a row of its own; a copy
// is switched on as it is made.
Ref<ReusableScrollItem> ReusableScroll::InstantiateItem() {
    const Ref<ReusableScrollItem> row = Instantiate(_itemTemplate, _scrollRect->Content().GetTransform());
    row->GetSceneObject().SetActive(true);
    return row;
}

void ReusableScroll::OnScrollUpdate() {
    const float y = _scrollRect->Position().y;
    if (!MoveTopToBottom(y)) MoveBottomToTop(y);
}

// A row is placed at its entry's place, so the place of the row at either end is that of its entry.
bool ReusableScroll::MoveTopToBottom(float y) {
    if (_bottomItemIndex >= _totalItemCount - 1) return false;
    // Besides the top row being far enough gone, a row is also moved when the bottom row's end is already in sight:
    // the threshold alone lets a blank strip show below the last row when the viewport is a little taller than the
    // rows that fit it (such as 520 points for rows of 110), until the top row has gone far enough.
    const auto isDue = [&] {
        const float pastTop = y - TopOf(_topItemIndex) - _itemHeight;
        return pastTop >= Overhang() || TopOf(_bottomItemIndex + 1) < y + _viewPortSize.y;
    };
    bool moved = false;
    while (_indexToItem.contains(_topItemIndex) && isDue()) {
        UpdateItem(_topItemIndex, _bottomItemIndex + 1, nullptr);
        ++_topItemIndex;
        ++_bottomItemIndex;
        moved = true;
        if (_bottomItemIndex >= _totalItemCount - 1) break;
    }
    return moved;
}

void ReusableScroll::MoveBottomToTop(float y) {
    if (_topItemIndex < 1) return;
    // As at the other end: the top row's start in sight also brings a row up, so no blank strip shows above it.
    const auto isDue = [&] {
        const float pastBottom = TopOf(_bottomItemIndex) - y - _viewPortSize.y;
        return pastBottom > Overhang() || TopOf(_topItemIndex) - _itemSpacing > y;
    };
    while (_indexToItem.contains(_bottomItemIndex) && isDue()) {
        UpdateItem(_bottomItemIndex, _topItemIndex - 1, nullptr);
        --_topItemIndex;
        --_bottomItemIndex;
        if (_topItemIndex <= 0) break;
    }
}

void ReusableScroll::UpdateItem(int currentIndex, int newIndex, ReusableScrollItem* view) {
    if (!view) view = _indexToItem[currentIndex].Get();
    _indexToItem.erase(currentIndex);
    _indexToItem[newIndex] = view;
    Place(*view, newIndex);
    Fill(*view, newIndex);
}

// The row keeps its own anchors and size: the middle of its upper edge goes to the entry's place, and it is named
// after the entry.
void ReusableScroll::Place(ReusableScrollItem& row, int index) const {
    RectTransform& rect = row.GetSceneObject().GetOrAddComponent<RectTransform>();
    // A content that lays out its children would move the rows again; the list alone places them.
    rect.SetIgnoresLayout(true);
    const Rect content = _content->LocalRect();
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
