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

constexpr size_t CacheLine = 64;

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

std::string CssRectWord::ToString() const {
    std::string shown;
    size_t characters = 0;
    for (size_t index = 0; index < _text.size(); ++characters) {
        const Character character = FastCharacterAt(_text, index);
        if (character.code == '\n') {
            shown += "\\n";
        } else if (IsBlankCharacter(character.code)) {
            shown += '-';
        } else {
            shown += _text.substr(index, character.length);
        }
        index += character.length;
    }
    return fmt::format("{} ({} char{})", shown, characters, characters == 1 ? "" : "s");
}

HtmlTag::HtmlTag(std::string name, bool isSingle, std::optional<AttributeMap> attributes)
    : _name(std::move(name)), _isSingle(isSingle), _attributes(std::move(attributes)) {
    if (_name.empty()) throw ArgumentError("name");
}

bool HtmlTag::HasAttribute(std::string_view attribute) const {
    if (!_attributes) return false;
    return HasUpper(attribute) ? _attributes->Find(Lower(attribute)) : _attributes->Find(attribute);
}

std::string_view HtmlTag::TryGetAttribute(std::string_view attribute, std::string_view defaultValue) const {
    if (!_attributes) return defaultValue;
    const std::string* value = HasUpper(attribute) ? _attributes->Find(Lower(attribute)) : _attributes->Find(attribute);
    return value ? std::string_view(*value) : defaultValue;
}

std::unique_ptr<CssBox> CssBox::CreateBlock(std::string source, CssCanvas canvas) {
    return std::unique_ptr<CssBox>(new CssBox(std::move(source), canvas));
}

CssBox::CssBox(std::string source, CssCanvas canvas)
    : CssBoxProperties(canvas), _source(std::move(source)), _treeLock(std::make_shared<std::recursive_mutex>()) {
    Set(CssProperty::Display, "block");
}

CssBox::CssBox(CssBox& parent, std::optional<HtmlTag> tag)
    : CssBoxProperties(parent.Canvas()), _parentBox(&parent), _htmltag(std::move(tag)) {}

CssBox::~CssBox() {
    // A box's property texts fill a dozen cache lines, which a tree's teardown, box after box, finds cold: asked for
    // all at once, they come in together rather than one after another as each text is let go.
    const auto* bytes = reinterpret_cast<const char*>(this);
    for (size_t offset = 0; offset < sizeof(CssBox); offset += CacheLine) __builtin_prefetch(bytes + offset);
    // The root ends its whole tree under the tree's lock, so that a frame writing its answer never sees a parent go.
    std::unique_lock<std::recursive_mutex> lock;
    if (_treeLock && !_parentBox) lock = LockTree();
    for (const auto& child : _boxes) child->_parentBox = nullptr;
    _boxes.clear();
}

const std::shared_ptr<std::recursive_mutex>& CssBox::TreeLock() const {
    const CssBox* root = this;
    while (root->_parentBox) root = root->_parentBox;
    return root->_treeLock;
}

CssBox& CssBox::CreateBox(HtmlTag tag, CssBox& parent, const VideoSources& videos) {
    if (tag.Name() == "img") return Append<CssBoxImage>(parent, std::move(tag));
    if (tag.Name() == "iframe") return CssBoxFrame::Create(parent, std::move(tag), videos);
    if (tag.Name() == "hr") return Append<CssBoxHr>(parent, std::move(tag));
    return Append(parent, std::move(tag));
}

CssBox& CssBox::CreateBox(CssBox* parent, std::optional<HtmlTag> tag, const CssBox* before) {
    if (!parent) throw ArgumentError("parent");
    CssBox& box = Append(*parent, std::move(tag));
    box.InheritStyle(parent, false);
    if (before) box.SetBeforeBox(*before);
    return box;
}

CssRectImage& CssBox::AddImageWord() {
    auto word = std::make_unique<CssRectImage>(*this);
    CssRectImage& made = *word;
    _boxWords.push_back(std::move(word));
    return made;
}

void CssBox::SetBeforeBox(const CssBox& before) {
    if (!_parentBox || before._parentBox != _parentBox) throw ArgumentError("before box doesn't exist on parent");
    auto& siblings = _parentBox->_boxes;
    const auto find = [&](const CssBox* box) {
        return std::ranges::find(siblings, box, &std::shared_ptr<CssBox>::get);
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

void CssBox::Dispose() {
    if (_imageLoadHandler) _imageLoadHandler->Dispose();
    for (const auto& child : _boxes) child->Dispose();
}

void CssBoxImage::Dispose() {
    if (_imageLoadHandler) _imageLoadHandler->Dispose();
    CssBox::Dispose();
}

void CssBox::ParseToWords() {
    _boxWords.clear();
    const std::string_view text = Text().value_or("");
    const bool preserve = WhiteSpace() == "pre" || WhiteSpace() == "pre-wrap";
    const bool keepNewlines = preserve || WhiteSpace() == "pre-line";
    const bool breakAll = WordBreak() == "break-all";
    _boxWords.reserve(EstimateWords(text, preserve, keepNewlines));

    for (size_t start = 0, end = 0; start < text.size(); start = end) {
        // A line feed is always a line break, also under "break-all", which splits words only: taken there as a
        // one-character word, a line feed in text whose white space collapses would still break the line.
        if (text[start] == '\r' || text[start] == '\n') {
            if (text[start] == '\n' && keepNewlines)
                _boxWords.push_back(std::make_unique<CssRectWord>(*this, "\n", false, false));
            end = start + 1;
        } else if (end = SkipBlanks(text, start); end > start) {
            if (preserve) {
                _boxWords.push_back(
                    std::make_unique<CssRectWord>(*this, std::string(text.substr(start, end - start)), false, false));
            }
        } else {
            end = SkipWord(text, start, breakAll);
            const bool spaceBefore = start > 0 && _boxWords.empty();
            const bool spaceAfter = end < text.size() && IsBlankCharacter(FastCharacterAt(text, end).code);
            _boxWords.push_back(std::make_unique<CssRectWord>(*this,
                                                              HtmlUtils::DecodeHtml(text.substr(start, end - start)),
                                                              !preserve && spaceBefore, !preserve && spaceAfter));
        }
    }
}

RPoint CssBox::GetActualLocation(std::string_view x, std::string_view y) {
    const HtmlContainerInt* container = HtmlContainer();
    if (!container) return Location();
    const double em = ActualFont().Height();
    return {CssValueParser::ParseLength(x, container->PageSize().width, em, "", false, false, false),
            CssValueParser::ParseLength(y, container->PageSize().height, em, "", false, false, false)};
}

std::string CssBox::ToString() const {
    const std::string name = (_parentBox ? "" : "Root: ") + (_htmltag ? _htmltag->ToString() : "anon");
    if (IsBlock()) return fmt::format("{} Block {}, Children:{}", name, FontSize(), _boxes.size());
    if (Display() == "none") return name + " None";
    return fmt::format("{} {}: {}", name, Display(), Text().value_or(""));
}

}  // namespace karvex::ui::html
