#pragma once

#include <compare>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "framework/localization/modules/localization_language.h"

namespace karvex::localization::modules {

using Strings = std::map<std::string, std::string, std::less<>>;

/// Names the version of a set of texts, in the metadata and in downloaded files.
inline constexpr std::string_view VersionKey = "vorn_i18n_version";

/// Compares dotted versions of two to four numbers; throws FormatError for anything else.
std::strong_ordering CompareVersions(std::string_view left, std::string_view right);

/// A flat JSON object of texts; nothing for a blank text or null. Throws FormatError.
std::optional<Strings> ParseStrings(std::string_view json);
void Overlay(Strings& strings, const Strings& newer);

void LogModule(LogLevel level, std::string_view message);

/// The shipped texts in the resources' "Localization" folder, and the newer ones that were downloaded. Both are read
/// straight from the shipped content and the save folder: no file lies inside an application package that only a web
/// request, given a file or archive address, could reach.
class LanguageFiles {
public:
    /// Reads the metadata.
    LanguageFiles();

    const std::vector<LocalizationLanguage>& BuildTimeLanguages() const { return _languages; }
    /// Of the shipped texts; "0.0" when the metadata is unreadable.
    const std::string& Version() const { return _version; }
    const std::filesystem::path& DownloadedStringsPath() const { return _downloads; }
    std::filesystem::path DownloadedFile(std::string_view languageId) const;

    /// The shipped texts, under the downloaded ones if those are of a newer version. Failures are logged.
    Strings Read(std::string_view languageId) const;
    /// The same whatever the versions.
    Strings ReadMerged(std::string_view languageId) const;

private:
    void ReadMetadata();
    void OverlayNewerDownload(Strings& strings, const std::string& json) const;

    std::vector<LocalizationLanguage> _languages;
    std::string _version;
    std::filesystem::path _downloads;
};

}  // namespace karvex::localization::modules
