#include "game/liveops/popup_store.h"

#include <fmt/core.h>

#include <system_error>

#include "base/files.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/http/http.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_api.h"
#include "game/support/file_manager.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

constexpr const char* DoneFile = "done.bin";
constexpr const char* HtmlFile = "index.html";

support::FileManager<PopupJsonData> MetadataFile(const fs::path& path) {
    return support::FileManager<PopupJsonData>(nullptr, path);
}

}  // namespace

std::string PersistentDataURLForPath(const fs::path& path) {
    if (path.is_absolute()) return path.string();
    return "file://" + (DataFolder::Path() / path).string();
}

// The resource downloader.

ResourceDownloader::ResourceDownloader(const PopupData& popup, fs::path folder)
    : _popupId(popup.Id()), _html(popup.Html()), _folder(std::move(folder)) {
    if (popup.Images()) _images = *popup.Images();
}

void ResourceDownloader::SaveAllExternalImage(Done onDone, Failed onError) {
    if (_images.empty()) return;
    Next(0, std::move(onDone), std::move(onError));
}

void ResourceDownloader::Place(const RemoteImageData& image) {
    const std::string key = image.ImageKey.empty() ? "background-image" : image.ImageKey;
    const std::string placeholder = "{{" + key + "}}";
    _html = ReplaceAll(_html, placeholder, image.FileName());
    _transformation[placeholder].push_back(image.FileName());
}

void ResourceDownloader::Next(std::size_t index, Done onDone, Failed onError) {
    if (index == _images.size()) return onDone();
    const RemoteImageData image = _images[index];
    const std::string name = image.FileName();
    // The name comes from the server: it may only name a file of this popup's folder.
    if (!IsStorableName(name)) return onError(image.ImageUrl, image.ImageKey, "the image name is not a file name");
    const fs::path file = _folder / name;
    if (FileExists(file)) {
        Place(image);
        return Next(index + 1, std::move(onDone), std::move(onError));
    }
    http::Get(image.ImageUrl, [self = shared_from_this(), index, image, file, onDone = std::move(onDone),
                               onError = std::move(onError)](const HttpResponse& response) mutable {
        if (!response.IsSuccess()) {
            return onError(image.ImageUrl, image.ImageKey,
                           response.error.empty() ? fmt::format("status {}", response.status) : response.error);
        }
        try {
            WriteFileDurably(file, response.body);
        } catch (const std::exception& error) {
            return onError(image.ImageUrl, image.ImageKey, error.what());
        }
        self->Place(image);
        self->Next(index + 1, std::move(onDone), std::move(onError));
    });
}

bool ResourceDownloader::SaveHtmlData() {
    std::string line = ReplaceAll(ReplaceAll(_html, "\r", ""), "\n", " ");
    try {
        WriteFileDurably(_folder / HtmlFile, line + "\n");
        return true;
    } catch (const std::exception& error) {
        Log::Error("[PopupTool] could not write the page of {}: {}", _popupId, error.what());
        AnalyticsEvents::SendEvent("popuptool:html-save-failed", {{"message", error.what()}, {"popup_id", _popupId}});
        return false;
    }
}

// The worker.

DownloadPopupsWorker::DownloadPopupsWorker(fs::path resourcesFolder, std::function<std::string()> getCurrentLanguage,
                                           IResourcesManager& resourcesManager, std::shared_ptr<IApiClient> apiClient,
                                           bool cleanCache)
    : _resourcesFolder(std::move(resourcesFolder)),
      _getCurrentLanguage(std::move(getCurrentLanguage)),
      _resourcesManager(resourcesManager),
      _apiClient(std::move(apiClient)),
      _cleanCache(cleanCache) {
    if (_getCurrentLanguage) _currentLanguage = _getCurrentLanguage();
    _apiClient->Resume();
    OnResourceDownloaded.Subscribe(this, [this](const OnResourceDownloadedEventArgs&) { _processingPopup.clear(); });
    OnResourceErrorDownload.Subscribe(this,
                                      [this](const OnResourceErrorDownloadEventArgs&) { _processingPopup.clear(); });
    core::MainThreadDispatcher::DispatchAfter(Delay, Guard(this, &DownloadPopupsWorker::Turn));
}

DownloadPopupsWorker::~DownloadPopupsWorker() {
    _cancelled = true;
}

void DownloadPopupsWorker::EnqueuePopupToProcess(const std::string& popupId) {
    if (popupId.empty()) return;
    _queue.push_back(popupId);
}

void DownloadPopupsWorker::Dispose() {
    _cancelled = true;
}

void DownloadPopupsWorker::Turn() {
    if (_cancelled) return;
    try {
        if (_getCurrentLanguage) _currentLanguage = _getCurrentLanguage();
        ProcessQueue();
    } catch (const std::exception& error) {
        Log::Error("[PopupTool] DownloadPopupsWorker:WorkerThread - Error on worker thread: {}", error.what());
        // Whatever was taken must still end in an event, or the queue would stop here.
        if (!_processingPopup.empty()) RaiseError(_processingPopup, error.what());
    }
    core::MainThreadDispatcher::DispatchAfter(Delay, Guard(this, &DownloadPopupsWorker::Turn));
}

void DownloadPopupsWorker::ProcessQueue() {
    if (_queue.empty() || !_processingPopup.empty()) return;
    _processingPopup = _queue.front();
    _queue.pop_front();
    if (const auto ready = _resourcesManager.GetPopupDataById(_processingPopup)) {
        // Already ready: it is reported again, so that the worker moves on.
        return RaiseSuccess({ready->Id(), ready, ready->GetTransformation(), static_cast<int>(_queue.size())}, 0);
    }
    FetchPopupFromApi(_processingPopup);
}

void DownloadPopupsWorker::FetchPopupFromApi(const std::string& popupId) {
    AnalyticsEvents::SendEvent("popuptool:popup-download-request", {{"list_popup_id", popupId}});
    _apiClient->GetPopupsById(
        {popupId}, _currentLanguage,
        Guard(this, [this, popupId](const PopupsJsonData& reply) { OnFetchPopups(popupId, reply); }),
        Guard(this, [this](const ApiError& error) {
            Log::Error("[PopupTool] Could not fetch popups from Popup Tool API: {}", error.Description);
            AnalyticsEvents::SendEvent("popuptool:popup-download-request-failed",
                                       {{"status_code", std::to_string(error.StatusCode)},
                                        {"error", error.Description},
                                        {"exception", error.Exception}});
            OnFetchError(_processingPopup, error.Description);
        }));
}

void DownloadPopupsWorker::OnFetchError(const std::string& id, const std::string& message) {
    RaiseError(id, message);
}

void DownloadPopupsWorker::OnFetchPopups(const std::string& requested, const PopupsJsonData& reply) {
    if (!reply.popups) return OnFetchError(requested, "Popups json data is null");
    if (reply.popups->empty()) return OnFetchError(requested, "Popups json data is empty");
    try {
        for (const PopupJsonData& record : *reply.popups) HandleRecord(record);
    } catch (const std::exception& error) {
        RaiseError(requested, error.what());
    }
}

std::shared_ptr<PopupData> DownloadPopupsWorker::FetchPopupFromCache(const std::string& popupId) const {
    const auto folder = _resourcesManager.GetPopupFolderPath(popupId);
    if (!folder || !fs::is_directory(*folder) || !FileExists(*folder / DoneFile)) return nullptr;
    try {
        const std::optional<PopupJsonData> record =
            MetadataFile(*_resourcesManager.GetPopupMetadataPath(popupId)).LoadFile();
        return record ? CreatePopupDataObject(*record) : nullptr;
    } catch (const std::exception& error) {
        Log::Error("[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - error to load popup {} json data error: {}",
                   popupId, error.what());
        return nullptr;
    }
}

void DownloadPopupsWorker::HandleRecord(const PopupJsonData& record) {
    const std::shared_ptr<PopupData> stored = FetchPopupFromCache(record.id);
    const bool downloadNeeded =
        !stored || stored->Id() != record.id ||
        (FeatureFlags::EnableValidationWithConfigId && record.configVersionZeroId != stored->ConfigId());
    if (!downloadNeeded) {
        RaiseSuccess({stored->Id(), stored, stored->GetTransformation(), static_cast<int>(_queue.size())}, 0);
        return AfterDownload(stored);
    }
    const auto folder = _resourcesManager.GetPopupFolderPath(record.id);
    if (!folder) return RaiseError(record.id.empty() ? _processingPopup : record.id, "invalid popup id");
    ClearCache({*folder});
    if (CreateFolders(*folder)) {
        try {
            MetadataFile(*_resourcesManager.GetPopupMetadataPath(record.id)).SaveFile(record);
        } catch (const std::exception& error) {
            Log::Error("[PopupTool] DownloadPopupsWorker:SavePopupOnCache - error to save popup id {} message: {}",
                       record.id, error.what());
        }
    }
    const std::shared_ptr<PopupData> popup = CreatePopupDataObject(record);
    if (!popup) return RaiseError(record.id, "unknown popup type or missing image: " + record.category);
    StartProcessPopupResources(popup);
}

bool DownloadPopupsWorker::CreateFolders(const fs::path& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return true;
    fs::create_directories(path, error);
    if (!error) return true;
    if (!_cancelled) AnalyticsEvents::SendEvent("popuptool:create-root-directory-failed");
    Log::Error(
        "[PopupTool] The folder {} was not created in the data folder; perhaps the device storage may not be "
        "written: {}",
        path.string(), error.message());
    return false;
}

void DownloadPopupsWorker::StartProcessPopupResources(const std::shared_ptr<PopupData>& popup) {
    const fs::path folder = *_resourcesManager.GetPopupFolderPath(popup->Id());
    if (!CreateFolders(folder)) return RaiseError(popup->Id(), "create-root-directory-failed");
    auto downloader = std::make_shared<ResourceDownloader>(*popup, folder);
    if (!popup->Images()) return RaiseError(popup->Id(), "the popup has no image list");
    if (popup->Images()->empty()) {
        // Nothing to fetch: the page is written at once.
        return FinishProcessPopupResources(popup, downloader);
    }
    downloader->SaveAllExternalImage(
        Guard(this, [this, popup, downloader] { FinishProcessPopupResources(popup, downloader); }),
        Guard(this, [this, popup](const std::string& url, const std::string& key, const std::string& reason) {
            const std::string message = "Error while downloading resources of popup " + popup->Id();
            Log::Error("[PopupTool] {}", message);
            RaiseError(popup->Id(), message);
            AnalyticsEvents::SendEvent(
                "popuptool:image-download-failed",
                {{"image_url", url}, {"image_key", key}, {"popup_id", popup->Id()}, {"reason", reason}});
        }));
}

void DownloadPopupsWorker::FinishProcessPopupResources(const std::shared_ptr<PopupData>& popup,
                                                       const std::shared_ptr<ResourceDownloader>& downloader) {
    try {
        if (!downloader->SaveHtmlData()) {
            const std::string message = "Error while saving html file of popupId: " + popup->Id();
            Log::Error("[PopupTool] {}", message);
            return RaiseError(popup->Id(), message, 0.5f);
        }
        FinishPopupDownloadProcess(popup, downloader->GetTransformation());
    } catch (const std::exception& error) {
        RaiseError(popup->Id(), error.what());
    }
}

void DownloadPopupsWorker::FinishPopupDownloadProcess(const std::shared_ptr<PopupData>& popup,
                                                      Transformation transformation) {
    const fs::path metadata = *_resourcesManager.GetPopupMetadataPath(popup->Id());
    if (FileExists(metadata))
        WriteFileDurably(*_resourcesManager.GetPopupFolderPath(popup->Id()) / DoneFile, std::string(1, '\0'));
    RaiseSuccess({popup->Id(), popup, std::move(transformation), static_cast<int>(_queue.size())}, 0.5f);
    AfterDownload(popup);
}

void DownloadPopupsWorker::AfterDownload(const std::shared_ptr<PopupData>& popup) {
    _popupsRequestedDownload.insert(popup->Id());
    if (_queue.empty() && _processingPopup.empty()) ClearCache();
}

void DownloadPopupsWorker::ClearCache(const std::vector<fs::path>& only) {
    std::vector<fs::path> doomed = only;
    if (only.empty()) {
        if (!_cleanCache) return;
        std::error_code error;
        if (!fs::is_directory(_resourcesFolder, error)) return;
        for (const auto& entry : fs::directory_iterator(_resourcesFolder, error)) {
            if (entry.is_directory() && !_popupsRequestedDownload.contains(entry.path().filename().string()))
                doomed.push_back(entry.path());
        }
    }
    for (const fs::path& folder : doomed) {
        std::error_code error;
        fs::remove_all(folder, error);
        if (error) {
            Log::Error("[PopupTool] Error to delete cache exception message: {}", error.message());
            return;
        }
    }
}

void DownloadPopupsWorker::RaiseSuccess(OnResourceDownloadedEventArgs args, float delay) {
    auto raise = Guard(this, [this, args = std::move(args)] { OnResourceDownloaded(args); });
    if (delay > 0) {
        core::MainThreadDispatcher::DispatchAfter(delay, std::move(raise));
    } else if (!_cancelled) {
        core::MainThreadDispatcher::Dispatch(std::move(raise));
    }
}

void DownloadPopupsWorker::RaiseError(std::string id, std::string message, float delay) {
    if (_cancelled) return;
    auto raise = Guard(this, [this, args = OnResourceErrorDownloadEventArgs{std::move(id), std::move(message),
                                                                            static_cast<int>(_queue.size())}] {
        OnResourceErrorDownload(args);
    });
    if (delay > 0) {
        core::MainThreadDispatcher::DispatchAfter(delay, std::move(raise));
    } else {
        core::MainThreadDispatcher::Dispatch(std::move(raise));
    }
}

// The resource manager.

ResourceManager::ResourceManager(fs::path resourcesFolder, std::function<std::string()> getCurrentLanguage,
                                 std::shared_ptr<IApiClient> apiClient, bool cleanCache)
    : _root(std::move(resourcesFolder)) {
    _worker = std::make_unique<DownloadPopupsWorker>(_root, std::move(getCurrentLanguage), *this, std::move(apiClient),
                                                     cleanCache);
    _worker->OnResourceDownloaded.Subscribe(this, &ResourceManager::OnDownloaded);
    _worker->OnResourceErrorDownload.Subscribe(this, &ResourceManager::OnError);
}

ResourceManager::~ResourceManager() = default;

void ResourceManager::UpdatePopupsToDownload(const PopupListUpdate& popups) {
    std::set<std::string>& requested = _requestedBySource[popups.source];
    for (const std::string& id : popups.popupIds) {
        if (requested.insert(id).second) _worker->EnqueuePopupToProcess(id);
    }
}

void ResourceManager::OnDownloaded(const OnResourceDownloadedEventArgs& args) {
    _ready[args.Id] = args.Data;
    _transformations[args.Id] = args.Transformation;
    OnResourceDownloaded(args);
}

void ResourceManager::OnError(const OnResourceErrorDownloadEventArgs& args) {
    AnalyticsEvents::SendEvent("popuptool:download-requested-failed",
                               {{"popup_id", args.Id}, {"error", args.ErrorMessage}});
    // A failed popup may be asked for again.
    for (auto& [source, ids] : _requestedBySource) ids.erase(args.Id);
    OnResourceErrorDownload(args);
}

bool ResourceManager::TransformPopup(const PopupData& popup, const std::map<std::string, std::string>& additional,
                                     int order) {
    const auto path = GetPopupHtmlPath(popup.Id());
    if (!path) return false;
    std::string html = popup.Html();
    const auto found = _transformations.find(popup.Id());
    const Transformation table = found != _transformations.end() ? found->second : popup.GetTransformation();
    for (const auto& [placeholder, files] : table) {
        if (files.empty()) continue;
        html = ReplaceAll(html, placeholder, files[std::min<std::size_t>(std::max(order, 0), files.size() - 1)]);
    }
    for (const auto& [placeholder, value] : additional) html = ReplaceAll(html, placeholder, value);
    try {
        WriteFileDurably(*path, ReplaceAll(html, "\n", " ") + "\n");
        return true;
    } catch (const std::exception& error) {
        Log::Error("[PopupTool] could not rewrite the page of {}: {}", popup.Id(), error.what());
        return false;
    }
}

bool ResourceManager::IsResourcesAvailable(const std::string& popupId) const {
    return !popupId.empty() && IsPopupIdOnList(popupId);
}

std::int64_t ResourceManager::CalculateCacheSize() const {
    std::error_code error;
    if (!fs::is_directory(_root, error)) return 0;
    std::int64_t total = 0;
    for (auto it = fs::recursive_directory_iterator(_root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file(error)) total += static_cast<std::int64_t>(it->file_size(error));
    }
    return total;
}

std::optional<fs::path> ResourceManager::GetPopupFolderPath(const std::string& popupId) const {
    if (!IsStorableName(popupId)) return std::nullopt;
    return _root / popupId;
}

std::optional<fs::path> ResourceManager::GetPopupHtmlPath(const std::string& popupId) const {
    const auto folder = GetPopupFolderPath(popupId);
    return folder ? std::optional(*folder / HtmlFile) : std::nullopt;
}

std::optional<fs::path> ResourceManager::GetPopupMetadataPath(const std::string& popupId) const {
    const auto folder = GetPopupFolderPath(popupId);
    return folder ? std::optional(*folder / (popupId + ".metadata")) : std::nullopt;
}

bool ResourceManager::IsPopupIdOnList(const std::string& popupId) const {
    return !popupId.empty() && _ready.contains(popupId);
}

std::shared_ptr<PopupData> ResourceManager::GetPopupDataById(const std::string& id) const {
    const auto found = _ready.find(id);
    return found == _ready.end() ? nullptr : found->second;
}

void ResourceManager::Dispose() {
    _worker->Dispose();
}

}  // namespace karvex::liveops
