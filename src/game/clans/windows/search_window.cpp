#include "game/clans/windows/search_window.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::clans {

RectTransform& UIListItem::ThisWidget() {
    if (!_thisWidget) _thisWidget = &GetOrAddComponent<RectTransform>();
    return *_thisWidget;
}

void UIListItem::SetParent(Transform& parent, int leftPadding, int rightPadding) {
    RectTransform& widget = ThisWidget();
    widget.GetTransform().SetParent(parent, false);
    widget.GetTransform().SetLocalScale(Vector3(1, 1, 1));
    widget.SetSideAnchor(RectSide::Left, {.target = nullptr, .relative = 0, .absolute = leftPadding});
    widget.SetSideAnchor(RectSide::Right, {.target = nullptr, .relative = 1, .absolute = rightPadding});
    widget.GetTransform().SetLocalPosition(Vector3(0, 0, 0));
}

void UISearchItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("button", _button);
}

void UISearchWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("searchButton", _searchButton);
    fields.Required("searchInputField", _searchInputField);
    fields.Required("searchPrefab", _searchPrefab);
    fields.Required("itemsTable", _itemsTable);
}

void UISearchWindow::OnStart() {
    WindowView::OnStart();
    _searchInputField->ValueChanged.Subscribe(this, [this](const std::string&) {
        if (onSearchFieldChanged) onSearchFieldChanged(GetSearchInputValue());
    });
    // The country picker of the squad forms searches as the player types and has no search button.
    if (_searchButton) _searchButton->Clicked.Subscribe(this, [this] { OnSearch(); });
}

std::string UISearchWindow::GetSearchInputValue() const {
    return _searchInputField->Text();
}

void UISearchWindow::ResetSearchField() {
    _searchInputField->SetText("");
}

void UISearchWindow::OnSearch() {
    SetSearchButtonEnabled(false);
    if (onSearchButtonPressed) onSearchButtonPressed(GetSearchInputValue());
}

void UISearchWindow::SetSearchButtonEnabled(bool value) {
    if (_searchButton) _searchButton->SetInteractable(value);
}

void UISearchWindow::SetSearchedValues(std::optional<std::vector<std::any>> values) {
    if (!values) {
        SetSearchButtonEnabled(true);
        return;
    }
    _hasResults = true;
    _searchedValues = std::move(*values);
    UpdateSearchItems();
}

void UISearchWindow::UpdateSearchItems() {
    for (const Ref<UISearchItem>& item : _searchUIInstances) item->GetSceneObject().SetActive(false);
    for (int index = 0; index < static_cast<int>(_searchedValues.size()); ++index) {
        UISearchItem& item = GetSearchItem(index);
        item.UpdateUI(_searchedValues[static_cast<std::size_t>(index)]);
        item.GetSceneObject().SetActive(true);
    }
    if (const Ref<LayoutGroup> table = _itemsTable->GetComponent<LayoutGroup>()) table->Reposition();
    SetSearchButtonEnabled(true);
}

// Asked past the last row made, the window makes at once every row the results still lack, so a longer list gets all
// its new rows in one go. An index past the results as well (an owner asking ahead) still gets its row.
UISearchItem& UISearchWindow::GetSearchItem(int index) {
    if (index < static_cast<int>(_searchUIInstances.size()))
        return *_searchUIInstances[static_cast<std::size_t>(index)];
    const int wanted = std::max(index + 1, static_cast<int>(_searchedValues.size()));
    while (static_cast<int>(_searchUIInstances.size()) < wanted) {
        const int position = static_cast<int>(_searchUIInstances.size());
        const Ref<UISearchItem> item = Instantiate(_searchPrefab, _itemsTable);
        item->GetButton()->Clicked.Subscribe(this, [this, position] { OnItemClicked(position); });
        item->SetParent(*_itemsTable, 0, 0);
        _searchUIInstances.push_back(item);
    }
    return *_searchUIInstances[static_cast<std::size_t>(index)];
}

void UISearchWindow::OnItemClicked(int index) {
    // A row kept from a longer list, tapped as a shorter one replaces it, has no value behind it any more.
    if (index < 0 || index >= static_cast<int>(_searchedValues.size())) return;
    const std::any value = _searchedValues[static_cast<std::size_t>(index)];
    Dismiss();
    if (onSearchItemClicked) onSearchItemClicked(value);
}

}  // namespace karvex::clans
