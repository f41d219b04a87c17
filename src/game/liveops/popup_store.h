#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/signal.h"
#include "game/liveops/popup_contracts.h"
#include "game/liveops/popup_data.h"

namespace karvex::liveops {

class IApiClient;

/// Fetches one popup's images into its folder, one after another, and writes its page.
class ResourceDownloader : public std::enable_shared_from_this<ResourceDownloader> {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void(const std::string& url, const std::string& key, const std::string& error)>;

    ResourceDownloader(const PopupData& popup, std::filesystem::path folder);

    /// With no images, calls neither. After the first failure fetches nothing more.
    void SaveAllExternalImage(Done onDone, Failed onError);
    /// Writes "index.html"; false, after sending its event, when that fails.
    bool SaveHtmlData();
    const Transformation& GetTransformation() const { return _transformation; }

private:
    void Next(std::size_t index, Done onDone, Failed onError);
    void Place(const RemoteImageData& image);

    std::string _popupId;
    std::string _html;
    std::vector<RemoteImageData> _images;
    std::filesystem::path _folder;
    Transformation _transformation;
};

class ResourceManager;

/// Fetches the queued popups one at a time, reusing a stored copy while the server's version is unchanged. Every id
/// that it takes ends in one of its two events, raised on the main thread.
class DownloadPopupsWorker : public Tracked {
public:
    static constexpr float Delay = 0.05f;

    DownloadPopupsWorker(std::filesystem::path resourcesFolder, std::function<std::string()> getCurrentLanguage,
                         IResourcesManager& resourcesManager, std::shared_ptr<IApiClient> apiClient, bool cleanCache);
    ~DownloadPopupsWorker() override;

    Signal<const OnResourceDownloadedEventArgs&> OnResourceDownloaded;
    Signal<const OnResourceErrorDownloadEventArgs&> OnResourceErrorDownload;

    void EnqueuePopupToProcess(const std::string& popupId);
    void Dispose();

    bool IsIdle() const { return _processingPopup.empty(); }
    std::size_t QueueCount() const { return _queue.size(); }

    /// The stored popup of that id, when it is complete.
    std::shared_ptr<PopupData> FetchPopupFromCache(const std::string& popupId) const;

private:
    void Turn();
    void ProcessQueue();
    void FetchPopupFromApi(const std::string& popupId);
    void OnFetchError(const std::string& id, const std::string& message);
    void OnFetchPopups(const std::string& requested, const PopupsJsonData& reply);
    void HandleRecord(const PopupJsonData& record);
    void StartProcessPopupResources(const std::shared_ptr<PopupData>& popup);
    void FinishProcessPopupResources(const std::shared_ptr<PopupData>& popup,
                                     const std::shared_ptr<ResourceDownloader>& downloader);
    void FinishPopupDownloadProcess(const std::shared_ptr<PopupData>& popup, Transformation transformation);
    void AfterDownload(const std::shared_ptr<PopupData>& popup);
    bool CreateFolders(const std::filesystem::path& path);
    void ClearCache(const std::vector<std::filesystem::path>& only = {});

    void RaiseSuccess(OnResourceDownloadedEventArgs args, float delay);
    void RaiseError(std::string id, std::string message, float delay = 0);

    std::filesystem::path _resourcesFolder;
    std::function<std::string()> _getCurrentLanguage;
    IResourcesManager& _resourcesManager;
    std::shared_ptr<IApiClient> _apiClient;
    std::deque<std::string> _queue;
    std::set<std::string> _popupsRequestedDownload;
    std::string _processingPopup;
    std::string _currentLanguage;
    bool _cleanCache = false;
    bool _cancelled = false;
};

/// The popup store under the data folder, and the popups ready to show.
class ResourceManager : public Tracked, public IResourcesManager {
public:
    ResourceManager(std::filesystem::path resourcesFolder, std::function<std::string()> getCurrentLanguage,
                    std::shared_ptr<IApiClient> apiClient, bool cleanCache);
    ~ResourceManager() override;

    void UpdatePopupsToDownload(const PopupListUpdate& popups) override;
    bool TransformPopup(const PopupData& popupData, const std::map<std::string, std::string>& additionalTransformation,
                        int order) override;
    bool IsResourcesAvailable(const std::string& popupId) const override;
    std::int64_t CalculateCacheSize() const override;
    std::optional<std::filesystem::path> GetPopupFolderPath(const std::string& popupId) const override;
    std::optional<std::filesystem::path> GetPopupHtmlPath(const std::string& popupId) const override;
    std::optional<std::filesystem::path> GetPopupMetadataPath(const std::string& popupId) const override;
    bool IsPopupIdOnList(const std::string& popupId) const override;
    std::shared_ptr<PopupData> GetPopupDataById(const std::string& id) const override;
    void Dispose() override;

    const std::filesystem::path& Root() const { return _root; }
    DownloadPopupsWorker* Worker() const { return _worker.get(); }

private:
    void OnDownloaded(const OnResourceDownloadedEventArgs& args);
    void OnError(const OnResourceErrorDownloadEventArgs& args);

    std::filesystem::path _root;
    std::map<std::string, std::set<std::string>> _requestedBySource;
    std::map<std::string, std::shared_ptr<PopupData>> _ready;
    std::map<std::string, Transformation> _transformations;
    std::unique_ptr<DownloadPopupsWorker> _worker;
};

}  // namespace karvex::liveops
