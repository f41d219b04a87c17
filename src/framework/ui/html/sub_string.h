#pragma once

#include <string>
#include <string_view>

namespace karvex::ui::html {

/// A read-only view of part of a page's text, as the box tree keeps the text of its elements: the page is read once
/// and its runs of text are never copied. The page must outlive the view. Positions and lengths count bytes.
class SubString {
public:
    /// The view must lie within the text and start on one of its characters: an empty text has no view at all.
    SubString(std::string_view fullString, int startIdx, int length);

    int Length() const { return _length; }
    /// The byte at that place of the view.
    char operator[](int idx) const;
    /// Whether every character of the view is white space; true for an empty view.
    bool IsEmptyOrWhitespace() const;
    /// The view as a new string.
    std::string CutSubstring() const { return std::string(View()); }
    /// Part of the view, as a new string.
    std::string Substring(int startIdx, int length) const;
    std::string_view View() const {
        return _fullString.substr(static_cast<size_t>(_startIdx), static_cast<size_t>(_length));
    }
    /// For diagnostics: "Sub-string: " and the view's text.
    std::string ToString() const;

private:
    std::string_view _fullString;
    int _startIdx;
    int _length;
};

}  // namespace karvex::ui::html
