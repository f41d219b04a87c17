#include "framework/ui/html/css_box.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/errors.h"
#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_box_frame.h"
#include "framework/ui/html/css_value_parser.h"
#include "framework/ui/html/html_container.h"
#include "framework/ui/html/html_utils.h"

namespace karvex::ui::html {
namespace {

using namespace CommonUtils;

/// Where the run of white space at `index` ends. A line feed is not part of it.
size_t SkipBlanks(std::string_view text, size_t index) {
    while (index < text.size() && text[index] != '\n') {
        const Character character = FastCharacterAt(text, index);
        if (!IsBlankCharacter(character.code)) break;
        index += character.length;
    }
    return index;
}

/// Where the word at `index` ends: before white space, or after a hyphen or an ideograph.
size_t SkipWord(std::string_view text, size_t index, bool breakAll) {
    while (index < text.size()) {
        const Character character = FastCharacterAt(text, index);
        if (IsBlankCharacter(character.code)) break;
        index += character.length;
        if (breakAll || character.code == '-' || IsAsianCharecter(character.code)) break;
    }
    return index;
}

/// About as many words as the text will have, so that they are seldom moved: the runs between ASCII white space,
/// and where white space is kept, the runs of it and the line feeds as well. Each byte is read on its own, which
/// lets the compiler read many at a time.
size_t EstimateWords(std::string_view text, bool keepBlanks, bool keepNewlines) {
    const auto isBlank = [](char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); };
    size_t words = !text.empty() && !isBlank(text[0]);
    for (size_t index = 1; index < text.size(); ++index) words += isBlank(text[index - 1]) && !isBlank(text[index]);
    if (!keepBlanks && !keepNewlines) return words;
    for (size_t index = 0; index < text.size(); ++index) {
        const bool startsBlanks = isBlank(text[index]) && (index == 0 || !isBlank(text[index - 1]));
        words += (keepBlanks && startsBlanks) + (keepNewlines && text[index] == '\n');
    }
    return words;
}

}  // namespace

std::string CssRect::ToString() const {
    if (!text) return "Image";
    std::string shown;
    size_t characters = 0;
    for (size_t index = 0; index < text->size(); ++characters) {
        const Character character = FastCharacterAt(*text, index);
        if (character.code == '\n') {
            shown += "\\n";
        } else if (IsBlankCharacter(character.code)) {
            shown += '-';
        } else {
            shown += text->substr(index, character.length);
        }
        index += character.length;
    }
    return fmt::format("{} ({} char{})", shown, characters, characters == 1 ? "" : "s");
}

const std::string* HtmlTag::FindAttribute(std::string_view attribute) const {
    return HasUpper(attribute) ? attributes.Find(Lower(attribute)) : attributes.Find(attribute);
}

std::unique_ptr<CssBox> CssBox::CreateBlock(std::string source, CssCanvas canvas) {
    return std::unique_ptr<CssBox>(new CssBox(std::move(source), canvas));
}

CssBox::CssBox(std::string source, CssCanvas canvas) : CssBoxProperties(canvas), _source(std::move(source)) {
    Set(CssProperty::Display, "block");
}

CssBox::CssBox(CssBox& parent, std::optional<HtmlTag> tag)
    : CssBoxProperties(parent.Canvas()), _parentBox(&parent), _htmltag(std::move(tag)) {}

CssBox& CssBox::CreateBox(HtmlTag tag, CssBox& parent, const VideoSources& videos) {
    if (tag.name == "img") return parent.CreateBox<CssBoxImage>(std::move(tag));
    if (tag.name == "iframe") return parent.CreateBox<CssBoxFrame>(std::move(tag), videos);
    if (tag.name == "hr") return parent.CreateBox<CssBoxHr>(std::move(tag));
    return parent.CreateBox(std::move(tag));
}

CssBox& CssBox::CreateTextBox(std::string_view text) {
    CssBox& box = CreateBox(std::nullopt);
    box.SetText(text);
    box.InheritStyle(this, false);
    return box;
}

void CssBox::SetBeforeBox(const CssBox& before) {
    if (!_parentBox || before._parentBox != _parentBox) throw ArgumentError("before box doesn't exist on parent");
    auto& siblings = _parentBox->_boxes;
    const auto find = [&](const CssBox* box) {
        return std::ranges::find(siblings, box, &std::unique_ptr<CssBox>::get);
    };
    // The box ends just before `before` from either side. Taking it out and putting it in at the place that `before`
    // had would put a box that stood earlier just after it instead; for a new box, which stands last, both agree.
    const auto from = find(this);
    const auto to = find(&before);
    if (to < from) std::rotate(to, from, from + 1);
    if (from < to) std::rotate(from, from + 1, to);
}

HtmlContainerInt* CssBox::HtmlContainer() const {
    if (!_htmlContainer && _parentBox) _htmlContainer = _parentBox->HtmlContainer();
    return _htmlContainer;
}

bool CssBox::IsInline() const {
    return (Display() == "inline" || Display() == "inline-block") && !IsBrElement();
}

std::string_view CssBox::GetAttribute(std::string_view attribute, std::string_view defaultValue) const {
    return _htmltag ? _htmltag->TryGetAttribute(attribute, defaultValue) : defaultValue;
}

void CssBox::ParseToWords() {
    _boxWords.clear();
    const std::string_view text = _text.value_or("");
    const bool preserve = WhiteSpace() == "pre" || WhiteSpace() == "pre-wrap";
    const bool keepNewlines = preserve || WhiteSpace() == "pre-line";
    const bool breakAll = WordBreak() == "break-all";
    _boxWords.reserve(EstimateWords(text, preserve, keepNewlines));

    for (size_t start = 0, end = 0; start < text.size(); start = end) {
        // A line feed is always a line break, also under "break-all", which splits words only: taken there as a
        // one-character word, a line feed in text whose white space collapses would still break the line.
        if (text[start] == '\r' || text[start] == '\n') {
            if (text[start] == '\n' && keepNewlines) _boxWords.emplace_back("\n");
            end = start + 1;
        } else if (end = SkipBlanks(text, start); end > start) {
            if (preserve) _boxWords.emplace_back(std::string(text.substr(start, end - start)));
        } else {
            end = SkipWord(text, start, breakAll);
            const bool spaceBefore = start > 0 && _boxWords.empty();
            const bool spaceAfter = end < text.size() && IsBlankCharacter(FastCharacterAt(text, end).code);
            _boxWords.emplace_back(HtmlUtils::DecodeHtml(text.substr(start, end - start)), !preserve && spaceBefore,
                                   !preserve && spaceAfter);
        }
    }
}

RPoint CssBox::GetActualLocation(std::string_view x, std::string_view y) {
    const HtmlContainerInt* container = HtmlContainer();
    if (!container) return Location();
    const double em = ActualFont().Height();
    return {CssValueParser::ParseLength(x, {container->PageSize().width, em, Canvas()}),
            CssValueParser::ParseLength(y, {container->PageSize().height, em, Canvas()})};
}

std::string CssBox::ToString() const {
    const std::string name = (_parentBox ? "" : "Root: ") + (_htmltag ? "<" + _htmltag->name + ">" : "anon");
    if (IsBlock()) return fmt::format("{} Block {}, Children:{}", name, FontSize(), _boxes.size());
    if (Display() == "none") return name + " None";
    return fmt::format("{} {}: {}", name, Display(), _text.value_or(""));
}

}  // namespace karvex::ui::html
