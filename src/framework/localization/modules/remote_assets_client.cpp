/*
 * Downloads a language file in two requests: the first asks the service for a description of the
 * file, the second fetches the texts from the URL in that description. Between them, the version
 * is compared with the stored meta file and the caller's approval is asked. Both files are written
 * only after the texts parse. Every way out becomes one Outcome, which DownloadLocalizationFile
 * passes to the completion callback.
 */
#include "framework/localization/modules/remote_assets_client.h"

#include <utility>

#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "framework/localization/modules/language_files.h"

namespace karvex::localization::modules {
namespace {

using Status = RemoteAssetsClient::LocalizationStatus;

constexpr int HttpNotFound = 404;

void Note(LogLevel level, std::string_view message) {
    Log::Write(level, fmt::format("[RemoteAssetsClient] {}", message));
}

// Yields a frame at a time until the transfer is done. Failures are not thrown here: they come
// back in the response, and callers must check IsSuccess.
ValueRoutine<HttpResponse> Fetch(std::string url, int timeoutSeconds) {
    const auto transfer = http::Get(std::move(url), {}, timeoutSeconds);
    while (!transfer->IsDone()) co_await NextFrame();
    co_return transfer->Response();
}

Status StatusOfFailure(const HttpResponse& response) {
    // Any outcome other than an HTTP error counts as a network error, since there is no server
    // status to judge by. Of the HTTP errors, 404 becomes NotFound without a log line; another
    // status, such as 500, is logged and becomes ServerError.
    if (response.outcome != HttpOutcome::HttpError) {
        Note(LogLevel::Error, "Failed to get info from remote assets: " + response.error);
        return Status::NetworkError;
    }
    if (response.status == HttpNotFound) return Status::NotFound;
    Note(LogLevel::Error, fmt::format("Unknown error from server ({}): {}", response.status, response.error));
    return Status::ServerError;
}

std::optional<LocalizationInfo> ParseAnswer(const std::string& json) {
    if (IsBlank(json) || Trim(json) == "null") {
        Note(LogLevel::Error, "Failed to parse json from server");
        return std::nullopt;
    }
    try {
        // The refusal below is thrown inside this try, so a bad language name takes the same path
        // as malformed JSON: it is logged with the body and gives nullopt.
        auto info = FromJsonText<LocalizationInfo>(json);
        // The answer's language names the two files written into the download folder: one that holds a path (a "/",
        // a "..") would have them written outside it, so such an answer is refused as a broken one.
        if (!IsPlainFileName(info.language)) throw FormatError("The language cannot name a file");
        return info;
    } catch (const FormatError& error) {
        Note(LogLevel::Error, fmt::format("Failed to deserialize localization metadata: {}", error.what()));
        Note(LogLevel::Error, json);
        return std::nullopt;
    }
}

/// A broken meta file is deleted, so that the next attempt downloads.
bool IsNewerThanStored(const LocalizationInfo& remote, const std::filesystem::path& metaFile) {
    // The meta file lies in the save folder and is a few lines long: it is read at once, with no request to await.
    const std::optional<std::string> json = TryReadFile(metaFile);
    // No readable meta file counts as nothing stored, so the download goes ahead.
    if (!json) return true;
    try {
        const std::int64_t stored = FromJsonText<LocalizationInfo>(*json).version;
        if (stored == remote.version)
            Note(LogLevel::Info, "Local version is the same as the remote, skipping download");
        if (stored > remote.version) Note(LogLevel::Info, "Local version is larger than the remote, skipping download");
        // With 5 stored, a remote 6 is newer, while 5 or 4 is not and ends the download as Latest.
        return stored < remote.version;
    } catch (const FormatError& error) {
        Note(LogLevel::Error, fmt::format("Failed to read metadata file in: {}: {}", metaFile.string(), error.what()));
        // A failed deletion must not escape from here. This attempt still answers false; the next
        // one finds no meta file and downloads.
        Log::Catching([&] { DeleteFile(metaFile); });
        return false;
    }
}

}  // namespace

// These names serve two readers: the service's answer and the stored meta file, which is that
// answer's body written unchanged. Renaming one would also affect meta files already on the
// device.
void LocalizationInfo::Describe(Fields& fields) {
    fields.Lenient();
    fields("url", url);
    fields("language", language);
    fields("version", version);
    fields("assetSize", assetSize);
    fields("metadata", metadata);
}

std::string RemoteAssetsClient::StagingUrl() {
    return Settings::Topic("localization")["remoteAssetsStagingUrl"].AsString();
}

std::string RemoteAssetsClient::ProductionUrl() {
    return Settings::Topic("localization")["remoteAssetsProductionUrl"].AsString();
}

RemoteAssetsClient::RemoteAssetsClient(std::string apiUrl, std::string projectName, std::int64_t buildNumber)
    : _apiUrl(std::move(apiUrl)), _projectName(std::move(projectName)), _buildNumber(buildNumber) {}

std::string RemoteAssetsClient::GetLocalizationUrl(std::string_view language) const {
    return fmt::format("{}/api/url/localization?language={}&platform={}&buildNumber={}&projectName={}", _apiUrl,
                       language, Platform, _buildNumber, _projectName);
}

// The parameters are taken by value, so the coroutine keeps its own copies across its waits. The
// client itself is not copied and must outlive the routine.
Routine RemoteAssetsClient::DownloadLocalizationFile(std::string language, std::filesystem::path downloadDirectory,
                                                     Completion onComplete, Approval onInfo, int requestTimeout) const {
    const Outcome outcome =
        co_await Download(std::move(language), std::move(downloadDirectory), std::move(onInfo), requestTimeout);
    if (onComplete) onComplete(outcome.status, outcome.info);
}

ValueRoutine<RemoteAssetsClient::Outcome> RemoteAssetsClient::Download(std::string language,
                                                                       std::filesystem::path downloadDirectory,
                                                                       Approval onInfo, int requestTimeout) const {
    const HttpResponse answer = co_await Fetch(GetLocalizationUrl(language), requestTimeout);
    if (!answer.IsSuccess()) co_return {StatusOfFailure(answer)};
    const std::optional<LocalizationInfo> info = ParseAnswer(answer.body);
    if (!info) co_return {Status::ServerError};

    // Both file names use the answered language, so a request that is served with another language
    // does not overwrite the files of the one asked for.
    const std::filesystem::path metaFile = downloadDirectory / (info->language + "_meta.json");
    if (!IsNewerThanStored(*info, metaFile)) co_return {Status::Latest};
    if (onInfo && !onInfo(*info)) co_return {Status::UserCancel};

    // requestTimeout covers only the first request; this one is given 0.
    const HttpResponse texts = co_await Fetch(info->url, 0);
    const std::filesystem::path file = downloadDirectory / (info->language + ".json");
    try {
        if (!texts.IsSuccess()) throw IoError(texts.error);
        // Texts cut short or broken are not stored: with their meta file beside them they would count as the latest,
        // and no later attempt would fetch them again.
        if (!ParseStrings(texts.body)) throw FormatError("The file holds no texts");
        // The texts go first and the meta file last. If the second write fails, the old or absent
        // meta file still lets a later attempt download again; the other order could mark texts as
        // current that were never stored.
        WriteFileAtomically(file, texts.body);
        WriteFileAtomically(metaFile, answer.body);
    } catch (const Error& error) {
        Note(LogLevel::Info, fmt::format("Failed to download from S3: {}", error.what()));
        co_return {Status::DownloadS3Error};
    }
    // For example, asking for "pt-BR" and being answered "pt" gives DifferentLanguageDownloaded,
    // with the path and language of the "pt" file.
    co_return {info->language == language ? Status::SameLanguageDownloaded : Status::DifferentLanguageDownloaded,
               DownloadInfo{file, info->language}};
}

}  // namespace karvex::localization::modules
