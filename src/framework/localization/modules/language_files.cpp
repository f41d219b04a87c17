/*
 * Reads a language's texts from two places, the game's resources and the folder of downloads, and
 * lays the second over the first in one map. Each JSON text goes through ParseStrings before
 * Overlay copies it in key by key. ReadLocalAndDownloadedStrings admits a download only if it is
 * newer than the version it is given, which ReadMetadata supplies, so the metadata has to be read
 * first; ReadMergedStrings compares no versions. Both log the errors they catch and return
 * whatever was read.
 */
#include "framework/localization/modules/language_files.h"

#include <algorithm>

#include "base/errors.h"
#include "base/files.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/data_folder.h"

namespace karvex::localization::modules {
namespace {

std::string ShippedFile(std::string_view stringsPath, std::string_view name) {
    return fmt::format("{}/{}.json", stringsPath, name);
}

// A part that is no number becomes -1, so the test for negatives rejects it too: "1.4.2" gives 1,
// 4, 2, while "1.x" gives 1, -1 and throws. The count is tested before the minimum because
// std::ranges::min must not be given an empty list.
std::vector<int> ParseVersion(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string& part : Split(text, '.')) numbers.push_back(TryParseInt(part).value_or(-1));
    if (numbers.size() < 2 || numbers.size() > 4 || std::ranges::min(numbers) < 0) {
        throw FormatError(fmt::format("\"{}\" is not a version number", text));
    }
    return numbers;
}

}  // namespace

// The lists compare number by number, so "1.10" is newer than "1.9". A version that is the
// beginning of a longer one is the older of the two: "1.2" comes before "1.2.0".
std::strong_ordering CompareVersions(std::string_view left, std::string_view right) {
    return ParseVersion(left) <=> ParseVersion(right);
}

std::optional<Strings> ParseStrings(std::string_view json) {
    const JsonValue document = IsBlank(json) ? JsonValue() : JsonValue::Parse(json);
    if (document.IsNull()) return std::nullopt;
    if (!document.IsObject()) throw FormatError("Expected an object of texts");
    Strings strings;
    for (const auto& [key, value] : document.Members()) {
        // Numbers and booleans are accepted and kept as their text. A single nested object or
        // array rejects the whole file, and the texts gathered before it are dropped.
        if (value.IsObject() || value.IsArray()) throw FormatError(fmt::format("\"{}\" is not a text", key));
        strings.emplace(key, value.ToText());
    }
    return strings;
}

// Keys found only in the older set survive, so a download may hold just the texts that changed.
void Overlay(Strings& strings, const Strings& newer) {
    for (const auto& [key, text] : newer) strings.insert_or_assign(key, text);
}

void LogModule(LogLevel level, std::string_view message) {
    Log::Write(level, fmt::format("[Vorn.LocalizationManager] {}", message));
}

std::filesystem::path DownloadedStringsFolder() {
    return DataFolder::Path() / "RemoteLocalization";
}

std::filesystem::path DownloadedLanguageFile(const std::filesystem::path& folder, std::string_view languageId) {
    return folder / fmt::format("{}.json", languageId);
}

void ReadMetadata(std::string_view stringsPath, std::vector<LocalizationLanguage>& languages, std::string& version) {
    // A missing file reads as blank and ends in the same error as one that cannot be parsed.
    const auto metadata =
        JsonValue::TryParse(Resources::ReadText(ShippedFile(stringsPath, "localization_metadata")).value_or(""));
    if (!metadata || !metadata->IsObject()) throw FormatError("Failed to parse JSON file");
    // The outputs stay untouched until all three members are known to exist; "using_keep_file" is
    // only tested for presence here. Calling data() gives the list one element type, const char*,
    // and works because the key is a literal that ends in a null character.
    for (const std::string_view member : {"build_time_languages", VersionKey.data(), "using_keep_file"}) {
        if (metadata->Contains(member)) continue;
        throw FormatError(fmt::format("localization_metadata.json is incomplete (missing {})", member));
    }
    // The version's form is not checked here: a malformed one throws only once CompareVersions
    // meets it.
    version = (*metadata)[VersionKey].ToText();
    for (const JsonValue& id : (*metadata)["build_time_languages"].Items()) {
        languages.push_back(LocalizationLanguage::ForId(id.ToText()));
    }
}

namespace {

// Equal versions keep the shipped texts: with 1.4 shipped, a download of 1.4 is ignored and one of
// 1.5 is laid over. A malformed version on either side throws before `strings` is changed.
void OverlayNewerDownload(Strings& strings, const std::string& json, std::string_view version) {
    const std::optional<Strings> downloaded = ParseStrings(json);
    if (!downloaded) return;
    const auto remote = downloaded->find(VersionKey);
    if (remote == downloaded->end()) {
        LogModule(LogLevel::Error, "Downloaded strings do not contain vorn_i18n_version, ignoring");
    } else if (CompareVersions(version, remote->second) >= 0) {
        LogModule(LogLevel::Info,
                  fmt::format("No need to load remote strings (remote = {}, local = {})", remote->second, version));
    } else {
        Overlay(strings, *downloaded);
    }
}

}  // namespace

Strings ReadLocalAndDownloadedStrings(std::string_view stringsPath, const std::filesystem::path& downloadedStringsPath,
                                      std::string_view version, std::string_view languageId) {
    Strings strings;
    const std::string shipped = ShippedFile(stringsPath, languageId);
    // The two reads have separate try blocks, so a damaged shipped file does not keep the download
    // from being used. A missing shipped file is not logged: it reads as blank and gives an empty
    // map.
    try {
        strings = ParseStrings(Resources::ReadText(shipped).value_or("")).value_or(Strings());
    } catch (const FormatError& error) {
        LogModule(LogLevel::Error, fmt::format("Failed to load local localization at {}: {}", shipped, error.what()));
    }

    const std::filesystem::path downloaded = DownloadedLanguageFile(downloadedStringsPath, languageId);
    try {
        if (FileExists(downloaded)) OverlayNewerDownload(strings, ReadFile(downloaded), version);
    } catch (const IoError& error) {
        LogModule(LogLevel::Error, fmt::format("Failed to load downloaded language json: {}", error.what()));
    } catch (const FormatError& error) {
        LogModule(LogLevel::Error, fmt::format("Failed to load downloaded language: {}", error.what()));
    }
    return strings;
}

Strings ReadMergedStrings(std::string_view stringsPath, const std::filesystem::path& downloadedStringsPath,
                          std::string_view languageId) {
    Strings strings;
    const std::string shipped = ShippedFile(stringsPath, languageId);
    try {
        const auto json = Resources::ReadText(shipped);
        // Here a missing shipped file is made an error so that it is logged; the download is still
        // read afterwards.
        if (!json) throw IoError("No such file");
        strings = ParseStrings(*json).value_or(Strings());
    } catch (const Error& error) {
        LogModule(LogLevel::Warning, fmt::format("Failed to load JSON file {}: {}", shipped, error.what()));
    }

    const std::filesystem::path downloaded = DownloadedLanguageFile(downloadedStringsPath, languageId);
    try {
        // A blank or null download becomes an empty map and changes nothing.
        if (FileExists(downloaded)) Overlay(strings, ParseStrings(ReadFile(downloaded)).value_or(Strings()));
    } catch (const Error& error) {
        LogModule(LogLevel::Warning,
                  fmt::format("Failed to read downloaded file in {}: {}", downloaded.string(), error.what()));
    }
    return strings;
}

}  // namespace karvex::localization::modules
