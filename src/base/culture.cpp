/*
 * Builds culture records from ICU's locale data and keeps them for the life of the process. Find
 * brings the name into one spelling, loads the culture on its first request and remembers the
 * answer, even when it is null; Get puts the invariant culture in place of a null. Loading starts
 * from a copy of the invariant culture, which three loaders overwrite in part, so a loader that
 * fails leaves usable values behind.
 */
#include "base/culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "base/strings.h"

namespace karvex {

namespace {

std::atomic<const Culture*> currentCulture = nullptr;

/// The text without direction marks and with plain no-break spaces, which every font has.
std::string PlainText(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    for (const char* mark : {"\u200E", "\u200F", "\u061C"}) bytes = ReplaceAll(bytes, mark, "");
    return ReplaceAll(bytes, "\u202F", "\u00A0");
}

// ICU builds a locale from names it has no data for, so the language is checked against its
// null-terminated list. The region isn't checked.
bool IsKnownLanguage(std::string_view language) {
    for (const char* const* known = icu::Locale::getISOLanguages(); *known; ++known) {
        if (language == *known) return true;
    }
    return false;
}

void LoadNumberFormats(Culture& culture, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(locale, status);
    const std::unique_ptr<icu::NumberFormat> percent(icu::NumberFormat::createPercentInstance(locale, status));
    // ICU functions do nothing once the status holds a failure, so one check covers both calls
    // above. Warnings, such as a fallback to another locale's data, don't count as failures.
    if (U_FAILURE(status)) return;
    culture.decimalSeparator = PlainText(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    culture.groupSeparator = PlainText(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    culture.percentSymbol = PlainText(symbols.getSymbol(icu::DecimalFormatSymbols::kPercentSymbol));
    icu::UnicodeString sample;
    // Formats zero as a sample and swaps its parts for placeholders: "0%" becomes "n%". This needs
    // the Latin digits that LoadCulture asks for, and the percent symbol read just before.
    culture.percentPattern =
        ReplaceAll(ReplaceAll(PlainText(percent->format(0.0, sample)), "0", "n"), culture.percentSymbol, "%");
}

/// Turns one of ICU's date patterns into the letters that DateTime::ToString takes.
std::string TranslatePattern(std::string_view pattern) {
    std::string translated;
    bool isQuoted = false;
    for (const char letter : ReplaceAll(pattern, "\u00A0", " ")) {
        // Quoted text is copied letter by letter and keeps its quotes, so a word inside them isn't
        // mistaken for pattern letters.
        if (letter == '\'') isQuoted = !isQuoted;
        switch (isQuoted ? '\0' : letter) {
            // Letters are translated one at a time, so runs keep their length: "EEEE, MMMM d, y"
            // becomes "dddd, MMMM d, yyyy". Only the year grows, as the skeletons ask for a single
            // "y".
            case 'y': translated += "yyyy"; break;
            case 'E': translated += 'd'; break;
            case 'L': translated += 'M'; break;
            case 'K': translated += 'h'; break;
            case 'a':
            case 'B': translated += "tt"; break;
            default: translated += letter;
        }
    }
    return translated;
}

void LoadDatePatterns(Culture& culture, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return;
    const auto pattern = [&](const char16_t* skeleton) {
        return TranslatePattern(PlainText(generator->getBestPattern(skeleton, status)));
    };
    culture.shortDatePattern = pattern(u"yMd");
    culture.longDatePattern = pattern(u"yMMMMEEEEd");
    // "j" stands for the hour in the locale's preferred cycle, so ICU picks 12 or 24 hours.
    culture.shortTimePattern = pattern(u"jm");
    culture.longTimePattern = pattern(u"jms");
}

void LoadDateNames(Culture& culture, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return;
    // Takes as many names as the target holds and ignores ICU's count, so the source must be at
    // least that long. The Gregorian calendar set in LoadCulture gives the twelve months.
    const auto copy = [](std::span<std::string> names, const icu::UnicodeString* source) {
        for (std::string& name : names) name = PlainText(*source++);
    };
    int count = 0;
    copy(culture.dayPeriods, symbols.getAmPmStrings(count));
    copy(culture.monthNames, symbols.getMonths(count));
    copy(culture.shortMonthNames, symbols.getShortMonths(count));
    // ICU numbers weekdays from 1 and leaves slot 0 unused; the offset puts Sunday at index 0, as
    // in the invariant culture.
    copy(culture.dayNames, symbols.getWeekdays(count) + UCAL_SUNDAY);
    copy(culture.shortDayNames, symbols.getShortWeekdays(count) + UCAL_SUNDAY);
}

std::unique_ptr<Culture> LoadCulture(const std::string& name) {
    icu::Locale locale(name.c_str());
    if (!IsKnownLanguage(locale.getLanguage())) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // Forces Latin digits and the Gregorian calendar, whatever the region prefers, before any
    // loader reads the locale.
    locale.setKeywordValue("numbers", "latn", status);
    locale.setKeywordValue("calendar", "gregorian", status);

    auto culture = std::make_unique<Culture>(Culture::Invariant());
    culture->name = name;
    LoadNumberFormats(*culture, locale);
    LoadDatePatterns(*culture, locale);
    LoadDateNames(*culture, locale);
    return culture;
}

}  // namespace

const Culture& Culture::Invariant() {
    // Allocated once and never deleted, so references stay good even while the program shuts down.
    // Fields not named here keep their defaults from the struct.
    static const auto* invariant = new Culture{
        .monthNames = {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                       "November", "December"},
        .shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        .dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        .shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}};
    return *invariant;
}

const Culture* Culture::Find(std::string_view name) {
    if (name.empty()) return &Invariant();
    static std::mutex mutex;
    static auto* cultures = new std::map<std::string, std::unique_ptr<Culture>>();
    // Held while loading as well, so two threads asking for the same new culture load it once.
    const std::lock_guard lock(mutex);
    // "pt_BR" and "pt-BR" share one entry. An unknown language keeps its null entry and isn't
    // looked up in ICU again.
    const auto [entry, isNew] = cultures->try_emplace(ReplaceAll(name, "_", "-"));
    if (isNew) entry->second = LoadCulture(entry->first);
    return entry->second.get();
}

const Culture& Culture::Get(std::string_view name) {
    const Culture* culture = Find(name);
    return culture ? *culture : Invariant();
}

const Culture& Culture::Current() {
    // Get never fails, so the pointer is set from here on, to the invariant culture if need be.
    if (!currentCulture) currentCulture = &Get("en-US");
    return *currentCulture;
}

void Culture::SetCurrent(const Culture& culture) {
    // Only the address is kept, so the culture has to outlive its use, as those from Find and Get
    // do.
    currentCulture = &culture;
}

}  // namespace karvex
