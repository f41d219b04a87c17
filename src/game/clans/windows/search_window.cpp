#include "game/clans/windows/search_window.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_input.h"

namespace karvex::clans {

void UISearchItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_button", _button);
}

void UISearchWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("_searchButton", _searchButton);
    fields("_searchInputField", _searchInputField);
    fields.Required("_searchPrefab", _searchPrefab);
    fields.Required("_itemsTable", _itemsTable);
}

void UISearchWindow::OnCreate() {
    WindowView::OnCreate();
    if (_searchInputField) {
        _searchInputField->ValueChanged.Subscribe(this, [this](const std::string&) {
            if (onSearchFieldChanged) onSearchFieldChanged(GetSearchInputValue());
        });
    }
    if (_searchButton) _searchButton->Clicked.Subscribe(this, [this] { OnSearch(); });
}

std::string UISearchWindow::GetSearchInputValue() const {
    return _searchInputField ? _searchInputField->Text() : std::string();
}

void UISearchWindow::ResetSearchField() {
    if (_searchInputField) _searchInputField->SetText("");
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
    SetSearchButtonEnabled(true);
}

UISearchItem& UISearchWindow::GetSearchItem(int index) {
    while (index >= static_cast<int>(_searchUIInstances.size())) {
        const int position = static_cast<int>(_searchUIInstances.size());
        const Ref<UISearchItem> item = Instantiate(_searchPrefab, _itemsTable);
        item->GetButton()->Clicked.Subscribe(this, [this, position] { OnItemClicked(position); });
        _searchUIInstances.push_back(item);
    }
    return *_searchUIInstances[static_cast<std::size_t>(index)];
}

// The window stays until its owner moves on: the squad search lays the details over it once they have come, so that
// a failed look-up leaves the list in place, and the country list closes itself.
void UISearchWindow::OnItemClicked(int index) {
    // A row kept from a longer list, tapped as a shorter one replaces it, has no value behind it any more.
    if (index < 0 || index >= static_cast<int>(_searchedValues.size())) return;
    const std::any value = _searchedValues[static_cast<std::size_t>(index)];
    if (onSearchItemClicked) onSearchItemClicked(value);
}

}  // namespace karvex::clans
