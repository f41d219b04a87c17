#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "framework/localization/modules/localization_language.h"

namespace karvex::localization {

/// Whether any character of the text is Arabic, plain or already shaped.
bool ContainsArabic(std::string_view text);

/// Names listed in one text for a label, joined by ", ". Arabic comes shaped in display order and is read from the
/// right, so there the first name stands rightmost and each is followed by an Arabic comma.
std::string JoinNames(std::vector<std::string> names);

/// A name that a player chose or the game server sent (a player's, a squad's), as a label draws it: Arabic written in
/// reading order is shaped into display order as the language files' Arabic is, around the toolkit's colour and style
/// codes that a name may carry, which keep their places. A name without Arabic, or already shaped, is left as it is.
/// Only for showing: the name that is stored, sent or compared stays as it was written.
std::string NameForDisplay(std::string_view name);

/// Prepares right-to-left texts for left-to-right labels, line by line, leaving their markup and placeholders intact.
class LocalizationSupport {
public:
    using ProcessorFunction = FunctionRef<std::string(std::string_view)>;

    static bool NeedsSupport(std::string_view languageName);
    static std::string ApplyLanguageSupport(std::string_view text, std::string_view languageName);
    /// Processes the pieces between a line's markup and mirrors their order; the markup keeps its own.
    static std::string ProcessWithSpecialCharacters(std::string_view text, ProcessorFunction processor);

private:
    static std::string ShapeArabicPiece(std::string_view piece);

    /// The languages whose texts are prepared, each with the processor of its pieces, in the same order.
    static constexpr std::string_view _supportedLanguages[] = {"Arabic"};
    static constexpr std::string (*_localizationProcessors[])(std::string_view) = {&ShapeArabicPiece};
};

namespace modules {

/// The module's variant, for labels that themselves run right to left: it also knows size and quoted colour tags.
class LocalizationSupport {
public:
    using ProcessorFunction = localization::LocalizationSupport::ProcessorFunction;

    static bool NeedsSupport(Language language);
    static std::string ApplyLanguageSupport(std::string_view text, Language language);
    /// Mirrors the order of the pieces only with `LocalizationManager::UseLegacyCanvasText`.
    static std::string ProcessWithSpecialCharacters(std::string_view text, ProcessorFunction processor);

private:
    static constexpr Language _supportedLanguages[] = {Language::Arabic};
};

}  // namespace modules
}  // namespace karvex::localization
