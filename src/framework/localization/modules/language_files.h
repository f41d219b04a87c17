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

// The shipped texts lie in the resources' "Localization" folder and the downloaded ones in the save folder; both are
// read straight from there: no file lies inside an application package that only a web request, given a file or
// archive address, could reach, so nothing is fetched or awaited.

/// The resources' folder of the shipped texts and the metadata.
inline constexpr std::string_view ShippedStringsFolder = "Localization";
/// The data folder joined with "RemoteLocalization", where downloaded texts are kept.
std::filesystem::path DownloadedStringsFolder();
/// "<languageId>.json" in a folder of downloaded texts.
std::filesystem::path DownloadedLanguageFile(const std::filesystem::path& folder, std::string_view languageId);

/// Reads "localization_metadata.json": appends the build's languages to `languages`, in order, and sets `version`.
/// Throws FormatError; the languages appended before the failure stay.
void ReadMetadata(std::string_view stringsPath, std::vector<LocalizationLanguage>& languages, std::string& version);
/// The shipped texts of a language, under the downloaded ones if those are of a newer version than `version`.
/// Failures are logged.
Strings ReadLocalAndDownloadedStrings(std::string_view stringsPath, const std::filesystem::path& downloadedStringsPath,
                                      std::string_view version, std::string_view languageId);
/// The same whatever the versions.
Strings ReadMergedStrings(std::string_view stringsPath, const std::filesystem::path& downloadedStringsPath,
                          std::string_view languageId);

}  // namespace karvex::localization::modules
