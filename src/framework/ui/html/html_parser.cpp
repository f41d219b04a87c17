#include "framework/ui/html/html_parser.h"

#include <algorithm>

#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_box_frame.h"
#include "framework/ui/html/html_utils.h"

namespace karvex::ui::html::HtmlParser {
namespace {

using namespace CommonUtils;

constexpr size_t NotFound = std::string_view::npos;

/// Cuts the first `length` bytes, or all there are, off the text and answers them.
std::string_view Take(std::string_view& text, size_t length) {
    const std::string_view taken = text.substr(0, length);
    text.remove_prefix(taken.size());
    return taken;
}

/// The value after a name, if it has one. Older readers took the next attribute for the value of one without its own
/// ("disabled class='x'" lost its class) and dropped the character after a closing quote (the first letter of a
/// name that follows at once); here a name without '=' has the empty value, and only the quote is dropped.
std::string_view TakeAttributeValue(std::string_view& text) {
    Take(text, text.find_first_not_of(Blanks));
    if (!text.starts_with('=')) return {};
    Take(text, text.find_first_not_of(" \t\r\n\f\v="));
    if (!text.starts_with('"') && !text.starts_with('\'')) return Take(text, text.find_first_of(Blanks));

    const char quote = Take(text, 1).front();
    const std::string_view value = Take(text, text.find(quote));
    Take(text, 1);
    return value;
}

/// The tag's attributes; none when it has none.
std::optional<HtmlTag::AttributeMap> ExtractAttributes(std::string_view text) {
    std::optional<HtmlTag::AttributeMap> attributes;
    while (!(text = Strip(text)).empty()) {
        const std::string_view name = Take(text, text.find_first_of(" \t\r\n\f\v=", 1));
        if (!attributes) attributes.emplace();
        (*attributes)[Lower(name)] = HtmlUtils::DecodeHtml(TakeAttributeValue(text));
    }
    return attributes;
}

/// Builds the tree, with a cursor on the element that is open.
class TreeBuilder {
public:
    TreeBuilder(CssBox& root, const VideoSources& videos) : _root(root), _videos(videos) {}

    void Read() {
        for (size_t open; (open = _rest.find('<')) != NotFound;) {
            AddTextBox(open);
            if (_rest.starts_with("<!")) {
                SkipComment();
            } else if (!ParseHtmlTag()) {
                break;
            }
        }
        if (!IsBlank(_rest)) AddText(_root, _rest);
    }

private:
    /// A new box for a run of the page's text in the open element. The run is a view of the page, which the root
    /// keeps; the view checks that it lies within it.
    void AddText(CssBox& open, std::string_view text) {
        const std::string_view page = _root.Source();
        CssBox::CreateBox(&open).SetText(
            SubString(page, static_cast<int>(text.data() - page.data()), static_cast<int>(text.size())));
    }

    /// The text up to the next markup, if there is any, as a box of the open element.
    void AddTextBox(size_t length) {
        if (length > 0) AddText(*_current, Take(_rest, length));
    }

    /// Whether the marker is still to come. Knowing its last place keeps unclosed comments from costing a scan each.
    bool IsAhead(size_t lastPlace, size_t offset) const {
        return lastPlace != NotFound && lastPlace >= _root.Source().size() - _rest.size() + offset;
    }

    void SkipComment() {
        const bool isComment = _rest.starts_with("<!-");
        const std::string_view end = isComment ? "-->" : ">";
        const bool ends = IsAhead(isComment ? _lastCommentEnd : _lastTagEnd, 2);
        Take(_rest, ends ? _rest.find(end, 2) + end.size() : 2);
    }

    /// Answers false when the tag never ends, which leaves the rest as text.
    bool ParseHtmlTag() {
        if (!IsAhead(_lastTagEnd, 1)) return false;
        if (_rest[1] == '>' || IsWhiteSpace(_rest[1])) {
            Take(_rest, 2);
            return true;
        }
        std::string_view text = Take(_rest, _rest.find('>') + 1);
        text = text.substr(1, text.size() - 2);
        const bool isClosing = text.starts_with('/');
        if (isClosing) text.remove_prefix(1);
        const bool isSelfClosed = text.ends_with('/');
        if (isSelfClosed) text.remove_suffix(1);

        std::string name = Lower(Take(text, text.find_first_of(Blanks)));
        bool isSingle = HtmlUtils::IsSingleTag(name);
        if (isClosing) {
            if (!isSingle) Close(name);
            return true;
        }
        // A tag needs a name; markup without one ("</>" aside) is dropped.
        if (name.empty()) return true;
        isSingle |= isSelfClosed;
        Open(HtmlTag(std::move(name), isSingle, ExtractAttributes(text)));
        return true;
    }

    void Open(HtmlTag tag) {
        CssBox& box = CssBox::CreateBox(std::move(tag), *_current, _videos);
        if (box.Tag()->IsSingle()) return;
        if (++_depth <= MaxDepth) _current = &box;
        if (box.HasTag("style")) ReadStyleText(box);
    }

    void ReadStyleText(CssBox& style) {
        const size_t end = FindIgnoringCase(_rest, "</style>");
        const std::string_view text = Take(_rest, end);
        if (end == NotFound || text.empty()) return;
        AddText(style, text);
    }

    /// Closes the innermost open element of that name with all inside it; without one, the innermost element.
    void Close(std::string_view name) {
        if (_depth > MaxDepth) {
            --_depth;
            return;
        }
        const CssBox* parent = DomUtils::FindParent(_current->ParentBox(), name, _current);
        for (; parent && _current != parent; --_depth) _current = _current->ParentBox();
    }

    CssBox& _root;
    const VideoSources& _videos;
    CssBox* _current = &_root;
    int _depth = 0;
    std::string_view _rest = _root.Source();
    const size_t _lastTagEnd = _rest.rfind('>');
    const size_t _lastCommentEnd = _rest.rfind("-->");
};

}  // namespace

std::unique_ptr<CssBox> ParseDocument(std::string source, CssCanvas canvas, const VideoSources& videos) {
    auto root = CssBox::CreateBlock(std::move(source), canvas);
    TreeBuilder(*root, videos).Read();
    return root;
}

}  // namespace karvex::ui::html::HtmlParser

namespace karvex::ui::html::DomUtils {

const CssBox* FindParent(const CssBox* root, std::string_view tagName, const CssBox* box) {
    if (box && box->HasTag(tagName)) return root;
    for (const CssBox* open = root; open; open = open->ParentBox()) {
        if (open->HasTag(tagName)) return open->ParentBox();
    }
    return root;
}

}  // namespace karvex::ui::html::DomUtils
