#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Button;
class RectTransform;
class TextInput;
class Transform;
}  // namespace karvex

namespace karvex::clans {

/// The base of a row placed into a table at run time. Enabling or moving a widget marks its canvas for layout, and the
/// canvas redraws what changed at the end of the frame, so the row needs no redraw routine of its own once it is in
/// place.
class UIListItem : public Component {
public:
    /// Its own widget, looked up once.
    RectTransform& ThisWidget();
    /// Moves the row under `parent` at scale 1 and its origin, its left edge held at the parent's left edge plus
    /// `leftPadding` and its right edge at the parent's right edge plus `rightPadding`. The anchors follow the parent
    /// as it resizes.
    void SetParent(Transform& parent, int leftPadding, int rightPadding);

private:
    Ref<RectTransform> _thisWidget;
};

/// A row that shows one search result.
class UISearchItem : public UIListItem {
public:
    void Describe(Fields& fields) override;

    const Ref<Button>& GetButton() const { return _button; }
    /// Shows the value, or leaves the row as it was for a value of another kind.
    virtual void UpdateUI(const std::any& value) = 0;

private:
    Ref<Button> _button;
};

/// A window with a search field, a search button and result rows, which tells its owner of searches and picks. The
/// field has no selection to make on focus: a focused input types at the end of its text.
class UISearchWindow : public ui::WindowView {
public:
    using OnSearchButtonPressed = std::function<void(const std::string& searchString)>;
    using OnSearchFieldChanged = std::function<void(const std::string& searchString)>;
    using OnSearchItemClicked = std::function<void(const std::any& searchedValue)>;

    OnSearchButtonPressed onSearchButtonPressed;
    OnSearchFieldChanged onSearchFieldChanged;
    OnSearchItemClicked onSearchItemClicked;

    void Describe(Fields& fields) override;

    /// The field's text; empty while it shows its placeholder, which is a child of the field and never its text.
    std::string GetSearchInputValue() const;
    void ResetSearchField();
    void OnSearch();
    void SetSearchButtonEnabled(bool value);
    /// None only enables the button again; a list replaces the rows.
    void SetSearchedValues(std::optional<std::vector<std::any>> values);
    /// A typed list is kept as plain values, each element taken unchanged: the form in which a pick hands one back.
    template <class TValue>
        requires(!std::same_as<TValue, std::any>)
    void SetSearchedValues(const std::vector<TValue>& values) {
        SetSearchedValues(std::vector<std::any>(values.begin(), values.end()));
    }
    /// The results shown, in order. They are written only through `SetSearchedValues`, which shows them too: values
    /// stored without their rows would let a tap on a row pick a value that the row does not show. Nothing reads them
    /// yet: the owners keep the results they hand in and hear a pick as its value.
    const std::vector<std::any>& SearchedValues() const { return _searchedValues; }
    /// Closes the window, then tells the owner of the pick.
    void OnItemClicked(int index);
    UISearchItem& GetSearchItem(int index);
    /// Null when the template has none. For an owner that drives the button; the squad search and the country
    /// picker leave it to the window, so nothing reads it yet.
    const Ref<Button>& SearchButton() const { return _searchButton; }
    /// Whether the window was given results since it was made.
    bool HasResults() const { return _hasResults; }
    /// A row for each result, in order; the rows past them are put away.
    void UpdateSearchItems();

protected:
    /// Wires the field and the button when the window first starts.
    void OnStart() override;

    /// A window may have no search button; each use then passes it over.
    Ref<Button> _searchButton;
    Ref<TextInput> _searchInputField;

private:
    Ref<UISearchItem> _searchPrefab;
    Ref<Transform> _itemsTable;
    std::vector<std::any> _searchedValues;
    std::vector<Ref<UISearchItem>> _searchUIInstances;
    bool _hasResults = false;
};

}  // namespace karvex::clans
