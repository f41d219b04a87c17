#include "framework/ui/html/css_parser.h"

#include <algorithm>
#include <unordered_set>

#include "base/errors.h"
#include "framework/ui/html/common_utils.h"

namespace karvex::ui::html {
namespace {

// The sheet's patterns (the at-rules, a media header, a rule's selector and declarations) are found by scanning for
// braces rather than by regular expressions, so there is no cache of compiled expressions: the standard matcher
// recurses once a character, and a long sheet from a popup would overflow the loading thread's stack.

using namespace CommonUtils;

constexpr size_t NotFound = std::string_view::npos;
constexpr std::string_view MediaKeyword = "@media";
/// What ends a declaration.
constexpr std::string_view CssBlockSplitters = "};";
/// Trimmed from each selector of a list; this also strips the "<!--" and "-->" that old pages wrap their styles in.
constexpr std::string_view CssClassTrimChars = "\r\n\t -!<>";

/// The text without its comments. `storage` holds the result only when there was a comment to take out; a sheet
/// without one is read where it lies.
std::string_view RemoveComments(std::string_view text, std::string& storage) {
    if (text.find("/*") == NotFound) return text;
    storage.reserve(text.size());
    for (size_t start; (start = text.find("/*")) != NotFound;) {
        storage += text.substr(0, start);
        const size_t end = text.find("*/", start + 2);
        text = end == NotFound ? "" : text.substr(end + 2);
    }
    return storage += text;
}

std::string RemoveMediaBlocks(std::string_view text) {
    std::string result;
    for (size_t start; (start = text.find(MediaKeyword)) != NotFound;) {
        size_t end = NotFound;
        int depth = 0;
        for (size_t index = start; (index = text.find_first_of("{}", index + 1)) != NotFound;) {
            depth += text[index] == '{' ? 1 : -1;
            if (depth < 0) throw FormatError("A media block of the style sheet is closed before it is opened");
            if (text[index] == '}') end = index;
            if (depth == 0) break;
        }
        if (end == NotFound) break;
        result += text.substr(0, start);
        text.remove_prefix(end + 1);
    }
    return result += text;
}

/// Calls `take(selectors, declarations)` for each innermost pair of braces. The selectors of an inner rule start
/// right after the brace that opens its outer block: skipping one more character, as older readers did, took the
/// first letter off a rule written without a blank after that brace ("@MEDIA print{p{...}}" read as "{...}").
template <class Take>
void ForEachRule(std::string_view text, Take take) {
    size_t start = 0;
    size_t open = NotFound;
    for (size_t index = 0; (index = text.find_first_of("{}", index)) != NotFound; ++index) {
        if (text[index] == '{') {
            if (open != NotFound) start = open + 1;
            open = index;
            continue;
        }
        if (open != NotFound) take(text.substr(start, open - start), text.substr(open + 1, index - open - 1));
        start = index + 1;
        open = NotFound;
    }
}

/// The text from the next "@" through the brace that closes the first block after it; empty for none.
std::string_view GetCssAtRules(std::string_view text, size_t& position) {
    const size_t start = text.find('@', position);
    int depth = 0;
    for (size_t index = text.find('{', start); index != NotFound; index = text.find_first_of("{}", index + 1)) {
        depth += text[index] == '{' ? 1 : -1;
        if (depth > 0) continue;
        position = index;
        return text.substr(start, index + 1 - start);
    }
    return {};
}

std::vector<std::string_view> MediaNames(std::string_view atRule) {
    const size_t open = atRule.find_first_of("{}");
    const size_t nested = FindIgnoringCase(atRule, MediaKeyword, open);
    if (!atRule.starts_with(MediaKeyword) || atRule[open] != '{') return {};
    if (nested != NotFound && atRule[atRule.find_first_of("{}", nested)] == '{') return {};

    const std::string_view media = Strip(atRule.substr(MediaKeyword.size(), open - MediaKeyword.size()));
    if (media == "(orientation: landscape)") return {"landscape"};
    if (media == "(orientation: portrait)") return {"portrait"};
    // Each name reads the whole block again, so a name repeated is read once: a page's header of one name written
    // many times would otherwise cost its length times the block's.
    std::vector<std::string_view> names;
    std::unordered_set<std::string_view> seen;
    for (const std::string_view written : SplitValues(media, " ")) {
        const std::string_view name = Strip(written);
        if (!name.empty() && seen.insert(name).second) names.push_back(name);
    }
    return names;
}

CssDeclarations ParseCssBlockProperties(const CssParser& parser, std::string_view source) {
    CssDeclarations properties;
    while (!source.empty()) {
        size_t end = source.find_first_of(CssBlockSplitters);
        // A data address has a semicolon of its own, before its encoding.
        if (end != NotFound && source.substr(0, end).find("data:image") != NotFound) {
            end = source.find_first_of(CssBlockSplitters, end + 1);
        }
        const std::string_view declaration = source.substr(0, end);
        source = end == NotFound ? "" : source.substr(end + 1);

        const size_t colon = declaration.find(':');
        if (colon == NotFound) continue;
        const std::string_view value = Strip(declaration.substr(colon + 1));
        if (value.empty()) continue;
        parser.AddProperty(Lower(Strip(declaration.substr(0, colon))),
                           SubStringEquals(value, 0, 3, "url") ? std::string(value) : Lower(value), properties);
    }
    return properties;
}

/// A block for the selector, with these properties.
std::optional<CssBlock> ParseCssBlockSelector(std::string_view written, CssDeclarations properties) {
    const std::string lower = Lower(written);
    std::string_view selector = lower;
    std::string_view pseudoClass;
    if (const size_t colon = selector.find(':'); colon != NotFound && !selector.starts_with("::")) {
        pseudoClass = Strip(selector.substr(colon + 1));
        selector = Strip(selector.substr(0, colon));
    }
    if (!pseudoClass.empty() && pseudoClass != "link" && pseudoClass != "hover") return std::nullopt;

    constexpr std::string_view separators = " \t\r\n\f\v>";
    // Most selectors, and the tag names that inline styles are read for, are a subject alone.
    if (!selector.empty() && selector.find_first_of(separators) == NotFound) {
        return CssBlock(std::string(selector), std::move(properties), {}, pseudoClass == "hover");
    }
    const auto compounds = SplitValues(selector, separators);
    if (compounds.empty()) return std::nullopt;
    std::vector<CssBlockSelectorItem> steps;
    for (size_t index = compounds.size() - 1; index-- > 0;) {
        const std::string_view separator(compounds[index].end(), compounds[index + 1].begin());
        steps.emplace_back(std::string(compounds[index]), separator.find('>') != NotFound);
    }
    return CssBlock(std::string(compounds.back()), std::move(properties), std::move(steps), pseudoClass == "hover");
}

/// One rule, a block for each selector of its list. The cascade reads only "all", so a medium's rules go there too.
void FeedStyleBlock(const CssParser& parser, CssData& cssData, std::string_view selectors,
                    std::string_view declarations, std::string_view media) {
    const CssDeclarations properties = ParseCssBlockProperties(parser, declarations);
    for (const std::string_view selector : SplitValues(selectors, ",")) {
        const auto block = ParseCssBlockSelector(Strip(selector, CssClassTrimChars), properties);
        if (!block) continue;
        cssData.AddCssBlock(media, *block);
        if (media != "all") cssData.AddCssBlock("all", *block);
    }
}

void FeedStyleBlocks(const CssParser& parser, CssData& cssData, std::string_view rules, std::string_view media) {
    ForEachRule(rules, [&](std::string_view selectors, std::string_view declarations) {
        FeedStyleBlock(parser, cssData, selectors, declarations, media);
    });
}

}  // namespace

CssData CssParser::ParseStyleSheet(std::string_view stylesheet, bool combineWithDefault) const {
    // Combining asks the adapter for its default data: without one there is none to start from.
    if (combineWithDefault && !_adapter) throw ArgumentError("combining with the default style needs an adapter");
    CssData cssData = combineWithDefault ? _adapter->DefaultCssData().Clone() : CssData();
    if (!stylesheet.empty()) ParseStyleSheet(cssData, stylesheet, "all");
    return cssData;
}

void CssParser::ParseStyleSheet(CssData& cssData, std::string_view stylesheet, std::string_view media) const {
    std::string storage;
    const std::string_view text = RemoveComments(stylesheet, storage);
    FeedStyleBlocks(*this, cssData, RemoveMediaBlocks(text), "all");

    size_t position = 0;
    for (std::string_view atRule; !(atRule = GetCssAtRules(text, position)).empty();) {
        for (const std::string_view name : MediaNames(atRule)) {
            if (media == "all" || name == media) FeedStyleBlocks(*this, cssData, atRule, name);
        }
    }
}

std::optional<CssBlock> CssParser::ParseCssBlock(std::string_view className, std::string_view blockSource) const {
    return ParseCssBlockSelector(className, ParseCssBlockProperties(*this, blockSource));
}

}  // namespace karvex::ui::html
