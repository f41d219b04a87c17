/*
 * Holds the selected language and two tables of texts, English and the other language, and answers
 * lookups from them. Initialize sets the folders, version and selection that the loading routines
 * rely on, so it comes first; LoadLanguageStrings then fills the tables, and SetPreferredLanguage
 * later replaces only the second. A lookup tries the other language, then English, and finally
 * answers the key itself. The selection is written to the preferences and cached in memory.
 */
#include "framework/localization/modules/localization_manager.h"

#include <utility>

#include "base/errors.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "framework/core/app/region.h"
#include "framework/localization/modules/localization_data.h"
#include "framework/localization/modules/localized_text.h"
#include "framework/localization/numbers.h"

namespace karvex::localization::modules {
namespace {

Global<Ref<LocalizationManager>> instance;

// A text's handler may destroy a later text of the list before its turn comes.
void BroadcastToTexts(std::string_view message) {
    for (const Ref<LocalizedText>& text : FindObjectsOfType<LocalizedText>()) {
        if (text) text->BroadcastMessage(message);
    }
}

}  // namespace

// The reference is looked up again once the object it named is gone. The result is null while the
// scene holds no manager.
Ref<LocalizationManager> LocalizationManager::Instance() {
    if (!*instance) *instance = FindObjectOfType<LocalizationManager>();
    return *instance;
}

void LocalizationManager::BroadcastStringsLoadedMessage() {
    BroadcastToTexts("OnLocalizationManagerStringsLoaded");
}

void LocalizationManager::BroadcastLanguageChangedMessage() {
    BroadcastToTexts("OnLocalizationManagerLanguageChanged");
}

// The id given, or English if there is none, replaces the stored preference, which is not
// consulted here.
void LocalizationManager::Initialize(const std::optional<std::string>& languageId) {
    const std::string id = languageId.value_or(LocalizationData::EnglishLangId());
    _stringsPath = std::string(ShippedStringsFolder);
    _downloadedStringsPath = DownloadedStringsFolder();
    // ReadMetadata appends, so a second initialisation would otherwise list each language twice.
    _buildTimeLanguages.clear();
    try {
        ReadMetadata(_stringsPath, _buildTimeLanguages, _vorn_i18n_version);
    } catch (const std::exception& error) {
        LogModule(LogLevel::Warning, fmt::format("Failed to load localization_metadata.json: {}", error.what()));
        // This also overwrites a version that was read before a later failure. Any download of a
        // version above 0.0, such as 0.1, is then laid over the shipped texts.
        _vorn_i18n_version = "0.0";
    }
    SetSelectedLanguage(id);
    // The table exists but is empty: English keys are found only after LoadLanguageStrings has
    // filled it.
    _englishStrings.emplace();
}

void LocalizationManager::StartLoadLanguageStrings(const Callback& onComplete) {
    StartRoutine(LoadLanguageStrings(onComplete));
}

// The callback is taken by value so that the routine owns its copy. English is loaded whatever the
// selection, because lookups fall back on it.
Routine LocalizationManager::LoadLanguageStrings(Callback onComplete) {
    LogModule(LogLevel::Info, "Loading language strings for " + SelectedLanguage());
    // The shipped texts are among the game's resources and read at once; there is nothing to wait for, so the load
    // completes within the call that starts it.
    _englishStrings = ReadLocalAndDownloadedStrings(_stringsPath, _downloadedStringsPath, _vorn_i18n_version,
                                                    LocalizationData::EnglishLangId());
    if (!IsEnglishSelected()) {
        _otherLanguageStrings =
            ReadLocalAndDownloadedStrings(_stringsPath, _downloadedStringsPath, _vorn_i18n_version, SelectedLanguage());
    }
    if (onComplete) onComplete();
    co_return;
}

void LocalizationManager::StartSetPreferredLanguage(std::string languageId, Callback onComplete) {
    // Thrown before the routine starts, so it reaches the caller directly. An empty id could not
    // be stored usefully either: SelectedLanguage takes an empty cache to mean that nothing was
    // read yet.
    if (languageId.empty()) throw ArgumentError("languageId");
    StartRoutine(SetPreferredLanguage(std::move(languageId), std::move(onComplete)));
}

// Both parameters are taken by value because they are used again after the wait, when the caller's
// own may be gone.
Routine LocalizationManager::SetPreferredLanguage(std::string languageId, Callback onComplete) {
    if (!Initialized()) {
        LogModule(LogLevel::Error, "Cannot set language before initializing the lib.");
    } else if (languageId != SelectedLanguage()) {
        LogModule(LogLevel::Info, "Selecting language " + languageId);
        SetSelectedLanguage(languageId);
        // Dropped before the wait, or the previous language's texts would go on answering under
        // the new selection.
        _otherLanguageStrings.reset();
        if (!IsEnglishSelected()) {
            // The texts are read at once, but not within the call: a selection that has texts to read completes in a
            // later frame, as one that waits for its file does, and until then lookups answer English.
            co_await NextFrame();
            // A selection made meanwhile wins: the texts of this one must not land in its table.
            if (languageId == SelectedLanguage()) {
                _otherLanguageStrings =
                    ReadLocalAndDownloadedStrings(_stringsPath, _downloadedStringsPath, _vorn_i18n_version, languageId);
            }
        }
    }
    // Runs on every path that gets here: after an error, for an unchanged language, and for a
    // selection that was overtaken. It therefore does not prove that the requested language is the
    // current one.
    if (onComplete) onComplete();
}

// The preference is read once, on first need. The reference is to the cache itself, so its text
// changes with the next selection; copy it to compare across one.
const std::string& LocalizationManager::SelectedLanguage() {
    if (_selectedLanguageCache.empty()) {
        _selectedLanguageCache =
            Preferences::GetString(KeyLocalizationSelectedLanguage, LocalizationData::EnglishLangId());
    }
    return _selectedLanguageCache;
}

void LocalizationManager::SetSelectedLanguage(const std::string& languageId) {
    // The comparison is with the cache, not the preference, so before the first read even an
    // unchanged id is written.
    if (languageId == _selectedLanguageCache) return;
    Preferences::SetString(KeyLocalizationSelectedLanguage, languageId);
    _selectedLanguageCache = languageId;
}

bool LocalizationManager::IsEnglishSelected() {
    // The ids must be equal, not merely match the same pattern: with "en" configured, "en-US"
    // counts as another language and gets its own table, with "en" behind it.
    return SelectedLanguage() == LocalizationData::EnglishLangId();
}

// Found by pattern, so a selected "de-AT" is served by a build language "de". The pointer leads
// into the list that Initialize clears, so it must not be kept across that call.
const LocalizationLanguage* LocalizationManager::SelectedLocalizationLanguage() {
    return FindLocalizationLanguageById(BuildTimeLanguages(), SelectedLanguage());
}

bool LocalizationManager::IsSelectedLanguageLeftToRight() {
    const LocalizationLanguage* selected = SelectedLocalizationLanguage();
    // A selection that the build does not list takes the direction of the default language.
    return IsLeftToRightLanguage(selected ? selected->language : DefaultLanguage);
}

std::span<const LocalizationLanguage> LocalizationManager::BuildTimeLanguages() const {
    return _buildTimeLanguages;
}

// Locale and region are joined into an id such as "de-AT". A Chinese one like "zh-CN" fits neither
// Chinese pattern of the known table, which is why Chinese has a fallback of its own. The result
// is null if the build lacks the fallback too.
const LocalizationLanguage* LocalizationManager::GetSystemLanguage() const {
    const std::string code = core::Region::Locale();
    const auto* match = FindLocalizationLanguageById(BuildTimeLanguages(), code + "-" + core::Region::Id());
    const Language fallback = code == ChineseLanguageLocale ? DefaultChineseLanguage : DefaultLanguage;
    return match ? match : FindLocalizationLanguageByLanguage(BuildTimeLanguages(), fallback);
}

// One version covers all languages, so the argument is ignored. It is the shipped version, even
// where a newer download supplies the texts.
std::string LocalizationManager::GetLocalLocalizationVersion(std::string_view) const {
    return _vorn_i18n_version;
}

bool LocalizationManager::ContainsKey(std::string_view key) const {
    return (_otherLanguageStrings && _otherLanguageStrings->contains(key)) ||
           (_englishStrings && _englishStrings->contains(key));
}

std::string LocalizationManager::GetRawString(std::string_view key) const {
    // Listing pointers avoids copying both tables on each lookup. An entry with an empty text
    // still counts as found and stops the search.
    for (const std::optional<Strings>* table : {&_otherLanguageStrings, &_englishStrings}) {
        if (!*table) continue;
        if (const auto entry = (*table)->find(key); entry != (*table)->end()) return entry->second;
    }
    return std::string(key);
}

std::string LocalizationManager::GetLocalizedString(std::string_view key, Arguments arguments) {
    return GetLocalizedStringWithPreprocessing(key, LocalizationPreprocess::None, arguments);
}

std::string LocalizationManager::GetLocalizedStringWithPreprocessing(std::string_view key,
                                                                     LocalizationPreprocess preprocess,
                                                                     Arguments arguments) {
    const bool changesCase = preprocess != LocalizationPreprocess::None;
    // Numbers are written as the selected language writes them, whichever table the text comes from.
    const Culture* selected = Culture::Find(SelectedLanguage());
    // A selected id without a culture gets the number format of "en-US".
    const Culture& culture = selected ? *selected : Culture::Get("en-US");
    for (const std::optional<Strings>* table : {&_otherLanguageStrings, &_englishStrings}) {
        if (!*table) continue;
        const auto entry = (*table)->find(key);
        if (entry == (*table)->end()) continue;
        try {
            // Case is changed after the arguments are filled in, so it affects them as well. The
            // language is looked up only when case changes, since its culture has no other use
            // here; quotes are stripped either way.
            return PreprocessString(FormatList(culture, GroupWholeNumberPlaces(entry->second, arguments), arguments),
                                    preprocess, changesCase ? SelectedLocalizationLanguage() : nullptr);
        } catch (const FormatError& error) {
            // The loop goes on after a format error: a translation whose placeholders do not fit
            // gives way to the English text, and if that fails too, to the key.
            LogModule(LogLevel::Error, fmt::format("Format exception: {}", error.what()));
        }
    }
    return std::string(key);
}

// Without a value after a change of language until its texts are read. The reference is to the
// live table, which the next change empties.
const std::optional<Strings>& LocalizationManager::GetCurrentLanguageStrings() {
    return IsEnglishSelected() ? _englishStrings : _otherLanguageStrings;
}

// Reads the files afresh and leaves the lookup tables alone. Unreadable files give an empty or
// partial map; no value at all means that a language other than English was asked for before
// initialisation.
std::optional<Strings> LocalizationManager::LoadMergedLocalAndRemoteStrings(std::string_view languageId) const {
    if (Initialized()) return ReadMergedStrings(_stringsPath, _downloadedStringsPath, languageId);
    // Before initialisation the folders are not set yet; English is read from where they will be.
    if (languageId == LocalizationData::EnglishLangId()) {
        return ReadMergedStrings(ShippedStringsFolder, DownloadedStringsFolder(), languageId);
    }
    LogModule(LogLevel::Error, "Cannot load language strings, instance was not initialized");
    return std::nullopt;
}

}  // namespace karvex::localization::modules
