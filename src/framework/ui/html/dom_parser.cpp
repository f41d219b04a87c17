#include "framework/ui/html/dom_parser.h"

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

/// Drops the white space among the children that means nothing, and splits the remaining text into words, down the
/// whole tree. It needs the children's styles.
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
        } else {
            CorrectTextBoxes(child);
        }
        next = &child;
    }
    std::erase(children, nullptr);
}

}  // namespace

std::unique_ptr<CssBox> DomParser::GenerateCssTree(std::string html, const CssData& cssData,
                                                   std::string_view media) const {
    auto root = HtmlParser::ParseDocument(std::move(html), _cssParser.Canvas(), _videos);
    // The page's video frames write what their sites answer under the tree's lock, on other threads.
    const auto lock = root->LockTree();
    const CssData* inUse = &cssData;
    bool changed = false;
    std::optional<CssData> clone;
    CascadeParseStyles(*root, inUse, changed, media, clone);
    CascadeApplyStyles(*root, *inUse, "all");
    CorrectTextBoxes(*root);
    return root;
}

void DomParser::CascadeParseStyles(const CssBox& box, const CssData*& cssData, bool& cssDataChanged,
                                   std::string_view media, std::optional<CssData>& clone) const {
    if (box.HasTag("style") && !box.Boxes().empty()) {
        CloneCssData(cssData, cssDataChanged, clone);
        for (const auto& child : box.Boxes()) {
            if (child->Text()) _cssParser.ParseStyleSheet(*clone, *child->Text(), media);
        }
    }
    for (const auto& child : box.Boxes()) CascadeParseStyles(*child, cssData, cssDataChanged, media, clone);
}

void DomParser::CloneCssData(const CssData*& cssData, bool& cssDataChanged, std::optional<CssData>& clone) {
    if (cssDataChanged) return;
    cssDataChanged = true;
    clone = cssData->Clone();
    cssData = &*clone;
}

}  // namespace karvex::ui::html
