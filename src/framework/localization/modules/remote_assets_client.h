#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "engine/routines/routine.h"

namespace karvex::localization::modules {

/// What the remote-assets service says about its file for a language.
struct LocalizationInfo {
    std::string url;
    /// May differ from the one asked for.
    std::string language;
    std::int64_t version = 0;
    std::int64_t assetSize = 0;
    std::map<std::string, std::string> metadata;

    void Describe(Fields& fields);
};

/// Fetches newer language files from the remote-assets service.
class RemoteAssetsClient {
public:
    KARVEX_ENUM(LocalizationStatus, SameLanguageDownloaded, DifferentLanguageDownloaded, Latest, UserCancel, NotFound,
                ServerError, NetworkError, DownloadS3Error);

    struct DownloadInfo {
        std::filesystem::path path;
        std::string language;
    };

    /// The status, and the stored file's info only when a file was stored.
    using Completion = std::function<void(LocalizationStatus status, const std::optional<DownloadInfo>& info)>;
    using Approval = std::function<bool(const LocalizationInfo&)>;

    static constexpr std::string_view Platform = "android";
    static std::string StagingUrl();
    static std::string ProductionUrl();

    /// `apiUrl` has no trailing "/".
    RemoteAssetsClient(std::string apiUrl, std::string projectName, std::int64_t buildNumber);

    std::string GetLocalizationUrl(std::string_view language) const;
    /// Stores "<language>.json" and "<language>_meta.json", unless they are up to date or `onInfo` answers false;
    /// `onComplete` is called once, at the end.
    Routine DownloadLocalizationFile(std::string language, std::filesystem::path downloadDirectory,
                                     Completion onComplete, Approval onInfo, int requestTimeout) const;

private:
    struct Outcome {
        LocalizationStatus status = LocalizationStatus::ServerError;
        std::optional<DownloadInfo> info;
    };

    ValueRoutine<Outcome> Download(std::string language, std::filesystem::path downloadDirectory, Approval onInfo,
                                   int requestTimeout) const;

    std::string _apiUrl;
    std::string _projectName;
    std::int64_t _buildNumber;
};

}  // namespace karvex::localization::modules
