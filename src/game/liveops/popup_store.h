#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_signal.h"
#include "engine/scene/background_work.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/popup_contracts.h"
#include "game/liveops/popup_data.h"

namespace karvex::liveops {

class IApiClient;
struct PopupJsonData;

/// Fetches one popup's images into its folder and writes its page.
class IResourcesDownloader {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void(const std::string& url, const std::string& key, const std::string& error)>;

    virtual ~IResourcesDownloader() = default;

    /// With no images, calls neither. After the first failure fetches nothing more.
    virtual void SaveAllExternalImage(Done onDone, Failed onError) = 0;
    /// Writes "index.html"; false, after sending its event, when that fails.
    virtual bool SaveHtmlData() = 0;
    virtual const Transformation& GetTransformation() const = 0;
};

/// The images one after another, each kept when its file is already there.
class ResourceDownloader final : public IResourcesDownloader, public std::enable_shared_from_this<ResourceDownloader> {
public:
    /// Of real time, for one picture: one that never comes would otherwise hold the download queue for the rest of
    /// the run.
    static constexpr double ImageTimeoutSeconds = 30;

    /// Logs through `logger`, and without one not at all.
    ResourceDownloader(const IPopupData& popup, std::filesystem::path folder,
                       std::shared_ptr<core::ILogger> logger = nullptr);

    void SaveAllExternalImage(Done onDone, Failed onError) override;
    bool SaveHtmlData() override;
    const Transformation& GetTransformation() const override { return _transformation; }

private:
    void Next(std::size_t index, Done onDone, Failed onError);
    void Place(const IRemoteImageData& image);

    std::string _popupId;
    std::string _html;
    RemoteImages _images;
    std::filesystem::path _folder;
    Transformation _transformation;
    std::shared_ptr<core::ILogger> _logger;
};

/// Makes one downloader a popup.
class IResourceDownloaderBuilder {
public:
    virtual ~IResourceDownloaderBuilder() = default;
    virtual std::shared_ptr<IResourcesDownloader> GetResourceDownloader(const IPopupData& popupData,
                                                                        std::shared_ptr<core::ILogger> logger,
                                                                        const std::filesystem::path& folder) = 0;
};

class ResourceDownloaderBuilder final : public IResourceDownloaderBuilder {
public:
    std::shared_ptr<IResourcesDownloader> GetResourceDownloader(const IPopupData& popupData,
                                                                std::shared_ptr<core::ILogger> logger,
                                                                const std::filesystem::path& folder) override;
};

/// Fetches the queued popups one at a time, reusing a stored copy while the server's version is unchanged. Every id
/// that it takes ends in one of its two events, raised on the main thread. Its own thread takes the ids, every 50 ms;
/// the game's HTTP client starts and answers on the main thread, so the requests are handed there, and the replies,
/// the files and the images are handled there.
class DownloadPopupsWorker final : public Tracked, public IDownloadPopupsWorker {
public:
    static constexpr float Delay = 0.05f;

    /// Logs to `logger` only while `FeatureFlags::EnableWorkerLogs` is on.
    DownloadPopupsWorker(std::filesystem::path resourcesFolder, std::function<std::string()> getCurrentLanguage,
                         std::shared_ptr<core::ILogger> logger, IResourcesManager& resourcesManager,
                         std::shared_ptr<IResourceDownloaderBuilder> downloaderBuilder,
                         std::shared_ptr<IApiClient> apiClient, bool cleanCache);
    ~DownloadPopupsWorker() override;

    [[nodiscard]] AtomicSignal<const OnResourceDownloadedEventArgs&>& OnResourceDownloaded() override {
        return _onResourceDownloaded;
    }
    [[nodiscard]] AtomicSignal<const OnResourceErrorDownloadEventArgs&>& OnResourceErrorDownload() override {
        return _onResourceErrorDownload;
    }

    void EnqueuePopupToProcess(const std::string& popupId) override;
    /// Stops the thread at its next turn without waiting for it.
    void Dispose() override;
    /// Lets the popup service's client send again.
    void ResumeDownload();

private:
    /// The stored popup of that id, when it is complete.
    std::shared_ptr<IPopupData> FetchPopupFromCache(const std::string& popupId) const;
    void WorkerThread();
    /// One step of the queue; true when it took an id.
    bool ProcessQueue();
    /// The id in work; empty when the worker is idle.
    std::string ProcessingPopup() const;
    std::size_t QueueCount() const;
    /// Marks, on the main thread, that the thread has an id to take at its next turn, so that a driver stepping
    /// time waits for that turn between frames.
    void ExpectTurn();
    void FetchPopupFromApi(const std::string& popupId);
    /// On the main thread: the request of one popup, in the language that the thread read.
    void RequestPopup(const std::string& popupId, const std::string& language);
    void OnFetchError(const std::string& id, const std::string& message);
    void OnFetchPopups(const std::string& requested, const PopupsJsonData& reply);
    void HandleRecord(const PopupJsonData& record);
    bool IsDownloadNeeded(const PopupJsonData& record, const IPopupData& stored) const;
    void SavePopupOnCache(const PopupJsonData& record);
    Transformation GetTransformation(const std::shared_ptr<IPopupData>& popup) const;
    void StartProcessPopupResources(const std::shared_ptr<IPopupData>& popup);
    void FinishProcessPopupResources(const std::shared_ptr<IPopupData>& popup,
                                     const std::shared_ptr<IResourcesDownloader>& downloader);
    void FinishPopupDownloadProcess(const std::shared_ptr<IPopupData>& popup, Transformation transformation);
    void AfterDownload(const std::shared_ptr<IPopupData>& popup);
    bool CreateFolders(const std::filesystem::path& path);
    void ClearCache(const std::vector<std::filesystem::path>& only = {});

    void RaiseSuccess(OnResourceDownloadedEventArgs args, float delay);
    void RaiseError(std::string id, std::string message, float delay = 0);

    AtomicSignal<const OnResourceDownloadedEventArgs&> _onResourceDownloaded;
    AtomicSignal<const OnResourceErrorDownloadEventArgs&> _onResourceErrorDownload;
    std::filesystem::path _resourcesFolder;
    std::function<std::string()> _getCurrentLanguage;
    std::shared_ptr<IResourceDownloaderBuilder> _downloaderBuilder;
    std::shared_ptr<IApiClient> _apiClient;
    IResourcesManager& _resourcesManager;
    /// Taken by the thread, added to on the main thread, under `_lock`.
    std::deque<std::string> _popupsDownloadQueue;
    /// Every popup handled to the end in this run: cleaning keeps their folders. Only the main thread touches it.
    std::map<std::string, std::shared_ptr<IPopupData>> _popupsRequestedDownload;
    std::shared_ptr<core::ILogger> _logger;
    bool _cleanCache = false;
    /// Written on the main thread and read by the thread, under `_lock`.
    std::string _currentLanguage;
    /// Set by `Dispose`; stops the loop.
    std::atomic<bool> _cancelled = false;
    /// Set by the thread as it takes an id and cleared on the main thread by the two events, under `_lock`.
    std::string _processingPopup;
    /// A text read on one thread as another writes it is not one value: the shared fields above are read and written
    /// under this lock, which makes each single read and write whole.
    mutable std::mutex _lock;
    std::condition_variable _woken;
    std::optional<background_work::Awaited> _turnAwaited;
    /// Last: it starts once the rest exists, and is joined before the rest goes.
    std::jthread _workerThread;
};

/// The popup store under the data folder, and the popups ready to show.
class ResourceManager : public Tracked, public IResourcesManager {
public:
    /// Without a builder, a `ResourceDownloaderBuilder`; without a worker, a `DownloadPopupsWorker` of its own, which
    /// starts at once. It logs through the tool's logger, and without one (as the tests build it) not at all.
    ResourceManager(std::shared_ptr<core::ILogger> logger, std::function<std::string()> getCurrentLanguage,
                    std::filesystem::path resourcesFolder, std::shared_ptr<IApiClient> apiClientClient,
                    std::shared_ptr<IResourceDownloaderBuilder> downloaderBuilder,
                    std::unique_ptr<IDownloadPopupsWorker> downloaderWorker, bool cleanCache);
    ~ResourceManager() override;

    [[nodiscard]] AtomicSignal<const OnResourceDownloadedEventArgs&>& OnResourceDownloaded() override {
        return _onResourceDownloaded;
    }
    [[nodiscard]] AtomicSignal<const OnResourceErrorDownloadEventArgs&>& OnResourceErrorDownload() override {
        return _onResourceErrorDownload;
    }

    void UpdatePopupsToDownload(const PopupListUpdate& popups) override;
    bool TransformPopup(const IPopupData& popupData, const std::map<std::string, std::string>& additionalTransformation,
                        int order) override;
    bool IsResourcesAvailable(const std::string& popupId) const override;
    std::int64_t CalculateCacheSize() const override;
    std::optional<std::filesystem::path> GetPopupFolderPath(const std::string& popupId) const override;
    std::optional<std::filesystem::path> GetPopupHtmlPath(const std::string& popupId) const override;
    std::optional<std::filesystem::path> GetPopupMetadataPath(const std::string& popupId) const override;
    bool IsPopupIdOnList(const std::string& popupId) const override;
    std::shared_ptr<IPopupData> GetPopupDataById(const std::string& id) const override;
    void Dispose() override;

private:
    bool IsReady(const std::string& popupId) const;
    void OnDownloaded(const OnResourceDownloadedEventArgs& args);
    void OnError(const OnResourceErrorDownloadEventArgs& args);

    AtomicSignal<const OnResourceDownloadedEventArgs&> _onResourceDownloaded;
    AtomicSignal<const OnResourceErrorDownloadEventArgs&> _onResourceErrorDownload;
    std::shared_ptr<core::ILogger> _logger;
    std::filesystem::path _resourceFolder;
    std::map<std::string, Transformation> _popupTransformationByPopupId;
    std::map<std::string, std::vector<std::string>> _popupIdsBySource;
    /// Read from the worker's thread too, under `_popupIdsDataLock`.
    std::map<std::string, std::shared_ptr<IPopupData>> _popupIdsData;
    mutable std::mutex _popupIdsDataLock;
    std::unique_ptr<IDownloadPopupsWorker> _downloaderWorker;
    bool _cleanCache = false;
};

}  // namespace karvex::liveops
