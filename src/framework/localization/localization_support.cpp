#include "framework/localization/localization_support.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "base/strings.h"
#include "engine/text/shaped_text.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/localization.h"
#include "framework/localization/modules/localization_manager.h"

namespace karvex::localization {
namespace {

/// A token runs from `open` to the next `close`; without a `close` it is just `open`. With `digits`, only a run of one
/// or more decimal digits may stand between the two.
struct Markup {
    std::string_view open;
    std::string_view close;
    bool digits = false;
};

/// Besides the tags that the texts write out, a colour or a size whose value is a placeholder ("<color={0}>") stays a
/// tag: cut up, its pieces would be mirrored into the text around it.
constexpr Markup LabelMarkup[] = {{"[", "]"},         {"{", "}"},        {"<color=#", ">"},
                                  {"<color={", "}>"}, {"<size={", "}>"}, {"</size>"},
                                  {"</color>"},       {"<b>"},           {"</b>"}};
constexpr Markup ModuleMarkup[] = {
    {"[", "]"}, {"{", "}"},          {"<b>"},           {"<size=", ">", true}, {"</size>"},
    {"</b>"},   {"<color=\"#", ">"}, {"<color=#", ">"}, {"</color>"}};

using ProcessorFunction = LocalizationSupport::ProcessorFunction;

/// The length of the token that the text starts with, or 0.
std::size_t TokenLength(std::string_view text, std::span<const Markup> kinds) {
    for (const Markup& kind : kinds) {
        if (!text.starts_with(kind.open)) continue;
        const std::size_t close = text.find(kind.close, kind.open.size());
        if (close == std::string_view::npos) continue;
        const std::string_view inside = text.substr(kind.open.size(), close - kind.open.size());
        const auto isDigit = [](char character) { return character >= '0' && character <= '9'; };
        if (kind.digits && (inside.empty() || !std::ranges::all_of(inside, isDigit))) continue;
        return close + kind.close.size();
    }
    return 0;
}

/// A number's sign and percent sign are drawn with it, as the number is read the same way in any text: a placeholder
/// takes a "+" or "-" just before it (at the start of a word) and a "%" just after it, so that mirroring the pieces
/// around it does not move them to its other side. A dash right after another placeholder joins two numbers, as in a
/// range ("{1}-{2}"), and stays between them.
void TakeSignsOfNumber(std::string_view line, std::size_t pieceStart, std::size_t& at, std::size_t& length) {
    if (line[at] != '{') return;
    if (at + length < line.size() && line[at + length] == '%') ++length;
    const bool joinsNumbers = at >= 2 && at - 1 == pieceStart && line[at - 2] == '}';
    const bool signStartsWord = at > pieceStart && !joinsNumbers && (at - 1 == pieceStart || line[at - 2] == ' ');
    if (signStartsWord && (line[at - 1] == '+' || line[at - 1] == '-')) {
        --at;
        ++length;
    }
}

std::string ProcessLine(std::string_view line, std::span<const Markup> kinds, bool mirror, ProcessorFunction process) {
    std::vector<std::string> pieces;
    std::vector<std::string_view> tokens;
    std::size_t pieceStart = 0;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t length = TokenLength(line.substr(at), kinds);
        if (length > 0) {
            TakeSignsOfNumber(line, pieceStart, at, length);
            pieces.push_back(process(line.substr(pieceStart, at - pieceStart)));
            tokens.push_back(line.substr(at, length));
            pieceStart = at + length;
        }
        at += std::max<std::size_t>(length, 1);
    }
    pieces.push_back(process(line.substr(pieceStart)));
    if (mirror) std::ranges::reverse(pieces);

    std::string result = pieces.front();
    for (std::size_t i = 0; i < tokens.size(); ++i) result.append(tokens[i]).append(pieces[i + 1]);
    return result;
}

std::string ProcessLines(std::string_view text, std::span<const Markup> kinds, bool mirror, ProcessorFunction process) {
    std::string result;
    // A carriage return ends a line as well: left inside one, it would be shaped and mirrored with the words, and a
    // "\r\n" would come out with its two characters apart.
    while (true) {
        const std::size_t separator = text.find_first_of("\n\r|");
        result += ProcessLine(text.substr(0, separator), kinds, mirror, process);
        if (separator == std::string_view::npos) return result;
        result += text[separator];
        text.remove_prefix(separator + 1);
    }
}

}  // namespace

bool ContainsArabic(std::string_view text) {
    return std::ranges::any_of(ToUtf32(text), IsArabic);
}

std::string JoinNames(std::vector<std::string> names) {
    if (Localization::Language() != Localization::Arabic) return Join(names, ", ");
    std::ranges::reverse(names);
    return Join(names, " \u060C");
}

std::string NameForDisplay(std::string_view name) {
    if (!NeedsShaping(name)) return std::string(name);
    return LocalizationSupport::ProcessWithSpecialCharacters(name,
                                                             [](std::string_view piece) { return ShapeArabic(piece); });
}

std::string LocalizationSupport::ShapeArabicPiece(std::string_view piece) {
    return ShapeArabic(piece);
}

bool LocalizationSupport::NeedsSupport(std::string_view languageName) {
    return std::ranges::find(_supportedLanguages, languageName) != std::ranges::end(_supportedLanguages);
}

std::string LocalizationSupport::ApplyLanguageSupport(std::string_view text, std::string_view languageName) {
    static_assert(std::size(_supportedLanguages) == std::size(_localizationProcessors));
    const auto supported = std::ranges::find(_supportedLanguages, languageName);
    if (supported == std::ranges::end(_supportedLanguages)) return std::string(text);
    const auto process = _localizationProcessors[supported - std::ranges::begin(_supportedLanguages)];
    return ProcessWithSpecialCharacters(text, [process](std::string_view piece) { return process(piece); });
}

std::string LocalizationSupport::ProcessWithSpecialCharacters(std::string_view text, ProcessorFunction processor) {
    return ProcessLines(text, LabelMarkup, true, processor);
}

namespace modules {

bool LocalizationSupport::NeedsSupport(Language language) {
    return std::ranges::find(_supportedLanguages, language) != std::ranges::end(_supportedLanguages);
}

std::string LocalizationSupport::ApplyLanguageSupport(std::string_view text, Language language) {
    if (!NeedsSupport(language)) return std::string(text);
    return ProcessWithSpecialCharacters(text,
                                        [](std::string_view piece) { return ReverseCharacters(ShapeArabic(piece)); });
}

std::string LocalizationSupport::ProcessWithSpecialCharacters(std::string_view text, ProcessorFunction processor) {
    return ProcessLines(text, ModuleMarkup, *LocalizationManager::UseLegacyCanvasText, processor);
}

}  // namespace modules
}  // namespace karvex::localization
