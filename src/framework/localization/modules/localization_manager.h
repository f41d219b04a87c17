#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "engine/scene/component.h"
#include "engine/scene/global.h"
#include "framework/localization/modules/language_files.h"
#include "framework/localization/modules/remote_assets_client.h"

namespace karvex::localization::modules {

/// Owns the texts, and answers a key from the selected language, then from English, then with the key itself.
class LocalizationManager : public Component {
public:
    using Callback = std::function<void()>;
    using Arguments = std::span<const FormatArgument>;

    static constexpr Language RightToLeftLanguages[] = {Language::Arabic};
    static constexpr std::string_view KeyLocalizationSelectedLanguage = "Localization.SelectedLanguage";
    static constexpr Language DefaultLanguage = Language::English;
    /// The language of a device whose locale is Chinese but matches no shipped language.
    static constexpr Language DefaultChineseLanguage = Language::ChineseSimplified;
    static constexpr std::string_view ChineseLanguageLocale = "zh";
    static inline Global<bool> UseLegacyCanvasText;
    /// A switch of the module that the game leaves off and never reads.
    static inline Global<bool> LocalizationSupportEnabled;

    /// Empty while the scenes hold none.
    static Ref<LocalizationManager> Instance();
    static void BroadcastStringsLoadedMessage();
    static void BroadcastLanguageChangedMessage();

    /// Selects the language (English when none is given). Lookups answer their keys until the strings are loaded.
    void Initialize(const std::optional<std::string>& languageId = {});
    bool Initialized() const { return _englishStrings.has_value(); }
    /// Completes inside the call, so that the first frame already has its texts.
    void StartLoadLanguageStrings(const Callback& onComplete);
    /// Completes inside the call unless there are texts to read; lookups answer English until they are.
    void StartSetPreferredLanguage(std::string languageId, Callback onComplete);

    const std::string& SelectedLanguage();
    void SetSelectedLanguage(const std::string& languageId);
    const LocalizationLanguage* SelectedLocalizationLanguage();
    bool IsSelectedLanguageLeftToRight();
    std::span<const LocalizationLanguage> BuildTimeLanguages() const;
    /// The shipped language that suits the device best.
    const LocalizationLanguage* GetSystemLanguage() const;
    /// The shipped texts have one version, whatever the language.
    std::string GetLocalLocalizationVersion(std::string_view language) const;

    bool ContainsKey(std::string_view key) const;
    std::string GetRawString(std::string_view key) const;
    std::string GetLocalizedStringWithoutPreprocessing(std::string_view key) const { return GetRawString(key); }
    std::string GetLocalizedString(std::string_view key, Arguments arguments = {});
    std::string GetLocalizedStringWithPreprocessing(std::string_view key, LocalizationPreprocess preprocess,
                                                    Arguments arguments = {});
    /// None while that table is not loaded.
    const std::optional<Strings>& GetCurrentLanguageStrings();
    std::optional<Strings> LoadMergedLocalAndRemoteStrings(std::string_view languageId) const;

    /// The languages that the module can recognise, without ids.
    static std::span<const LocalizationLanguage> KnownLanguages();
    static bool IsLeftToRightLanguage(Language language);
    /// Each answers the first that fits, or null.
    static const LocalizationLanguage* FindLocalizationLanguageById(std::span<const LocalizationLanguage> list,
                                                                    const std::string& languageId);
    static const LocalizationLanguage* FindLocalizationLanguageByLanguage(std::span<const LocalizationLanguage> list,
                                                                          Language language);
    /// The id up to its first "-".
    static std::string GetCultureName(std::string_view languageId);
    /// Unquotes the colour tags, then changes the case as the language does; the invariant way without one.
    static std::string PreprocessString(std::string_view text, LocalizationPreprocess preprocess,
                                        const LocalizationLanguage* language);
    /// `<color="#ff0000">` becomes `<color=#ff0000>`.
    static std::string RemoveUnnecessaryHtmlQuotes(std::string_view text);

    /// Fetches newer texts of the selected language and merges them. It does not report if the language has changed
    /// by the time they arrive.
    Routine DownloadStrings(RemoteAssetsClient client, RemoteAssetsClient::Completion onComplete, int requestTimeout);

private:
    Routine LoadLanguageStrings(Callback onComplete);
    Routine SetPreferredLanguage(std::string languageId, Callback onComplete);
    /// Reads a downloaded language file on a worker thread and hands its texts over on the main thread.
    Routine ReadDownloadedLanguageAsync(std::string languageId, std::function<void(const Strings&)> onComplete);
    bool IsEnglishSelected();
    bool WantsDownload(const LocalizationInfo& info) const;

    /// The resources' folder of the shipped texts.
    std::string _stringsPath;
    std::filesystem::path _downloadedStringsPath;
    std::string _selectedLanguageCache;
    /// There once initialised: lookups answer their keys until the strings are loaded.
    std::optional<Strings> _englishStrings;
    /// The selected language's texts when it is not English; none while none are loaded.
    std::optional<Strings> _otherLanguageStrings;
    /// Of the shipped texts; "0.0" when the metadata is unreadable.
    std::string _vorn_i18n_version;
    std::vector<LocalizationLanguage> _buildTimeLanguages;
};

}  // namespace karvex::localization::modules
