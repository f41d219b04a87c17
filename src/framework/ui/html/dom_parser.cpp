#include "framework/ui/html/dom_parser.h"

#include "framework/ui/html/cascade.h"
#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/html_parser.h"

namespace karvex::ui::html {
namespace {

/// Whether white space between these siblings, either of which may be absent, separates anything.
bool IsMeaningfulBlank(const CssBox& parent, const CssBox* previous, const CssBox* next) {
    if (!previous && !next) return true;
    if (previous && next) return previous->IsInline() && next->IsInline();
    return parent.IsInline() && (previous ? previous : next)->IsInline();
}

/// Drops the white space among the children that means nothing, and splits the remaining text into words. It needs
/// the children's styles, and changes nothing that the parent's correction reads.
void CorrectTextBoxes(CssBox& box) {
    auto& children = box.Boxes();
    const CssBox* next = nullptr;
    for (size_t index = children.size(); index-- > 0;) {
        CssBox& child = *children[index];
        if (child.Text()) {
            const bool kept = !IsBlank(*child.Text()) || child.WhiteSpace() == "pre" ||
                              child.WhiteSpace() == "pre-wrap" ||
                              IsMeaningfulBlank(box, index > 0 ? children[index - 1].get() : nullptr, next);
            if (!kept) {
                children[index].reset();
                continue;
            }
            child.ParseToWords();
        }
        next = &child;
    }
    std::erase(children, nullptr);
}

}  // namespace

std::unique_ptr<CssBox> DomParser::GenerateCssTree(std::string html, const CssData& cssData,
                                                   std::string_view media) const {
    std::vector<std::string_view> styleSheets;
    auto root = HtmlParser::ParseDocument(std::move(html), _cssParser.Canvas(), _videos, &styleSheets);
    std::optional<CssData> extended;
    CascadeParseStyles(styleSheets, cssData, extended, media);
    CascadeApplyStyles(*root, extended ? *extended : cssData, CorrectTextBoxes);
    return root;
}

void DomParser::CascadeParseStyles(std::span<const std::string_view> styleSheets, const CssData& given,
                                   std::optional<CssData>& extended, std::string_view media) const {
    for (const std::string_view styleSheet : styleSheets) {
        CloneCssData(given, extended);
        _cssParser.ParseStyleSheet(*extended, styleSheet, media);
    }
}

void DomParser::CloneCssData(const CssData& given, std::optional<CssData>& extended) {
    if (!extended) extended = given;
}

}  // namespace karvex::ui::html
