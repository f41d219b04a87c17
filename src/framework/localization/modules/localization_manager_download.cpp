/*
 * Brings newer texts of the selected language into memory. DownloadStrings lets the client fetch
 * and store the language file, with WantsDownload deciding from the announced version whether the
 * transfer is worth it. The stored file is then parsed on a worker, and its texts are laid over
 * the tables that lookups use. The selected language can change at every wait, so it is compared
 * again before anything is merged.
 */
#include <chrono>
#include <future>
#include <utility>

#include "base/errors.h"
#include "base/files.h"
#include "base/guard.h"
#include "engine/scene/background_work.h"
#include "framework/localization/modules/localization_data.h"
#include "framework/localization/modules/localization_manager.h"

namespace karvex::localization::modules {
namespace {

// Runs on a worker thread, so it works from the path alone and touches no manager state. A file
// that is unreadable or does not parse is logged and gives an empty table, so the caller has
// nothing to lay over its texts.
Strings ReadDownloadedLanguage(const std::filesystem::path& file) {
    try {
        const std::string json = ReadFile(file);
        if (auto strings = ParseStrings(json)) return std::move(*strings);
        LogModule(LogLevel::Warning, "Could not deserialize json, string is: " + json);
    } catch (const Error& error) {
        LogModule(LogLevel::Warning,
                  fmt::format("Failed to read downloaded JSON file {}: {}", file.string(), error.what()));
    }
    return {};
}

}  // namespace

Routine LocalizationManager::ReadDownloadedLanguageAsync(std::string languageId,
                                                         std::function<void(const Strings&)> onComplete) {
    const std::filesystem::path file = DownloadedLanguageFile(_downloadedStringsPath, languageId);
    // The path is captured by value, so the worker needs nothing from this object. The loop below
    // checks the future once per frame with a zero wait, which keeps the main thread from blocking
    // on the read.
    std::future<Strings> reading = background_work::Start([file] { return ReadDownloadedLanguage(file); });
    while (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await NextFrame();
    onComplete(reading.get());
}

Routine LocalizationManager::DownloadStrings(RemoteAssetsClient client, RemoteAssetsClient::Completion onComplete,
                                             int requestTimeout) {
    // The download folder is set when the module is initialised; without it the files would land wherever the
    // process happens to run.
    if (!Initialized()) throw InvalidOperationError("The texts cannot be downloaded before the module is initialised");
    LogModule(LogLevel::Info, "Requesting download for " + SelectedLanguage());
    auto status = RemoteAssetsClient::LocalizationStatus::ServerError;
    std::optional<RemoteAssetsClient::DownloadInfo> info;
    // Captures locals by reference. They live in this coroutine's frame, which stays in place
    // while the client's routine is awaited, and the client calls back before that routine ends.
    const auto record = [&status, &info](RemoteAssetsClient::LocalizationStatus answer,
                                         const std::optional<RemoteAssetsClient::DownloadInfo>& stored) {
        status = answer;
        info = stored;
    };
    co_await client.DownloadLocalizationFile(SelectedLanguage(), _downloadedStringsPath, record,
                                             Guard(this, &LocalizationManager::WantsDownload), requestTimeout);
    LogModule(LogLevel::Info, "Download finished: " + EnumName(status));

    // Only this status leads to a merge. A file stored for another language is still reported
    // through onComplete, but its texts stay on disk. The client fills info whenever it stored a
    // file, so it can be dereferenced here.
    if (status == RemoteAssetsClient::LocalizationStatus::SameLanguageDownloaded) {
        Strings downloaded;
        co_await ReadDownloadedLanguageAsync(info->language, [&downloaded](const Strings& read) { downloaded = read; });
        // Asked after the read rather than before it, since the language may also change while the file is read.
        if (info->language != SelectedLanguage()) {
            LogModule(LogLevel::Warning, "The language was changed before it was finished being downloaded!");
            co_return;
        }
        if (info->language == LocalizationData::EnglishLangId() && _englishStrings)
            Overlay(*_englishStrings, downloaded);
        // With no table loaded yet, an empty one is created, so that Overlay has something to
        // write into.
        if (!_otherLanguageStrings) _otherLanguageStrings.emplace();
        Overlay(*_otherLanguageStrings, downloaded);
    }
    if (onComplete) onComplete(status, info);
}

// The client calls this after its own check against the stored meta file and before it requests
// the texts; false ends that download as UserCancel.
bool LocalizationManager::WantsDownload(const LocalizationInfo& info) const {
    const auto entry = info.metadata.find(std::string(VersionKey));
    if (entry == info.metadata.end()) {
        LogModule(LogLevel::Error,
                  "File metadata does not contain the vorn_i18n_version key, it means it was updated "
                  "without the i18n command line tool, ignoring download");
        return false;
    }
    // Looks up the language the service answered with, which may differ from the one asked for.
    const std::string local = GetLocalLocalizationVersion(info.language);
    const std::string& remote = entry->second;
    if (local.empty()) {
        LogModule(LogLevel::Warning,
                  "Local language version was not found, this implies that the language is not available locally or "
                  "it is incomplete (.localization.keep), will download it from the server.");
        return true;
    }
    try {
        // Only a strictly greater remote version is wanted: equal or smaller is logged and
        // declined, and a version that cannot be parsed is declined by the handler below.
        const std::strong_ordering order = CompareVersions(remote, local);
        if (order == 0) {
            LogModule(LogLevel::Info,
                      fmt::format("Remote version is the same as local one, ignoring download (version: {})", local));
        } else if (order < 0) {
            LogModule(LogLevel::Info, fmt::format("Remote version is the SMALLER than local one, ignoring download "
                                                  "(local: {}, remote: {})",
                                                  local, remote));
        }
        return order > 0;
    } catch (const FormatError& error) {
        LogModule(LogLevel::Error, fmt::format("Failed to create version objects from strings {} and {}, ignoring "
                                               "remote download: {}",
                                               local, remote, error.what()));
        return false;
    }
}

}  // namespace karvex::localization::modules
