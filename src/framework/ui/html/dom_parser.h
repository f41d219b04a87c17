#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

private:
    /// Extends a copy of the given rules with those of the page's "style" elements, if it has any.
    void CascadeParseStyles(std::span<const std::string_view> styleSheets, const CssData& given,
                            std::optional<CssData>& extended, std::string_view media) const;
    /// The given rules are copied once, at the first "style" element with rules; the caller's stay as they were.
    static void CloneCssData(const CssData& given, std::optional<CssData>& extended);

    CssParser _cssParser;
    VideoSources _videos;
};

}  // namespace karvex::ui::html
