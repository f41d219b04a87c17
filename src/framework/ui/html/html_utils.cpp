#include "framework/ui/html/html_utils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "framework/ui/html/common_utils.h"

namespace karvex::ui::html::HtmlUtils {

using namespace CommonUtils;

namespace {

struct Entity {
    std::string_view name;
    char32_t code;
};

constexpr size_t LongestEntityName = 6;

// Sorted by name. "nbsp" is a plain space: labels wrap by themselves.
// clang-format off
constexpr Entity _decodeOnly[] = {
    {"AElig", 0x00C6}, {"Aacute", 0x00C1}, {"Acirc", 0x00C2}, {"Agrave", 0x00C0}, {"Alpha", 0x0391},
    {"Aring", 0x00C5}, {"Atilde", 0x00C3}, {"Auml", 0x00C4}, {"Beta", 0x0392}, {"Ccedil", 0x00C7}, {"Chi", 0x03A7},
    {"Dagger", 0x2021}, {"Delta", 0x0394}, {"ETH", 0x00D0}, {"Eacute", 0x00C9}, {"Ecirc", 0x00CA},
    {"Egrave", 0x00C8}, {"Eta", 0x0397}, {"Euml", 0x00CB}, {"Gamma", 0x0393}, {"Iacute", 0x00CD}, {"Icirc", 0x00CE},
    {"Igrave", 0x00CC}, {"Iota", 0x0399}, {"Iuml", 0x00CF}, {"Kappa", 0x039A}, {"Lambda", 0x039B}, {"Mu", 0x039C},
    {"Ntilde", 0x00D1}, {"Nu", 0x039D}, {"OElig", 0x0152}, {"Oacute", 0x00D3}, {"Ocirc", 0x00D4},
    {"Ograve", 0x00D2}, {"Omega", 0x03A9}, {"Oslash", 0x00D8}, {"Otilde", 0x00D5}, {"Ouml", 0x00D6},
    {"Phi", 0x03A6}, {"Pi", 0x03A0}, {"Prime", 0x2033}, {"Psi", 0x03A8}, {"Rho", 0x03A1}, {"Scaron", 0x0160},
    {"Sigma", 0x03A3}, {"THORN", 0x00DE}, {"Tau", 0x03A4}, {"Theta", 0x0398}, {"Uacute", 0x00DA}, {"Ucirc", 0x00DB},
    {"Ugrave", 0x00D9}, {"Uuml", 0x00DC}, {"Xi", 0x039E}, {"Yacute", 0x00DD}, {"Yuml", 0x0178}, {"Zeta", 0x0396},
    {"aacute", 0x00E1}, {"acirc", 0x00E2}, {"acute", 0x00B4}, {"aelig", 0x00E6}, {"agrave", 0x00E0},
    {"alpha", 0x03B1}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x0027}, {"aring", 0x00E5}, {"asymp", 0x2248},
    {"atilde", 0x00E3}, {"auml", 0x00E4}, {"bdquo", 0x201E}, {"beta", 0x03B2}, {"brvbar", 0x00A6}, {"bull", 0x2022},
    {"cap", 0x2229}, {"ccedil", 0x00E7}, {"cedil", 0x00B8}, {"cent", 0x00A2}, {"chi", 0x03C7}, {"circ", 0x02C6},
    {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0x00A9}, {"crarr", 0x21B5}, {"cup", 0x222A}, {"curren", 0x00A4},
    {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0x00B0}, {"delta", 0x03B4}, {"diams", 0x2666}, {"divide", 0x00F7},
    {"eacute", 0x00E9}, {"ecirc", 0x00EA}, {"egrave", 0x00E8}, {"empty", 0x2205}, {"equiv", 0x2261},
    {"eta", 0x03B7}, {"eth", 0x00F0}, {"euml", 0x00EB}, {"euro", 0x20AC}, {"exist", 0x2203}, {"fnof", 0x0192},
    {"forall", 0x2200}, {"frac12", 0x00BD}, {"frac14", 0x00BC}, {"frac34", 0x00BE}, {"gamma", 0x03B3},
    {"ge", 0x2265}, {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0x00ED}, {"icirc", 0x00EE},
    {"iexcl", 0x00A1}, {"igrave", 0x00EC}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x03B9}, {"iquest", 0x00BF},
    {"isin", 0x2208}, {"iuml", 0x00EF}, {"kappa", 0x03BA}, {"lambda", 0x03BB}, {"laquo", 0x00AB}, {"larr", 0x2190},
    {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A}, {"lowast", 0x2217}, {"loz", 0x25CA},
    {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"macr", 0x00AF}, {"mdash", 0x2014}, {"micro", 0x00B5},
    {"middot", 0x00B7}, {"minus", 0x2212}, {"mu", 0x03BC}, {"nabla", 0x2207}, {"nbsp", 0x0020}, {"ndash", 0x2013},
    {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0x00AC}, {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0x00F1},
    {"nu", 0x03BD}, {"oacute", 0x00F3}, {"ocirc", 0x00F4}, {"oelig", 0x0153}, {"ograve", 0x00F2}, {"oline", 0x203E},
    {"omega", 0x03C9}, {"oplus", 0x2295}, {"or", 0x2228}, {"ordf", 0x00AA}, {"ordm", 0x00BA}, {"oslash", 0x00F8},
    {"otilde", 0x00F5}, {"otimes", 0x2297}, {"ouml", 0x00F6}, {"para", 0x00B6}, {"part", 0x2202},
    {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x03C6}, {"pi", 0x03C0}, {"piv", 0x03D6}, {"plusmn", 0x00B1},
    {"pound", 0x00A3}, {"prime", 0x2032}, {"prod", 0x220F}, {"prop", 0x221D}, {"psi", 0x03C8}, {"radic", 0x221A},
    {"raquo", 0x00BB}, {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D}, {"reg", 0x00AE}, {"rfloor", 0x230B},
    {"rho", 0x03C1}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"scaron", 0x0161}, {"sdot", 0x22C5},
    {"sect", 0x00A7}, {"shy", 0x00AD}, {"sigma", 0x03C3}, {"sigmaf", 0x03C2}, {"sim", 0x223C}, {"spades", 0x2660},
    {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0x00B9}, {"sup2", 0x00B2},
    {"sup3", 0x00B3}, {"supe", 0x2287}, {"szlig", 0x00DF}, {"tau", 0x03C4}, {"there4", 0x2234}, {"theta", 0x03B8},
    {"thorn", 0x00FE}, {"tilde", 0x02DC}, {"times", 0x00D7}, {"trade", 0x2122}, {"uacute", 0x00FA},
    {"uarr", 0x2191}, {"ucirc", 0x00FB}, {"ugrave", 0x00F9}, {"uml", 0x00A8}, {"upsih", 0x03D2}, {"uuml", 0x00FC},
    {"xi", 0x03BE}, {"yacute", 0x00FD}, {"yen", 0x00A5}, {"yuml", 0x00FF}, {"zeta", 0x03B6},
};
// clang-format on
static_assert(std::size(_decodeOnly) == 223 && std::ranges::is_sorted(_decodeOnly, {}, &Entity::name));

/// A name of at most eight bytes as one number that sorts as the name does.
constexpr uint64_t Packed(std::string_view name) {
    uint64_t packed = 0;
    for (size_t index = 0; index < 8; ++index) {
        packed = packed << 8 | (index < name.size() ? static_cast<unsigned char>(name[index]) : 0);
    }
    return packed;
}

constexpr auto PackedDecodeOnlyNames = [] {
    std::array<uint64_t, std::size(_decodeOnly)> names{};
    for (size_t index = 0; index < names.size(); ++index) names[index] = Packed(_decodeOnly[index].name);
    return names;
}();
static_assert(LongestEntityName < 8 && std::ranges::is_sorted(PackedDecodeOnlyNames));

/// Copies the text, letting `decode` replace what starts at each `opener`. It answers how many bytes it took, or 0.
template <class Decode>
std::string ReplaceReferences(std::string_view text, std::string_view opener, Decode decode) {
    std::string result;
    result.reserve(text.size());
    for (size_t found; (found = text.find(opener)) != std::string_view::npos;) {
        result += text.substr(0, found);
        text.remove_prefix(found);
        const size_t taken = decode(text, result);
        if (taken == 0) result += text.front();
        text.remove_prefix(std::max<size_t>(taken, 1));
    }
    return result += text;
}

}  // namespace

/// Each reference is read where the page has it, and the search goes on after it. Older readers went on one place
/// past where the reference had stood in the text as changed: a reference that decoded to nothing there hid the one
/// right after it, so that "&#xD800;&#65;" kept its "&#65;" undecoded.
std::string DecodeHtmlCharByCode(std::string_view text) {
    return ReplaceReferences(text, "&#", [](std::string_view reference, std::string& result) {
        constexpr char32_t outOfRange = 0x110000;
        const bool hex = reference.size() > 3 && (reference[2] == 'x' || reference[2] == 'X');
        size_t end = hex ? 3 : 2;
        char32_t code = 0;
        // The value stops growing past the last code point: a long enough run of digits would otherwise wrap round
        // to a real character, so that a page's "&#18446744073709551681;" read as "A".
        for (; end < reference.size() && IsDigit(reference[end], hex); ++end) {
            code = std::min<char32_t>(code * (hex ? 16 : 10) + ToDigit(reference[end], hex), outOfRange);
        }
        if (code < outOfRange && (code < 0xD800 || code > 0xDFFF)) result += ToUtf8(code);
        return reference.substr(end).starts_with(';') ? end + 1 : end;
    });
}

std::string DecodeHtmlCharByName(std::string_view text) {
    return ReplaceReferences(text, "&", [](std::string_view reference, std::string& result) -> size_t {
        const size_t length = reference.substr(1, LongestEntityName + 1).find(';');
        if (length == std::string_view::npos) return 0;
        // Padding is zero bytes, so a name with one of its own would pass for a shorter one.
        if (length == 0 || reference.substr(1, length).find('\0') != std::string_view::npos) return 0;
        const uint64_t name = Packed(reference.substr(1, length));
        const auto found = std::ranges::lower_bound(PackedDecodeOnlyNames, name);
        if (found == PackedDecodeOnlyNames.end() || *found != name) return 0;
        result += ToUtf8(_decodeOnly[found - PackedDecodeOnlyNames.begin()].code);
        return length + 2;
    });
}

namespace {

std::string DecodeMarkupCharacters(std::string_view text) {
    static constexpr std::pair<std::string_view, char> _encodeDecode[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    return ReplaceReferences(text, "&", [](std::string_view reference, std::string& result) -> size_t {
        for (const auto& [encoded, character] : _encodeDecode) {
            if (!reference.starts_with(encoded)) continue;
            result += character;
            return encoded.size();
        }
        return 0;
    });
}

}  // namespace

bool IsSingleTag(std::string_view tagName) {
    static constexpr std::string_view _list[] = {"area", "base",  "basefont", "br",   "col",  "frame", "hr",
                                                 "img",  "input", "isindex",  "link", "meta", "param"};
    // Most names differ in length from all of these, which a search in order rules out fastest.
    return std::ranges::find(_list, tagName) != std::end(_list);
}

std::string DecodeHtml(std::string_view text) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    return DecodeMarkupCharacters(DecodeHtmlCharByName(DecodeHtmlCharByCode(text)));
}

}  // namespace karvex::ui::html::HtmlUtils
