#include "framework/ui/html/dom_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "base/errors.h"
#include "base/function_ref.h"
#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_box.h"
#include "framework/ui/html/css_parser.h"
#include "framework/ui/html/css_value_parser.h"
#include "framework/ui/html/html_container.h"

namespace karvex::ui::html {

using namespace CommonUtils;
using enum CssProperty;

namespace {

/// The only "display" that a table element accepts; empty for other elements.
std::string_view TableDisplay(const CssBox& box) {
    static constexpr std::pair<std::string_view, std::string_view> tableDisplays[] = {
        {"table", "table"},
        {"tr", "table-row"},
        {"tbody", "table-row-group"},
        {"thead", "table-header-group"},
        {"tfoot", "table-footer-group"},
        {"td", "table-cell"},
        {"th", "table-cell"},
        {"caption", "table-caption"},
        {"col", "table-column"},
        {"colgroup", "table-column-group"}};
    for (const auto& [tag, display] : tableDisplays) {
        if (box.HasTag(tag)) return display;
    }
    return {};
}

}  // namespace

/// Whether the box may take the value: a table element takes only its own display, wherever it comes from. The key is
/// the property's id, which the sheet found once from its CSS name.
bool DomParser::IsStyleOnElementAllowed(const CssBox& box, CssProperty key, std::string_view value) {
    if (key != Display || !box.Tag()) return true;
    const std::string_view display = TableDisplay(box);
    return display.empty() || value == display;
}

namespace {

bool IsTextShadowSlot(CssProperty property) {
    return property >= TextShadowTopX && property <= TextShadowLeftColor;
}

}  // namespace

std::string DomParser::TranslateLength(const std::string& htmlLength) {
    return CssLength(htmlLength).HasError() ? htmlLength + "px" : htmlLength;
}

namespace {

void SetAll(CssBox& box, std::initializer_list<CssProperty> properties, const CssText& value) {
    for (const CssProperty property : properties) box.Set(property, value);
}

CssText Share(std::string text) {
    return CssText(std::move(text));
}

}  // namespace

/// A table's cells are the "td" of its rows, and the children of the rows of its row groups.
void DomParser::SetForAllCells(CssBox& table, FunctionRef<void(CssBox&)> action) {
    for (const auto& child : table.Boxes()) {
        for (const auto& grandchild : child->Boxes()) {
            if (grandchild->HasTag("td")) {
                action(*grandchild);
            } else {
                for (const auto& cell : grandchild->Boxes()) action(*cell);
            }
        }
    }
}

/// Every cell of the table gets a solid border of that width on all four sides.
void DomParser::ApplyTableBorder(CssBox& table, std::string_view border) {
    SetForAllCells(table, [&](CssBox& cell) { cell.SetAllBorders("solid", border, ""); });
}

/// Every cell of the table gets the padding on all four sides.
void DomParser::ApplyTablePadding(CssBox& table, const std::string& padding) {
    const CssText length = Share(TranslateLength(padding));
    SetForAllCells(table,
                   [&](CssBox& cell) { SetAll(cell, {PaddingLeft, PaddingTop, PaddingRight, PaddingBottom}, length); });
}

namespace {

void TranslateBorder(CssBox& box, const std::string& value) {
    const bool isTable = box.HasTag("table");
    if (!isTable || (!value.empty() && value != "0")) box.SetAllBorders("solid", "", "");
    SetAll(box, {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth},
           Share(DomParser::TranslateLength(value)));
    if (isTable && value != "0") DomParser::ApplyTableBorder(box, "1px");
}

void TranslateAttribute(CssBox& box, std::string_view name, const std::string& value) {
    static constexpr std::pair<std::string_view, CssProperty> keywords[] = {{"bgcolor", BackgroundColor},
                                                                            {"bordercolor", BorderTopColor},
                                                                            {"bordercolor", BorderRightColor},
                                                                            {"bordercolor", BorderBottomColor},
                                                                            {"bordercolor", BorderLeftColor},
                                                                            {"color", Color},
                                                                            {"dir", Direction},
                                                                            {"valign", VerticalAlign}};
    static constexpr std::pair<std::string_view, CssProperty> lengths[] = {
        {"cellspacing", BorderSpacing}, {"height", Height},        {"hspace", MarginLeft},
        {"hspace", MarginRight},        {"max-height", MaxHeight}, {"max-width", MaxWidth},
        {"vspace", MarginTop},          {"vspace", MarginBottom},  {"width", Width}};
    for (const auto& [attribute, property] : keywords) {
        if (name == attribute) box.Set(property, Lower(value));
    }
    for (const auto& [attribute, property] : lengths) {
        if (name == attribute) box.Set(property, DomParser::TranslateLength(value));
    }

    if (name == "align") {
        const bool horizontal = value == "left" || value == "center" || value == "right" || value == "justify";
        box.Set(horizontal ? TextAlign : VerticalAlign, Lower(value));
    } else if (name == "background") {
        // Kept in its case, as "url()" values are: it names a file.
        box.Set(BackgroundImage, value);
    } else if (name == "border") {
        TranslateBorder(box, value);
    } else if (name == "cellpadding") {
        DomParser::ApplyTablePadding(box, value);
    } else if (name == "face") {
        box.Set(FontFamily, CssParser::ParseFontFamily(value));
    } else if (name == "nowrap") {
        box.Set(WhiteSpace, "nowrap");
    } else if (name == "size" && box.HasTag("hr")) {
        box.Set(Height, DomParser::TranslateLength(value));
    } else if (name == "size" && box.HasTag("font")) {
        box.Set(FontSize, value);
    }
}

}  // namespace

/// The presentational attributes, in the order of the tag.
void DomParser::TranslateAttributes(const HtmlTag& tag, CssBox& box) {
    if (!tag.HasAttributes()) return;
    for (const auto& [name, value] : *tag.Attributes()) TranslateAttribute(box, name, value);
}

namespace {

/// Underlines and the like are handed down until they reach text.
void PassDecorationDown(CssBox& box) {
    if (box.TextDecoration().empty() || box.Text()) return;
    for (const auto& child : box.Boxes()) child->SetFromParent(TextDecoration);
    box.Set(TextDecoration, CssText());
}

/// Counts the names that open elements answer to, by a hash of each name. Where a count is 0, no open element
/// answers to any name of that hash, so a selector that needs one fails without a walk up the ancestors.
class AncestorFilter {
public:
    void Add(std::span<const std::string> names) {
        for (const std::string& name : names) ++_counts[Slot(name)];
    }
    void Remove(std::span<const std::string> names) {
        for (const std::string& name : names) --_counts[Slot(name)];
    }
    bool MayHave(const CssBlockSelectorItem& step) const { return _counts[step.NameHash() % 1024] > 0; }

private:
    static size_t Slot(std::string_view name) { return CssBlockSelectorItem::HashName(name) % 1024; }

    std::array<uint32_t, 1024> _counts{};
};

/// One walk over a tree. The names of the open elements and the walk's budget are the walk's own, so that the parser
/// that starts it shares nothing mutable between the threads that use it.
class Cascade {
public:
    Cascade(const CssParser& cssParser, const CssData& cssData, std::string_view media)
        : _cssParser(cssParser), _cssData(cssData), _media(media), _universalBlocks(cssData.GetCssBlock("*", media)) {}

    void Apply(CssBox& box) {
        box.InheritStyle(box.ParentBox(), false);
        const HtmlTag* tag = box.Tag() ? &*box.Tag() : nullptr;
        // Looked up once, for the element's own rules and for those of the elements inside it.
        const std::optional<std::string_view> classes = Attribute(tag, "class");
        const std::optional<std::string_view> id = Attribute(tag, "id");
        if (tag) ApplyToElement(box, *tag, classes, id);
        PassDecorationDown(box);
        Spend(box.FontSize().size());

        if (tag) {
            _filter.Add(_ancestors.emplace_back(NamesOf(*tag, classes, id)));
        }
        for (const auto& child : box.Boxes()) Apply(*child);
        if (tag) {
            _filter.Remove(_ancestors.back());
            _ancestors.pop_back();
        }
    }

private:
    /// The selector steps that match an element. Its "class" counts whole, so one with two classes matches neither.
    using Names = std::vector<std::string>;

    static std::optional<std::string_view> Attribute(const HtmlTag* tag, std::string_view name) {
        if (!tag || !tag->HasAttribute(name)) return std::nullopt;
        return tag->TryGetAttribute(name);
    }

    static Names NamesOf(const HtmlTag& tag, std::optional<std::string_view> classes,
                         std::optional<std::string_view> id) {
        Names names;
        names.reserve(4);
        names.push_back(tag.Name());
        if (classes) {
            names.push_back("." + Lower(*classes));
            names.push_back(tag.Name() + names.back());
        }
        if (id) names.push_back("#" + Lower(*id));
        return names;
    }

    void ApplyToElement(CssBox& box, const HtmlTag& tag, std::optional<std::string_view> classes,
                        std::optional<std::string_view> id) {
        AssignCssBlocks(box, "*", _universalBlocks);
        AssignCssBlocks(box, tag.Name());
        if (classes) AssignClassCssBlocks(box, tag, *classes);
        if (id) AssignCssBlocks(box, "#" + std::string(*id));
        DomParser::TranslateAttributes(tag, box);
        if (const auto style = Attribute(&tag, "style")) {
            if (const auto block = _cssParser.ParseCssBlock(tag.Name(), std::string(*style)))
                AssignCssBlock(box, *block);
        }
    }

    /// For each class in turn, its blocks and then those of the tag with it. Only spaces separate classes.
    void AssignClassCssBlocks(CssBox& box, const HtmlTag& tag, std::string_view classList) {
        for (size_t start = 0, end = 0; start < classList.size(); start = end + 1) {
            end = std::min(classList.find(' ', start), classList.size());
            if (end == start) continue;
            const std::string key = "." + std::string(classList.substr(start, end - start));
            AssignCssBlocks(box, key);
            AssignCssBlocks(box, tag.Name() + key);
        }
    }

    void AssignCssBlocks(CssBox& box, std::string_view key) {
        AssignCssBlocks(box, key, _cssData.GetCssBlock(key, _media));
    }

    void AssignCssBlocks(CssBox& box, std::string_view key, const std::deque<CssBlock>& blocks) {
        Spend(key.size());
        for (const CssBlock& block : blocks) {
            if (!IsBlockAssignableToBox(box, block)) continue;
            if (!block.Hover()) {
                AssignCssBlock(box, block);
            } else if (HtmlContainerInt* container = box.HtmlContainer()) {
                container->AddHoverBox(box, block);
            }
        }
    }

    bool IsBlockAssignableToBox(const CssBox& box, const CssBlock& block) {
        Spend(1);
        if (!block.Selectors().empty()) return IsBlockAssignableToBoxWithSelector(block);
        return block.Class() != "a" || box.Tag()->HasAttribute("href");
    }

    /// Whether the open elements, nearest first, hold each of the block's steps in turn.
    bool IsBlockAssignableToBoxWithSelector(const CssBlock& block) {
        for (const auto& step : block.Selectors()) {
            if (!_filter.MayHave(step)) return false;
        }
        auto ancestor = _ancestors.rbegin();
        for (const CssBlockSelectorItem& step : block.Selectors()) {
            const std::string& name = step.Class();
            for (bool matches = false; !matches; ++ancestor) {
                if (ancestor == _ancestors.rend()) return false;
                Spend(1 + name.size() / 64);
                matches = std::ranges::find(*ancestor, name) != ancestor->end();
                if (!matches && step.DirectParent()) return false;
            }
        }
        return true;
    }

    // The declarations name their properties by id, found once from the CSS name as the sheet was read, and are set
    // through the box's setter for that id; a name that no box property has was dropped then, as a setter by name
    // would ignore it, so there is no lookup by name on each box.
    void AssignCssBlock(CssBox& box, const CssBlock& block) {
        for (const auto& [property, value] : block.Properties()) {
            // A shadow slot has no value to take from the parent, so "inherit" clears it.
            const bool inherits = *value == "inherit";
            const std::string_view text = !inherits                    ? std::string_view(*value)
                                          : IsTextShadowSlot(property) ? ""
                                                                       : box.ParentBox()->Get(property);
            if (!DomParser::IsStyleOnElementAllowed(box, property, text)) {
                // A page's rule for the element merges into the default one and takes its place, so the element
                // would be left with no display of its own: it keeps the one it accepts.
                box.Set(Display, TableDisplay(box));
                continue;
            }
            const bool isRead = property == FontSize || property == LineHeight || property == TextIndent ||
                                property == WordSpacing || property == CornerRadius;
            Spend(isRead ? 20 + text.size() + box.FontSize().size() : 1);
            if (!inherits) {
                box.Set(property, value);
            } else if (IsTextShadowSlot(property)) {
                box.Set(property, CssText());
            } else {
                box.SetFromParent(property);
            }
        }
    }

    /// Rules times elements times depth has no natural bound, and pages come from outside.
    void Spend(size_t steps) {
        if (steps > _stepsLeft) throw FormatError("The page is too complex to style");
        _stepsLeft -= steps;
    }

    const CssParser& _cssParser;
    const CssData& _cssData;
    std::string_view _media;
    /// Every element looks these up.
    const std::deque<CssBlock>& _universalBlocks;
    std::vector<Names> _ancestors;
    AncestorFilter _filter;
    size_t _stepsLeft = 20'000'000;
};

}  // namespace

void DomParser::CascadeApplyStyles(CssBox& box, const CssData& cssData, std::string_view media) const {
    Cascade(_cssParser, cssData, media).Apply(box);
}

}  // namespace karvex::ui::html
