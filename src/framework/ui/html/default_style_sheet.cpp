#include <span>
#include <string>

#include "framework/ui/html/css_parser.h"

namespace karvex::ui::html {
namespace {

/// A rule of the sheet: its selectors and its declarations, as every page has them.
struct DefaultRule {
    std::string_view selectors;
    std::string_view declarations;
};

// In their order. The rules for pseudo-classes other than links and hovering are dropped as they are read, and so are
// attribute selectors, which match no element: they stay as the sheet has them.
constexpr DefaultRule Rules[] = {
    {"html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, "
     "noframes, ol, p, ul, center, dir, menu, pre",
     "display: block"},
    {"li", "display: list-item"},
    {"head", "display: none"},
    {"table", "display: table"},
    {"tr", "display: table-row"},
    {"thead", "display: table-header-group"},
    {"tbody", "display: table-row-group"},
    {"tfoot", "display: table-footer-group"},
    {"col", "display: table-column"},
    {"colgroup", "display: table-column-group"},
    {"td, th", "display: table-cell"},
    {"caption", "display: table-caption"},
    {"th", "font-weight: bolder; text-align: center"},
    {"caption", "text-align: center"},
    {"body", "margin: 8px"},
    {"h1", "font-size: 2em; margin: .67em 0"},
    {"h2", "font-size: 1.5em; margin: .75em 0"},
    {"h3", "font-size: 1.17em; margin: .83em 0"},
    {"h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu", "margin: 1.12em 0"},
    {"h5", "font-size: .83em; margin: 1.5em 0"},
    {"h6", "font-size: .75em; margin: 1.67em 0"},
    {"h1, h2, h3, h4, h5, h6, b, strong", "font-weight: bolder;"},
    {"blockquote", "margin-left: 40px; margin-right: 40px"},
    {"i, cite, em, var, address", "font-style: italic"},
    {"pre, tt, code, kbd, samp", "font-family: monospace"},
    {"pre", "white-space: pre"},
    {"button, textarea, input, select", "display: inline-block"},
    {"big", "font-size: 1.17em"},
    {"small, sub, sup", "font-size: .83em"},
    {"sub", "vertical-align: sub"},
    {"sup", "vertical-align: super"},
    {"table", "border-spacing: 2px;"},
    {"thead, tbody, tfoot, tr", "vertical-align: middle"},
    {"td, th", "vertical-align: inherit"},
    {"s, strike, del", "text-decoration: line-through"},
    {"hr", "border: 1px inset;"},
    {"ol, ul, dir, menu, dd", "margin-left: 40px"},
    {"ol", "list-style-type: decimal"},
    {"ol ul, ul ol, ul ul, ol ol", "margin-top: 0; margin-bottom: 0"},
    {"ol ul, ul ul", "list-style-type: circle"},
    {"ul ul ul, ol ul ul, ul ol ul", "list-style-type: square"},
    {"u, ins", "text-decoration: underline"},
    {"br:before", "content: \"\\A\""},
    {":before, :after", "white-space: pre-line"},
    {"center", "text-align: center"},
    {":link, :visited", "text-decoration: underline"},
    {":focus", "outline: thin dotted invert"},
    {"BDO[DIR=\"ltr\"]", "direction: ltr; unicode-bidi: bidi-override"},
    {"BDO[DIR=\"rtl\"]", "direction: rtl; unicode-bidi: bidi-override"},
    {"*[DIR=\"ltr\"]", "direction: ltr; unicode-bidi: embed"},
    {"*[DIR=\"rtl\"]", "direction: rtl; unicode-bidi: embed"},
};

/// Only for paper, but read all the same: their blocks are filed under "print" and "all".
constexpr DefaultRule PrintRules[] = {
    {"h1", "page-break-before: always"},
    {"h1, h2, h3, h4, h5, h6", "page-break-after: avoid"},
    {"ul, ol, dl", "page-break-before: avoid"},
};

constexpr DefaultRule LaterRules[] = {
    {"a", "color: #0055BB; text-decoration:underline"},
    {"table", "border-color:#dfdfdf;"},
    {"td, th", "border-color:#dfdfdf; overflow: hidden;"},
    {"style, title, script, link, meta, area, base, param", "display:none"},
    {"hr",
     "border-top-color: #9A9A9A; border-left-color: #9A9A9A; border-bottom-color: #EEEEEE; border-right-color: "
     "#EEEEEE;"},
    {"pre", "font-size: 10pt; margin-top: 15px;"},
};

constexpr std::string_view TooltipDeclarations[] = {"border:solid 1px #767676;", "background-color:white;",
                                                    "background-gradient:#E4E5F0;", "padding: 8px;",
                                                    "Font: 9pt Tahoma;"};

std::string Written(std::span<const DefaultRule> rules, std::string_view indent = "") {
    std::string text;
    for (const auto& [selectors, declarations] : rules) {
        text.append(indent).append(selectors).append(" { ").append(declarations).append(" }\n");
    }
    return text;
}

}  // namespace

const std::string& DefaultStyleSheet() {
    static const std::string sheet = [] {
        std::string text = "/* The rules of every page, before its own. */\n" + Written(Rules);
        text += "@media print {\n" + Written(PrintRules, "    ") + "}\n";
        text += "/* The look of the older pages. */\n" + Written(LaterRules) + ".htmltooltip {";
        for (const std::string_view declaration : TooltipDeclarations) text.append(" ").append(declaration);
        return text + " }\n";
    }();
    return sheet;
}

}  // namespace karvex::ui::html
