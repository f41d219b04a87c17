/*
 * Fetches popups by id and keeps each one in a folder named by that id, with its pictures, its
 * metadata and a page whose placeholders have become file names. An id goes from
 * ResourceManager::UpdatePopupsToDownload into the worker's queue, and the worker thread takes one
 * at a time and hands the request to the main thread. The reply is either matched with the copy on
 * disk or downloaded afresh through a ResourceDownloader. Both ways end in a success or error
 * event, which frees the worker for the next id and lets the manager record the popup as ready.
 * The manager reads that record under its own lock, because the worker thread asks for it too.
 */
#include "game/liveops/popup_store.h"

#include <fmt/core.h>

#include <system_error>

#include "base/errors.h"
#include "base/files.h"
#include "base/guard.h"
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

// Written last, once the pictures, the page and the metadata are in place. FetchPopupFromCache
// takes a folder without it for an interrupted download and does not use it.
constexpr const char* DoneFile = "done.bin";
// Written by ResourceDownloader::SaveHtmlData after a download and written again by
// ResourceManager::TransformPopup, so both must agree on the name.
constexpr const char* HtmlFile = "index.html";

/// A page as its file holds it: one line, whatever line breaks the page had, and a line feed at the end.
std::string OneLine(std::string_view html) {
    // Carriage returns go first, so a CR LF pair leaves one space and not two: "a\r\nb\n" becomes
    // "a\nb\n", then "a b ", then "a b " with the closing line feed. A carriage return standing
    // alone vanishes without leaving a space.
    return ReplaceAll(ReplaceAll(html, "\r", ""), "\n", " ") + "\n";
}

// Saving and loading share this one type, so a record is read back in the form in which it was
// written.
support::FileManager<PopupJsonData> MetadataFile(const fs::path& path) {
    return support::FileManager<PopupJsonData>(nullptr, path);
}

}  // namespace

std::string PersistentDataURLForPath(const fs::path& path) {
    if (path.is_absolute()) return path.string();
    return "file://" + (DataFolder::Path() / path).string();
}

// The resource downloader.

ResourceDownloader::ResourceDownloader(const IPopupData& popup, fs::path folder, std::shared_ptr<core::ILogger> logger)
    : _popupId(popup.Id()),
      _html(popup.Html()),
      _folder(std::move(folder)),
      _logger(logger ? std::move(logger) : std::make_shared<core::NullLogger>()) {
    // A popup without an image list leaves _images empty, and Next then reports success at index
    // 0.
    if (popup.Images()) _images = *popup.Images();
}

// Starts the chain at the first image. Each step of Next ends in the next step, in onDone after
// the last image, or in onError at the first failure, after which no further image is tried.
void ResourceDownloader::SaveAllExternalImage(Done onDone, Failed onError) {
    Next(0, std::move(onDone), std::move(onError));
}

// Puts the image's file name where the page has its placeholder: key "hero" with file "a.png"
// turns "{{hero}}" into "a.png". When a second image has the same key, the page has no placeholder
// left to replace, but its name is still appended to the table. TransformPopup later picks from
// that list by the offer's position, so the order of the images matters.
void ResourceDownloader::Place(const IRemoteImageData& image) {
    const std::string key = image.ImageKey().empty() ? "background-image" : image.ImageKey();
    const std::string placeholder = "{{" + key + "}}";
    _html = ReplaceAll(_html, placeholder, ImageFileName(image));
    _transformation[placeholder].push_back(ImageFileName(image));
}

// Handles one image and calls itself for the following one, so the pictures are fetched one after
// another and _html and _transformation change in list order. It needs the downloader to be owned
// by a shared_ptr, since the request takes one from shared_from_this.
void ResourceDownloader::Next(std::size_t index, Done onDone, Failed onError) {
    if (index == _images.size()) return onDone();
    const std::shared_ptr<IRemoteImageData> image = _images[index];
    const std::string name = ImageFileName(*image);
    // The name comes from the server: it may only name a file of this popup's folder, and none of the popup's own.
    if (!IsStorableName(name))
        return onError(image->ImageUrl(), image->ImageKey(), "the image name is not a file name");
    // A picture saved as done.bin would mark the folder complete before it is, one saved as
    // index.html would be overwritten by the page, and one saved under the metadata name would
    // replace the record.
    if (name == HtmlFile || name == DoneFile || name == _popupId + ".metadata")
        return onError(image->ImageUrl(), image->ImageKey(), "the image name is one of the popup's own files");
    const fs::path file = _folder / name;
    // HandleRecord empties the folder before a download, so a file found here normally belongs to
    // an earlier image of the same list. Two keys that share one file are thus fetched once, yet
    // the second must still be placed, or its placeholder would stay in the page.
    if (FileExists(file)) {
        Place(*image);
        return Next(index + 1, std::move(onDone), std::move(onError));
    }
    // The reply may come after this call has returned, so the lambda holds the downloader through
    // self and owns the image, the path and both callbacks. It is mutable because the callbacks
    // are moved on to the next step.
    http::Get(
        image->ImageUrl(),
        [self = shared_from_this(), index, image, file, onDone = std::move(onDone),
         onError = std::move(onError)](const HttpResponse& response) mutable {
            // A transport error has its own text; without one the HTTP status is reported, for
            // example "status 404".
            if (!response.IsSuccess()) {
                return onError(image->ImageUrl(), image->ImageKey(),
                               response.error.empty() ? fmt::format("status {}", response.status) : response.error);
            }
            // A failed write becomes an onError call here, so that the exception does not leave
            // through the HTTP client's callback and the worker still gets its ending.
            try {
                WriteFileDurably(file, response.body);
            } catch (const std::exception& error) {
                return onError(image->ImageUrl(), image->ImageKey(), error.what());
            }
            // Placed after the file has been written, so the page and the table name no picture
            // that is missing from the folder.
            self->Place(*image);
            self->Next(index + 1, std::move(onDone), std::move(onError));
        },
        ImageTimeoutSeconds);
}

// Belongs after SaveAllExternalImage, because Place has by then put the file names into _html. A
// write failure is logged, sent to analytics and returned as false; raising the worker's error
// event is left to the caller.
bool ResourceDownloader::SaveHtmlData() {
    try {
        WriteFileDurably(_folder / HtmlFile, OneLine(_html));
        return true;
    } catch (const std::exception& error) {
        _logger->LogError("[PopupTool] could not write the page of {0}: {1}", _popupId, std::string(error.what()));
        AnalyticsEvents::SendEvent("popuptool:html-save-failed", {{"message", error.what()}, {"popup_id", _popupId}});
        return false;
    }
}

// The downloader has to be created with make_shared, because Next calls shared_from_this on it.
std::shared_ptr<IResourcesDownloader> ResourceDownloaderBuilder::GetResourceDownloader(
    const IPopupData& popupData, std::shared_ptr<core::ILogger> logger, const fs::path& folder) {
    return std::make_shared<ResourceDownloader>(popupData, folder, std::move(logger));
}

// The worker.

DownloadPopupsWorker::DownloadPopupsWorker(fs::path resourcesFolder, std::function<std::string()> getCurrentLanguage,
                                           std::shared_ptr<core::ILogger> logger, IResourcesManager& resourcesManager,
                                           std::shared_ptr<IResourceDownloaderBuilder> downloaderBuilder,
                                           std::shared_ptr<IApiClient> apiClient, bool cleanCache)
    : _resourcesFolder(std::move(resourcesFolder)),
      _getCurrentLanguage(std::move(getCurrentLanguage)),
      _downloaderBuilder(std::move(downloaderBuilder)),
      _apiClient(std::move(apiClient)),
      _resourcesManager(resourcesManager),
      _logger(FeatureFlags::EnableWorkerLogs && logger ? std::move(logger) : std::make_shared<core::NullLogger>()),
      _cleanCache(cleanCache) {
    // A worker made without a builder (as the resource manager may make it) fetches with the tool's own downloader.
    if (!_downloaderBuilder) _downloaderBuilder = std::make_shared<ResourceDownloaderBuilder>();
    // Read once here so that a language is present even if the first request is made before the
    // refresh posted by the worker thread has run.
    if (_getCurrentLanguage) _currentLanguage = _getCurrentLanguage();
    _apiClient->Resume();
    // Either event ends the popup in work; an id still waiting is then taken at the next turn.
    const auto idle = [this] {
        // An empty _processingPopup means that the worker is idle. The queue is looked at under
        // the same lock that clears the marker, and ExpectTurn is called after that lock has been
        // released, since it takes the lock itself.
        bool waiting = false;
        {
            const std::lock_guard lock(_lock);
            _processingPopup.clear();
            waiting = !_popupsDownloadQueue.empty();
        }
        if (waiting) ExpectTurn();
    };
    _onResourceDownloaded.Subscribe(this, [idle](const OnResourceDownloadedEventArgs&) { idle(); });
    _onResourceErrorDownload.Subscribe(this, [idle](const OnResourceErrorDownloadEventArgs&) { idle(); });
    // The thread starts once the worker's own handlers are there (no id is queued before), as its turns hold the
    // worker weakly from their first.
    _workerThread = std::jthread([this] { WorkerThread(); });
}

// A thread may not outlive the worker whose fields it reads, so the end of the worker waits for the thread's turn in
// progress, at most, where `Dispose` waits for nothing.
DownloadPopupsWorker::~DownloadPopupsWorker() {
    // Sets the flag that ends the thread's loop and wakes it from its pause. The joining
    // destructor of the jthread would otherwise wait for a loop that does not end.
    Dispose();
}

std::string DownloadPopupsWorker::ProcessingPopup() const {
    const std::lock_guard lock(_lock);
    return _processingPopup;
}

std::size_t DownloadPopupsWorker::QueueCount() const {
    const std::lock_guard lock(_lock);
    return _popupsDownloadQueue.size();
}

// Opens the wait that WorkerThread closes after its turn. One open wait serves several ids: two
// enqueued before the next turn share it. The cancelled flag is tested under the lock in which
// Dispose sets it, so no wait is opened once Dispose has closed the last one.
void DownloadPopupsWorker::ExpectTurn() {
    const std::lock_guard lock(_lock);
    if (!_turnAwaited && !_cancelled) _turnAwaited.emplace();
}

// An empty id is turned away because an empty _processingPopup stands for "nothing in work".
// Duplicates are let through: if the popup is ready by the time the second one is taken,
// ProcessQueue answers it from the manager's record. The thread is not woken here; it finds the id
// after its current pause.
void DownloadPopupsWorker::EnqueuePopupToProcess(const std::string& popupId) {
    if (popupId.empty()) {
        return _logger->LogInfo(
            "[PopupTool] DownloadPopupsWorker:EnqueuePopupsToDownload popupId is null or empty to enqueue.");
    }
    _logger->LogDebug("[PopupTool] DownloadPopupsWorker:EnqueuePopupsToDownload - Enqueuing the popup: " + popupId +
                      ".");
    {
        const std::lock_guard lock(_lock);
        _popupsDownloadQueue.push_back(popupId);
    }
    ExpectTurn();
}

// The flag is set under the lock that the thread holds while it tests its wait condition. Set
// without it, the change could fall between that test and the sleep, and the notification would be
// missed for a whole pause. A second call, as from the destructor after ResourceManager::Dispose,
// changes nothing more.
void DownloadPopupsWorker::Dispose() {
    {
        const std::lock_guard lock(_lock);
        _cancelled = true;
        _turnAwaited.reset();
    }
    _woken.notify_all();
}

void DownloadPopupsWorker::ResumeDownload() {
    _apiClient->Resume();
}

// One turn posts a language refresh to the main thread, lets ProcessQueue take at most one id,
// closes the awaited turn if it is due, and pauses for Delay. Exceptions are caught inside the
// loop, so a failed turn does not end the thread.
void DownloadPopupsWorker::WorkerThread() {
    while (!_cancelled) {
        bool took = false;
        try {
            _logger->LogDebug("[PopupTool] DownloadPopupsWorker:WorkerThread - Process started");
            // Posted each turn, so a request made in this turn goes out in the language of the last refresh.
            if (!_cancelled) {
                core::MainThreadDispatcher::Dispatch(Guard(this, [this] {
                    // Asked for before the lock is taken, so the game's callback does not run
                    // while the worker's lock is held.
                    std::string language = _getCurrentLanguage ? _getCurrentLanguage() : std::string();
                    const std::lock_guard lock(_lock);
                    _currentLanguage = std::move(language);
                }));
            }
            took = ProcessQueue();
        } catch (const std::exception& error) {
            _logger->LogError(error, "[PopupTool] DownloadPopupsWorker:WorkerThread - Error on worker thread: " +
                                         std::string(error.what()));
            // Whatever was taken must still end in an event, or the queue would stop here.
            if (const std::string taken = ProcessingPopup(); !taken.empty()) RaiseError(taken, error.what());
        }
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:WorkerThread - Process Finished");
        std::unique_lock lock(_lock);
        // The main thread waits for a turn that has an id to take; once the id is taken, what follows is the main
        // thread's, and with nothing to take there is nothing to wait for.
        if (took || _popupsDownloadQueue.empty() || !_processingPopup.empty()) {
            if (_turnAwaited) _turnAwaited->End();
            _turnAwaited.reset();
        }
        // Releases the lock while it pauses. Cancelling ends the pause early; a newly queued id
        // does not, because the condition looks at the flag alone.
        _woken.wait_for(lock, std::chrono::duration<float>(Delay), [this] { return _cancelled.load(); });
    }
}

// Takes the first id if none is in work and returns true when it took one. The id then counts as
// in work until a success or error event clears the marker, so every way onwards from here has to
// end in such an event.
bool DownloadPopupsWorker::ProcessQueue() {
    std::string popupId;
    {
        // Leaving the queue and becoming the id in work happen under one lock. Otherwise another
        // thread could find the queue empty and the marker empty while an id was between the two.
        const std::lock_guard lock(_lock);
        if (_popupsDownloadQueue.empty()) {
            _logger->LogDebug("[PopupTool] DownloadPopupsWorker:ProcessQueue processing queue is empty");
            return false;
        }
        if (!_processingPopup.empty()) {
            _logger->LogDebug("[PopupTool] DownloadPopupsWorker:ProcessQueue Processing popup: " + _processingPopup);
            return false;
        }
        // Only this thread takes from the queue, so taking the first id after the check above cannot fail.
        popupId = _popupsDownloadQueue.front();
        _popupsDownloadQueue.pop_front();
        _processingPopup = popupId;
    }
    // Done after the lock is released, because QueueCount and ProcessingPopup take it again
    // further on.
    if (_resourcesManager.IsPopupIdOnList(popupId)) {
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:ProcessQueue Popup id: " + popupId + " already downloaded");
        // Reported ready again, so that the worker moves on and the second source hears of it too.
        const std::shared_ptr<IPopupData> ready = _resourcesManager.GetPopupDataById(popupId);
        RaiseSuccess({ready->Id(), ready, GetTransformation(ready), static_cast<int>(QueueCount())}, 0);
        return true;
    }
    FetchPopupFromApi(popupId);
    return true;
}

void DownloadPopupsWorker::FetchPopupFromApi(const std::string& popupId) {
    if (popupId.empty()) {
        return _logger->LogDebug("[PopupTool] DownloadPopupsWorker:FetchPopupFromApi Popup id is null or empty");
    }
    // The language is the one of the last refresh as the thread makes the request. The game's HTTP client starts its
    // transfers on the main thread, and the analytics read the main thread's language: the request, with its event,
    // is handed there.
    std::string language;
    {
        // The main thread writes the language, so it is copied under the lock. The request carries
        // that copy, and a refresh that runs later does not alter it.
        const std::lock_guard lock(_lock);
        language = _currentLanguage;
    }
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, popupId, language] { RequestPopup(popupId, language); }));
}

// Asks the service for a list of one id. A popup with a finished copy on disk goes through here as
// well, because the copy is compared with the fresh record; just those already ready in this run
// skip the request.
void DownloadPopupsWorker::RequestPopup(const std::string& popupId, const std::string& language) {
    AnalyticsEvents::SendEvent("popuptool:popup-download-request", {{"list_popup_id", popupId}});
    _logger->LogDebug("[PopupTool] DownloadPopupsWorker:FetchPopupFromApi - Request popup to download - popupId: " +
                      popupId);
    _apiClient->GetPopupsById(
        {popupId}, language,
        Guard(this, [this, popupId](const PopupsJsonData& reply) { OnFetchPopups(popupId, reply); }),
        Guard(this, [this](const ApiError& error) {
            _logger->LogError("[PopupTool] Could not fetch popups from Popup Tool API: {0}", error.Description);
            AnalyticsEvents::SendEvent("popuptool:popup-download-request-failed",
                                       {{"status_code", std::to_string(error.StatusCode)},
                                        {"error", error.Description},
                                        {"exception", error.Exception}});
            OnFetchError(ProcessingPopup(), error.Description);
        }));
}

void DownloadPopupsWorker::OnFetchError(const std::string& id, const std::string& message) {
    RaiseError(id, message);
}

void DownloadPopupsWorker::OnFetchPopups(const std::string& requested, const PopupsJsonData& reply) {
    // The error names the id this reply answers: the one in work, since one request is open at a time, and it stays
    // right should the reply arrive after the marker has moved on.
    const auto failed = [&](const std::string& reason) {
        _logger->LogError("[PopupTool] DownloadPopupsWorker:OnFetchPopups - " + reason);
        OnFetchError(requested, reason);
    };
    // A missing list and an empty one both have to be reported. Returning silently would leave the
    // id in work, and ProcessQueue would take no other.
    if (!reply.popups) return failed("Popups json data is null");
    if (reply.popups->empty()) return failed("Popups json data is empty");
    // The reply's records are values, read as the reply is, so the walk meets no absent one to end on.
    try {
        for (const PopupJsonData& record : *reply.popups) {
            _logger->LogDebug("[PopupTool] DownloadPopupsWorker:OnFetchPopups - Received popups from Popup Tool API.");
            HandleRecord(record);
        }
    } catch (const std::exception& error) {
        // A record that fails half-way still ends the request in an event, or no later id would be taken.
        RaiseError(requested, error.what());
    }
}

// Gives the popup stored by an earlier download, or null, which HandleRecord treats as "download
// it". Null covers an id that may not name a folder, a missing folder, a folder without done.bin,
// and metadata that is absent or cannot be read.
std::shared_ptr<IPopupData> DownloadPopupsWorker::FetchPopupFromCache(const std::string& popupId) const {
    if (popupId.empty()) {
        _logger->LogError("[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - popup id is null or empty");
        return nullptr;
    }
    const auto folder = _resourcesManager.GetPopupFolderPath(popupId);
    if (!folder || !fs::is_directory(*folder)) {
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - popup directory does not exists");
        return nullptr;
    }
    if (!FileExists(*folder / DoneFile)) {
        _logger->LogDebug(
            "[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - popup not completed the download process");
        return nullptr;
    }
    try {
        // May be dereferenced, since the folder path above exists only for ids that pass the same
        // name check.
        const fs::path metadata = *_resourcesManager.GetPopupMetadataPath(popupId);
        _logger->LogDebug(
            "[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - Search Popup metadata in cache fileName:" +
            metadata.string());
        const std::optional<PopupJsonData> record = MetadataFile(metadata).LoadFile();
        if (!record) {
            _logger->LogDebug("[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - popup metadata not found");
            return nullptr;
        }
        _logger->LogDebug(
            "[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - Popup metadata loaded from cache fileName:" +
            metadata.string());
        // This may itself be null for a record that makes no popup, which then counts as not
        // cached.
        return PopupExtensions::CreatePopupDataObject(*record);
    } catch (const std::exception& error) {
        _logger->LogError("[PopupTool] DownloadPopupsWorker:FetchPopupFromCache - error to load popup " + popupId +
                          " json data error: " + error.what());
        return nullptr;
    }
}

// Decides whether the stored copy may stand in for the record just received. With validation by
// config id on, a record of version "7" against a stored "6" needs a download and "7" against "7"
// does not. With it off, the same id is enough, whatever the version.
bool DownloadPopupsWorker::IsDownloadNeeded(const PopupJsonData& record, const IPopupData& stored) const {
    const std::string prefix = "[PopupTool] DownloadPopupsWorker:IsDownloadNeeded - Popup: ";
    if (stored.Id() != record.id) {
        _logger->LogDebug(prefix + record.id + " result: true");
        return true;
    }
    if (FeatureFlags::EnableValidationWithConfigId) {
        const bool needed = record.configVersionZeroId != stored.ConfigId();
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:IsDownloadNeeded - Popup: {0} result: {1}", record.id,
                          needed ? "True" : "False");
        return needed;
    }
    _logger->LogDebug(prefix + record.id + " result: false");
    return false;
}

// Rebuilds from the stored image list the table that ResourceDownloader::Place would have filled,
// as a popup taken from disk has no downloader to ask. The image order is kept, because
// TransformPopup uses the position in each list to pick an offer's picture.
Transformation DownloadPopupsWorker::GetTransformation(const std::shared_ptr<IPopupData>& popup) const {
    if (!popup) {
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:GetTransformation - Popup data is null");
        return {};
    }
    if (!popup->Images() || popup->Images()->empty()) {
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:GetTransformation - Popup data images is null or empty");
        return {};
    }
    _logger->LogDebug("[PopupTool] DownloadPopupsWorker:GetTransformation - Generating transformation popup: " +
                      popup->Id());
    Transformation table;
    for (const auto& image : *popup->Images()) {
        if (!image) continue;
        // An empty key is the background's: the downloader names it so, and a stored copy must agree with the page
        // that the download wrote, or its offers' pictures would never be put in.
        const std::string key = image->ImageKey().empty() ? "background-image" : image->ImageKey();
        table["{{" + key + "}}"].push_back(ImageFileName(*image));
    }
    return table;
}

// Chooses between the copy on disk and a new download. The steps of a download have a fixed order:
// empty the folder, save the metadata, build the popup, then fetch pictures and write the page.
// Each early return raises an event first, since that is what lets the worker go on.
void DownloadPopupsWorker::HandleRecord(const PopupJsonData& record) {
    const std::shared_ptr<IPopupData> stored = FetchPopupFromCache(record.id);
    if (stored && !IsDownloadNeeded(record, *stored)) {
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:ProcessQueue - Popup loaded from cache: " + stored->Id());
        RaiseSuccess({stored->Id(), stored, GetTransformation(stored), static_cast<int>(QueueCount())}, 0);
        return AfterDownload(stored);
    }
    const auto folder = _resourcesManager.GetPopupFolderPath(record.id);
    // The service names the folder: an id that is not one file name is refused before anything is written.
    if (!folder) return RaiseError(record.id.empty() ? ProcessingPopup() : record.id, "invalid popup id");
    // The old folder goes as a whole. An old picture of the same name would be taken for an
    // already fetched one, and an old done.bin would vouch for a download that may still fail.
    ClearCache({*folder});
    // Must come before the pictures and the page, because FinishPopupDownloadProcess writes
    // done.bin only if it finds the metadata file.
    SavePopupOnCache(record);
    _logger->LogDebug("[PopupTool] DownloadPopupsWorker:ProcessQueue - Creating popup data object popup: " + record.id);
    const std::shared_ptr<IPopupData> popup = PopupExtensions::CreatePopupDataObject(record);
    // A record that makes no popup still ends in an event, or the worker would stay busy with it and take no more ids.
    if (!popup) return RaiseError(record.id, "unknown popup type or missing image: " + record.category);
    StartProcessPopupResources(popup);
}

// The record is read into a value before it gets here, so there is no absent one to refuse.
void DownloadPopupsWorker::SavePopupOnCache(const PopupJsonData& record) {
    try {
        const fs::path folder = *_resourcesManager.GetPopupFolderPath(record.id);
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:SavePopupOnCache - Creating popup folder path:" +
                          folder.string());
        // The folder's failure is logged and reported where it was made; a metadata file written into a folder that
        // is not there would only fail again.
        if (!CreateFolders(folder)) return;
        const fs::path metadata = *_resourcesManager.GetPopupMetadataPath(record.id);
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:SavePopupOnCache - Creating popup metadata file:" +
                          metadata.string());
        MetadataFile(metadata).SaveFile(record);
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:SavePopupOnCache - Popup metadata file:" +
                          metadata.string() + " saved with success");
    } catch (const std::exception& error) {
        _logger->LogError("[PopupTool] DownloadPopupsWorker:SavePopupOnCache - error to save popup id " + record.id +
                          " message: " + error.what());
    }
}

// True means that the folder is there, whether found or just made. It uses the error_code
// overloads, so a full or read-only storage gives false and not an exception.
bool DownloadPopupsWorker::CreateFolders(const fs::path& path) {
    if (path.empty()) {
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:CreateFolders - path cannot be null or empty path: " +
                          path.string() + ".");
        return false;
    }
    std::error_code error;
    if (fs::is_directory(path, error)) return true;
    _logger->LogDebug("[PopupTool] DownloadPopupsWorker:CreateFolders - Creating directory: " + path.string());
    fs::create_directories(path, error);
    // The error code decides, not the return value: create_directories also returns false when the
    // folder existed already, for instance because it appeared after the check above.
    if (!error) return true;
    if (!_cancelled) AnalyticsEvents::SendEvent("popuptool:create-root-directory-failed");
    _logger->LogError(
        "[PopupTool] The folder {0} was not created in the data folder; perhaps the device storage may not be "
        "written: {1}",
        path.string(), error.message());
    return false;
}

// Fetches the pictures and then has the page written. An exception thrown during this call becomes
// an error event in the catch below; what happens after the pictures arrive is caught in
// FinishProcessPopupResources.
void DownloadPopupsWorker::StartProcessPopupResources(const std::shared_ptr<IPopupData>& popup) {
    try {
        const fs::path folder = *_resourcesManager.GetPopupFolderPath(popup->Id());
        // Nothing of the popup can be written without its folder: it fails here, not at its first picture.
        if (!CreateFolders(folder)) return RaiseError(popup->Id(), "create-root-directory-failed");
        const std::shared_ptr<IResourcesDownloader> downloader =
            _downloaderBuilder->GetResourceDownloader(*popup, _logger, folder);
        // An absent list is an error, while an empty one is a popup without pictures and goes
        // straight to the page.
        if (!popup->Images()) throw InvalidOperationError("the popup has no image list");
        if (popup->Images()->empty()) {
            _logger->LogDebug(
                "[PopupTool] DownloadPopupsWorker:StartProcessPopupResources There are no images to download on "
                "popup id: " +
                popup->Id());
            // Nothing to fetch: the page is written at once.
            return FinishProcessPopupResources(popup, downloader);
        }
        downloader->SaveAllExternalImage(
            Guard(this, [this, popup, downloader] { FinishProcessPopupResources(popup, downloader); }),
            Guard(this, [this, popup](const std::string& url, const std::string& key, const std::string& reason) {
                // Listeners of the error event get this general message; the url, the key and the
                // exact reason go to analytics.
                const std::string message = "Error while downloading resources of popup " + popup->Id();
                _logger->LogError("[PopupTool] {0}", message);
                RaiseError(popup->Id(), message);
                if (_cancelled) return;
                AnalyticsEvents::SendEvent(
                    "popuptool:image-download-failed",
                    {{"image_url", url}, {"image_key", key}, {"popup_id", popup->Id()}, {"reason", reason}});
            }));
    } catch (const std::exception& error) {
        _logger->LogError(
            "[PopupTool] DownloadPopupsWorker:StartProcessPopupResources Error while processing resources of "
            "popupId: " +
            popup->Id() + " Error: " + error.what());
        RaiseError(popup->Id(), error.what());
    }
}

// Reached directly when there are no pictures, or as the downloader's onDone. The page is written
// now because its placeholders were filled while the pictures were being placed.
void DownloadPopupsWorker::FinishProcessPopupResources(const std::shared_ptr<IPopupData>& popup,
                                                       const std::shared_ptr<IResourcesDownloader>& downloader) {
    _logger->LogDebug(
        "[PopupTool] DownloadPopupsWorker:StartProcessPopupResources - Images downloaded from popup id: " +
        popup->Id());
    try {
        if (!downloader->SaveHtmlData()) {
            const std::string message = "Error while saving html file of popupId: " + popup->Id();
            _logger->LogError("[PopupTool] {0}", message);
            // The error is held back by half a second, like the success of a finished download.
            // The id stays in work during that time, so no other is taken.
            return RaiseError(popup->Id(), message, 0.5f);
        }
        _logger->LogDebug(
            "[PopupTool] DownloadPopupsWorker:FinishProcessPopupResources - Html data saved with success popupId:" +
            popup->Id());
        // Inside the try because writing done.bin may throw; the popup then ends in an error
        // event, as the success is raised after that write.
        FinishPopupDownloadProcess(popup, downloader->GetTransformation());
    } catch (const std::exception& error) {
        _logger->LogError("[PopupTool] Error while processing resources of popupId: " + popup->Id() +
                          " Error: " + error.what());
        RaiseError(popup->Id(), error.what());
    }
}

// Seals the folder and announces the popup. A popup whose metadata could not be saved is announced
// too, just without done.bin.
void DownloadPopupsWorker::FinishPopupDownloadProcess(const std::shared_ptr<IPopupData>& popup,
                                                      Transformation transformation) {
    const fs::path metadata = *_resourcesManager.GetPopupMetadataPath(popup->Id());
    _logger->LogDebug("[PopupTool] DownloadPopupsWorker:FinishPopupDownloadProcess - Check if metadata are saved on:" +
                      metadata.string());
    if (FileExists(metadata)) {
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:FinishPopupDownloadProcess - Saving done file: " +
                          popup->Id());
        // Its content is one zero byte and does not matter; FetchPopupFromCache asks whether the
        // file exists.
        WriteFileDurably(*_resourcesManager.GetPopupFolderPath(popup->Id()) / DoneFile, std::string(1, '\0'));
    }
    _logger->LogDebug("[PopupTool] DownloadPopupsWorker:FinishPopupDownloadProcess - Download process finished: " +
                      popup->Id());
    // The number of waiting ids is taken now, not when the event is raised half a second later.
    RaiseSuccess({popup->Id(), popup, std::move(transformation), static_cast<int>(QueueCount())}, 0.5f);
    AfterDownload(popup);
}

// Notes the popup as wanted in this run, which keeps its folder when ClearCache sweeps. The sweep
// is held back while an id is queued or in work, because a folder still being filled is not noted
// yet and would be removed.
void DownloadPopupsWorker::AfterDownload(const std::shared_ptr<IPopupData>& popup) {
    _popupsRequestedDownload.try_emplace(popup->Id(), popup);
    if (QueueCount() == 0 && ProcessingPopup().empty()) ClearCache();
}

// Works in two ways. Given folders, it deletes just those, even when cleaning is switched off, as
// a new download needs its folder empty. Given none, it sweeps the resources folder if _cleanCache
// allows it.
void DownloadPopupsWorker::ClearCache(const std::vector<fs::path>& only) {
    std::vector<fs::path> doomed = only;
    if (only.empty()) {
        if (!_cleanCache) {
            return _logger->LogDebug("[PopupTool] DownloadPopupsWorker:ClearCache - Clean cache disabled by config");
        }
        std::error_code error;
        if (!fs::is_directory(_resourcesFolder, error)) {
            return _logger->LogDebug("[PopupTool] DownloadPopupsWorker:ClearCache - Directory: " +
                                     _resourcesFolder.string() + " does not exists");
        }
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:CleanCache - Search to directories to remove");
        // The folders are collected first and deleted afterwards, so the iterator does not walk a
        // directory that is changing. Plain files are left alone. With folders "a" and "b" on disk
        // and "a" noted by AfterDownload, "b" is removed.
        for (const auto& entry : fs::directory_iterator(_resourcesFolder, error)) {
            if (!entry.is_directory() || _popupsRequestedDownload.contains(entry.path().filename().string())) continue;
            _logger->LogDebug("[PopupTool] DownloadPopupsWorker:GetPopupDirectoriesRemove - Directory: " +
                              entry.path().string() + " will be removed");
            doomed.push_back(entry.path());
        }
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:CleanCache - Directories found to be deleted: {0}",
                          doomed.size());
    }
    for (const fs::path& folder : doomed) {
        std::error_code error;
        // A missing folder is normal, for example at the first download of a popup.
        if (!fs::exists(folder, error)) continue;
        _logger->LogDebug("[PopupTool] DownloadPopupsWorker:CleanCache - Deleting directory: " + folder.string());
        fs::remove_all(folder, error);
        if (error) {
            _logger->LogError("[PopupTool] Error to delete cache exception message: {0}", error.message());
            // The first failed deletion ends the cleaning, and the folders after it stay on disk
            // until another call.
            return;
        }
    }
}

// Posts the event to the main thread, because ProcessQueue calls this from the worker thread while
// the subscribers expect the main one. The marker is cleared when the event is raised and not when
// it is posted, so a delay also puts off the next id.
void DownloadPopupsWorker::RaiseSuccess(OnResourceDownloadedEventArgs args, float delay) {
    auto raise = Guard(this, [this, args = std::move(args)] { _onResourceDownloaded(args); });
    if (delay > 0) {
        core::MainThreadDispatcher::DispatchAfter(delay, std::move(raise));
    } else if (!_cancelled) {
        core::MainThreadDispatcher::Dispatch(std::move(raise));
    }
}

// Does nothing after Dispose. Otherwise it posts the error to the main thread, where raising it
// clears the marker just as a success does.
void DownloadPopupsWorker::RaiseError(std::string id, std::string message, float delay) {
    if (_cancelled) return;
    // The queue is counted as the error is raised, which for an unwritten page is half a second later.
    auto raise = Guard(this, [this, id = std::move(id), message = std::move(message)] {
        _onResourceErrorDownload({id, message, static_cast<int>(QueueCount())});
    });
    if (delay > 0) {
        core::MainThreadDispatcher::DispatchAfter(delay, std::move(raise));
    } else {
        core::MainThreadDispatcher::Dispatch(std::move(raise));
    }
}

// The resource manager.

ResourceManager::ResourceManager(std::shared_ptr<core::ILogger> logger, std::function<std::string()> getCurrentLanguage,
                                 fs::path resourcesFolder, std::shared_ptr<IApiClient> apiClientClient,
                                 std::shared_ptr<IResourceDownloaderBuilder> downloaderBuilder,
                                 std::unique_ptr<IDownloadPopupsWorker> downloaderWorker, bool cleanCache)
    : _logger(logger ? std::move(logger) : std::make_shared<core::NullLogger>()),
      _resourceFolder(std::move(resourcesFolder)),
      _downloaderWorker(std::move(downloaderWorker)),
      _cleanCache(cleanCache) {
    // A worker handed in is used as it is, and the language callback, API client and builder are
    // then left unused. The worker made here keeps a reference to this manager and starts its
    // thread at once, but it asks the manager nothing until an id is queued, which cannot happen
    // before this constructor has ended.
    if (!_downloaderWorker) {
        _downloaderWorker = std::make_unique<DownloadPopupsWorker>(_resourceFolder, std::move(getCurrentLanguage),
                                                                   _logger, *this, std::move(downloaderBuilder),
                                                                   std::move(apiClientClient), _cleanCache);
    }
    _downloaderWorker->OnResourceDownloaded().Subscribe(this, &ResourceManager::OnDownloaded);
    _downloaderWorker->OnResourceErrorDownload().Subscribe(this, &ResourceManager::OnError);
}

ResourceManager::~ResourceManager() = default;

// Queues the ids that a source has not asked for before. If "shop" sends a and b, then b and c,
// the second call queues c alone. If "news" then sends a, it is queued again, as the record is
// kept per source.
void ResourceManager::UpdatePopupsToDownload(const PopupListUpdate& popups) {
    if (popups.Source().empty() || popups.PopupIds().empty()) {
        return _logger->LogInfo(
            "[PopupTool] ResourceManager:UpdatePopupList - No popup id were received by PopupTool-SDK");
    }
    try {
        std::vector<std::string>& requested = _popupIdsBySource[popups.Source()];
        // Walks a copy, so that nothing done while enqueuing can change the list under the loop.
        for (const std::string& id : std::vector<std::string>(popups.PopupIds())) {
            if (id.empty() || std::ranges::find(requested, id) != requested.end()) continue;
            _downloaderWorker->EnqueuePopupToProcess(id);
            // Noted after the enqueuing, so an id whose enqueuing threw is not taken for requested
            // and a later update may try it again.
            requested.push_back(id);
        }
    } catch (const std::exception& error) {
        _logger->LogError(error, "[PopupTool] ResourceManager:UpdatePopupList - Error while Updating popup list: {0}",
                          std::string(error.what()));
    }
}

// Records the popup before passing the event on, so a listener that asks the manager for it finds
// it. The table goes in first: once IsReady says yes, TransformPopup already has what it needs.
void ResourceManager::OnDownloaded(const OnResourceDownloadedEventArgs& args) {
    _popupTransformationByPopupId[args.Id] = args.Transformation;
    {
        // The worker thread reads this map through IsPopupIdOnList and GetPopupDataById, hence the
        // lock. The table of transformations is not read there.
        const std::lock_guard lock(_popupIdsDataLock);
        _popupIdsData[args.Id] = args.Data;
    }
    if (!_onResourceDownloaded.HasSubscribers()) return;
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, args] { _onResourceDownloaded(args); }));
}

void ResourceManager::OnError(const OnResourceErrorDownloadEventArgs& args) {
    AnalyticsEvents::SendEvent("popuptool:download-requested-failed",
                               {{"popup_id", args.Id}, {"reason", args.ErrorMessage}});
    // The maps stay as they were: an id stays requested by its sources, so a popup whose fetch failed is not asked
    // for again in this run, and one that was ready before stays ready.
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, args] { _onResourceErrorDownload(args); }));
}

// Rewrites the page for one offer. It starts from the popup's own html and not from the file,
// whose placeholders are already replaced, so it can be called again for another offer. It returns
// false for a popup not downloaded or loaded in this run, and when the page cannot be written.
bool ResourceManager::TransformPopup(const IPopupData& popupData,
                                     const std::map<std::string, std::string>& additionalTransformation, int order) {
    const std::string& id = popupData.Id();
    const auto found = _popupTransformationByPopupId.find(id);
    if (found == _popupTransformationByPopupId.end()) return false;
    try {
        const auto path = GetPopupHtmlPath(id);
        // Thrown inside the try, so an unusable id ends like a failed write: logged, sent to
        // analytics and returned as false.
        if (!path) throw ArgumentError("the popup id is not a file name: " + id);
        std::string html = popupData.Html();
        for (const auto& [placeholder, files] : found->second) {
            if (files.empty()) throw ArgumentError("no file for the placeholder " + placeholder);
            // A negative position, which no caller passes, counts as the first offer.
            const std::size_t position = static_cast<std::size_t>(std::max(order, 0));
            // With files "a.png" and "b.png", order 1 picks "b.png", while order 5 is past the end
            // and falls back to "a.png".
            html = ReplaceAll(html, placeholder, files.size() > position ? files[position] : files.front());
        }
        // Runs after the pictures, so it can also fill placeholders that came in with them, but a
        // placeholder present in both tables has already been replaced and its value here has no
        // effect.
        for (const auto& [placeholder, value] : additionalTransformation) html = ReplaceAll(html, placeholder, value);
        WriteFileDurably(*path, OneLine(html));
        return true;
    } catch (const std::exception& error) {
        _logger->LogInfo(
            "[PopupTool] The page of the popup was not saved in the data folder; perhaps the device storage may not "
            "be written: " +
            std::string(error.what()));
        AnalyticsEvents::SendEvent("popuptool:html-save-failed", {{"message", error.what()}, {"popup_id", id}});
        return false;
    }
}

// Tells whether the popup has been reported ready in this run. It does not look at the disk, so a
// folder left by an earlier run does not count until the worker has loaded it.
bool ResourceManager::IsResourcesAvailable(const std::string& popupId) const {
    if (popupId.empty()) {
        _logger->LogDebug("[PopupTool] ResourceManager:IsResourcesAvailable - popup Id is null or empty");
        return false;
    }
    if (IsReady(popupId)) return true;
    _logger->LogDebug("[PopupTool] ResourceManager:IsResourcesAvailable - popup Id is not on popup list");
    return false;
}

// Adds up the regular files in the folder and its subfolders: files of 100 and 250 bytes give 350.
// A missing folder gives 0, and so does a failure half-way, which drops the sum reached so far.
std::int64_t ResourceManager::CalculateCacheSize() const {
    try {
        if (!fs::is_directory(_resourceFolder)) return 0;
        std::int64_t total = 0;
        for (const auto& entry : fs::recursive_directory_iterator(_resourceFolder)) {
            if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size());
        }
        return total;
    } catch (const std::exception& error) {
        _logger->LogError("[PopupTool] Exception caught while calculating cache size: " + std::string(error.what()));
        return 0;
    }
}

// Builds the path without checking that it exists. An id that is empty or not a plain file name
// gives none, which keeps ids sent by the service from pointing outside the resource folder.
// Callers that dereference the result must have had the id checked before.
std::optional<fs::path> ResourceManager::GetPopupFolderPath(const std::string& popupId) const {
    if (popupId.empty()) {
        _logger->LogDebug("[PopupTool] ResourceManager:GetPopupFolderPath - popup Id is null or empty");
        return std::nullopt;
    }
    if (!IsStorableName(popupId)) return std::nullopt;
    return _resourceFolder / popupId;
}

std::optional<fs::path> ResourceManager::GetPopupHtmlPath(const std::string& popupId) const {
    if (popupId.empty()) {
        _logger->LogDebug("[PopupTool] ResourceManager:GetPopupHtmlPath - popup Id is null or empty");
        return std::nullopt;
    }
    const auto folder = IsStorableName(popupId) ? std::optional(_resourceFolder / popupId) : std::nullopt;
    return folder ? std::optional(*folder / HtmlFile) : std::nullopt;
}

std::optional<fs::path> ResourceManager::GetPopupMetadataPath(const std::string& popupId) const {
    if (popupId.empty()) {
        _logger->LogDebug("[PopupTool] ResourceManager:GetPopupMetadataPath - popup Id is null or empty");
        return std::nullopt;
    }
    const auto folder = IsStorableName(popupId) ? std::optional(_resourceFolder / popupId) : std::nullopt;
    // For the id "abc" this is "abc/abc.metadata" under the resource folder.
    // ResourceDownloader::Next refuses a picture of that name, so the two must change together.
    return folder ? std::optional(*folder / (popupId + ".metadata")) : std::nullopt;
}

bool ResourceManager::IsPopupIdOnList(const std::string& popupId) const {
    if (popupId.empty()) {
        _logger->LogDebug("[PopupTool] ResourceManager:IsPopupIdOnList - popup Id is null or empty");
        return false;
    }
    return IsReady(popupId);
}

// Takes the lock itself, so a caller must not hold it. It is asked from the worker thread as well
// as by the manager's other methods.
bool ResourceManager::IsReady(const std::string& popupId) const {
    const std::lock_guard lock(_popupIdsDataLock);
    return _popupIdsData.contains(popupId);
}

// The shared pointer is copied under the lock, so the caller's popup stays valid even if a later
// download replaces the entry. An id that is empty or not ready gives null.
std::shared_ptr<IPopupData> ResourceManager::GetPopupDataById(const std::string& id) const {
    if (id.empty()) {
        _logger->LogDebug("[PopupTool] ResourceManager:GetPopupDataById - popup Id is null or empty");
        return nullptr;
    }
    {
        const std::lock_guard lock(_popupIdsDataLock);
        if (const auto found = _popupIdsData.find(id); found != _popupIdsData.end()) return found->second;
    }
    _logger->LogDebug("[PopupTool] ResourceManager:GetPopupDataById - popup Id: " + id + " not found on popup data");
    return nullptr;
}

// Stops the worker and keeps the maps, so popups that are already ready can still be looked up.
void ResourceManager::Dispose() {
    _downloaderWorker->Dispose();
}

}  // namespace karvex::liveops
