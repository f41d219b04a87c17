#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/function_ref.h"
#include "framework/ui/html/css_box.h"
#include "framework/ui/html/css_box_frame.h"
#include "framework/ui/html/css_parser.h"

namespace karvex::ui::html {

/// Turns a page into a tree of styled boxes. It shares no mutable state, so any thread may use it. It holds its style
/// reader by value, so there is no absent one to refuse.
class DomParser {
public:
    explicit DomParser(CssParser cssParser, VideoSources videos = {})
        : _cssParser(cssParser), _videos(std::move(videos)) {}

    /// Styles the page with `cssData` and its own "style" elements; `media` is "landscape" or "portrait".
    /// Throws a FormatError for a broken media block, and for a page that would take unreasonably long to style.
    /// The copy of the rules that the page's own extend is used here and dropped, not handed back in place of
    /// `cssData`: the popup view reads only the tree.
    std::unique_ptr<CssBox> GenerateCssTree(std::string html, const CssData& cssData, std::string_view media) const;

    /// Adds the rules of the page's "style" elements to the sheet in use, in the page's order; `media` picks the
    /// "@media" blocks that take effect. The first "style" element with content replaces `cssData` by a clone, made
    /// in `clone`, which the caller keeps for as long as it reads the sheet.
    void CascadeParseStyles(const CssBox& box, const CssData*& cssData, bool& cssDataChanged, std::string_view media,
                            std::optional<CssData>& clone) const;
    /// Styles the tree from the top down, looking its rules up under `media`. Each source overwrites the one before:
    /// the parent; the rules for "*", the tag, the classes and the id; presentational attributes; the "style"
    /// attribute.
    void CascadeApplyStyles(CssBox& box, const CssData& cssData, std::string_view media) const;
    /// Replaces the sheet in use by a clone, once.
    static void CloneCssData(const CssData*& cssData, bool& cssDataChanged, std::optional<CssData>& clone);

    // The walk's own steps (the blocks of a key, of the classes, whether a block applies, copying one) are kept by the
    // walk, with the names of the open elements and its budget, so that the parser shares nothing mutable between
    // the threads that use it. These need no walk.

    /// A table element takes only its own display.
    static bool IsStyleOnElementAllowed(const CssBox& box, CssProperty key, std::string_view value);
    /// The style that the tag's presentational attributes give the box, in the tag's order.
    static void TranslateAttributes(const HtmlTag& tag, CssBox& box);
    /// A length as written, or a bare number with "px".
    static std::string TranslateLength(const std::string& htmlLength);
    static void ApplyTableBorder(CssBox& table, std::string_view border);
    static void ApplyTablePadding(CssBox& table, const std::string& padding);
    static void SetForAllCells(CssBox& table, FunctionRef<void(CssBox&)> action);

private:
    CssParser _cssParser;
    VideoSources _videos;
};

}  // namespace karvex::ui::html
