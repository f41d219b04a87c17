#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/signal.h"
#include "engine/scene/global.h"

namespace karvex::localization {

/// The one door through which a text key becomes the text that the player reads. It sets itself up on first use.
class Localization {
public:
    static constexpr std::string_view English = "English";
    static constexpr std::string_view Arabic = "Arabic";
    static constexpr std::string_view ChineseSoft = "ChineseSoft";
    static constexpr std::string_view ChineseSimplified = "ChineseSimplified";
    static constexpr std::string_view ChineseTraditional = "ChineseTraditional";
    static constexpr std::string_view French = "French";
    static constexpr std::string_view German = "German";
    static constexpr std::string_view Italian = "Italian";
    static constexpr std::string_view Japanese = "Japanese";
    static constexpr std::string_view Korean = "Korean";
    static constexpr std::string_view Portuguese = "Portuguese";
    static constexpr std::string_view Russian = "Russian";
    static constexpr std::string_view Spanish = "Spanish";
    static constexpr std::string_view Turkish = "Turkish";

    /// The text in the current language, else in English, else the key itself. Arabic comes shaped for a label.
    static std::string Get(std::string_view key);
    /// Whether the current language or English has the key.
    static bool Exists(std::string_view key);

    /// The text with its "{0}" places filled. One that does not fit the arguments is logged, and English is tried.
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        const FormatArgument arguments[] = {FormatArgument(args)..., FormatArgument()};
        return FormatList(key, {arguments, sizeof...(Args)});
    }
    static std::string FormatList(std::string_view key, std::span<const FormatArgument> arguments);

    static void Initialize(std::string_view language);
    /// One of the names above; empty until the first selection completes.
    static const std::string& Language();
    /// Selects the language unless it is the current one. Throws KeyNotFoundError for a name that is not known.
    /// It is the setter of the current language as well as the selection: the setter of a property `Language` is
    /// `SetLanguage`, which is also the selection's name, with the same argument, and C++ cannot hold two such
    /// functions. Every caller sets the current language (the start and each resume), so the one function does what
    /// the setter does.
    static void SetLanguage(std::string_view language);
    /// Raised with the language's name after each completed selection.
    static Signal<const std::string&>& LanguageSelectedEvent();

    static std::span<const std::string_view> KnownLanguages();
    /// The id that names a language's files: "pt-BR" for "Portuguese".
    static std::string_view LanguageId(std::string_view language);
    /// How the current language writes numbers and dates; "en-US" when there is none.
    static const Culture& CurrentCulture();
    static bool StringsLoaded();

    /// Raised when `Get` or `Format` has to answer with the key; the screen driver's watchdog reports such screens.
    static Signal<std::string_view>& KeyMissed();

private:
    static void CompleteSelection(const std::string& language);

    /// The fourteen names in their order, and the id of each at the same place.
    static const std::array<std::string_view, 14> _knownLanguages;
    static const std::array<std::string_view, 14> _languageId;
    static inline Global<std::string> _language;
    static inline Global<Signal<const std::string&>> _languageSelectedEvent;
};

/// A source of texts, for screens that take theirs as a dependency. Sources give `FormatList`: no template is virtual.
class ILocalization {
public:
    virtual ~ILocalization() = default;

    virtual std::string Get(std::string_view key) const = 0;
    virtual std::string FormatList(std::string_view key, std::span<const FormatArgument> values) const = 0;

    template <class... Args>
    std::string Format(std::string_view key, const Args&... values) const {
        const FormatArgument arguments[] = {FormatArgument(values)..., FormatArgument()};
        return FormatList(key, {arguments, sizeof...(Args)});
    }
};

/// The game's own texts as an `ILocalization`.
class WidgetLocalizationAdapter : public ILocalization {
public:
    std::string Get(std::string_view key) const override;
    std::string FormatList(std::string_view key, std::span<const FormatArgument> values) const override;
};

}  // namespace karvex::localization
