/*
 * Builds the popup tool from its configuration and passes the game's calls on to its parts. The
 * constructor makes, in order, the API client, the store, the web view controller, the scheduler
 * and the tag manager, taking from the configuration whichever it supplies, and only then hands
 * the store the list of popups to download. Each finished download comes back through
 * OnDownloaded, which has the scheduler retry waiting popups. Construction may stop early on an
 * unsupported device or without a store folder, so the public methods test for a missing part
 * before using it.
 */
#include "game/liveops/popup_tool.h"

#include <fmt/core.h>

#include <system_error>

#include "base/errors.h"
#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/device/data_folder.h"
#include "framework/core/device/device_info.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_api.h"
#include "game/liveops/popup_scheduler.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_tags.h"
#include "game/liveops/popup_view.h"
#include "game/liveops/web_view_controller.h"

namespace karvex::liveops {

void PopupToolConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("UseNativeRenderer", UseNativeRenderer);
}

void PopupToolSettings::Describe(Fields& fields) {
    fields("url", url);
}

// Takes no API client, store or view controller; the tool's constructor makes its own for each of
// these that is null.
PTConfig::PTConfig(int gameId, std::string playerId, Ref<SceneObject> hostObject, ILiveopsCallToAction* callToAction,
                   std::shared_ptr<core::ILogger> logger, std::function<bool()> mayShowPopups,
                   ILiveopsPopupOfferExecutor* popupOfferExecutor, std::function<std::string()> getCurrentLanguageId,
                   std::vector<std::string> popupIds, std::string apiUrl, std::function<void()> onReady,
                   float delayToClose, float delayToCloseAfterCTA)
    : popupIds(std::move(popupIds)),
      mayShowPopups(std::move(mayShowPopups)),
      getCurrentLanguageId(std::move(getCurrentLanguageId)),
      gameId(gameId),
      playerId(std::move(playerId)),
      hostObject(std::move(hostObject)),
      callToAction(callToAction),
      popupOfferExecutor(popupOfferExecutor),
      logger(std::move(logger)),
      apiUrl(std::move(apiUrl)),
      onReady(std::move(onReady)),
      delayToClose(delayToClose),
      delayToCloseAfterCTA(delayToCloseAfterCTA) {}

// The default is worked out on the first call and remembered, so a folder set before that call
// wins.
std::filesystem::path PTConfig::ResourcesFolder() {
    if (resourcesFolder.empty()) resourcesFolder = DataFolder::Path() / "_popupTool";
    return resourcesFolder;
}

const std::shared_ptr<IResourceDownloaderBuilder>& PTConfig::DownloaderBuilder() {
    if (!downloaderBuilder) downloaderBuilder = std::make_shared<ResourceDownloaderBuilder>();
    return downloaderBuilder;
}

namespace {

// One shared predicate that stands in when the configuration has none, so the scheduler is given
// something it can call and popups are not held back.
const std::function<bool()>& AlwaysAllowed() {
    static const std::function<bool()> allowed = [] { return true; };
    return allowed;
}

}  // namespace

bool PopupTool::IsSupported() {
    try {
        // SDK 21 is the lowest that passes; 20 is refused.
        return core::DeviceInfo::SystemSdkInt() > 20;
    } catch (const std::exception&) {
        // A version that can't be read counts as supported, so a failed query doesn't switch the
        // tool off.
        return true;
    }
}

PopupTool::PopupTool(const PTConfig* config) {
    if (!config) {
        // Sent before this tool has installed its analytics controller, which happens further
        // down. The throw then leaves no object, so the destructor doesn't run.
        AnalyticsEvents::SendEvent("popuptool:not-initialized", {{"reason", "null-config"}});
        throw MissingReferenceError("[PopupTool] PTConfig can't be null!");
    }
    // The tool reads its configuration only while it is built; the parts it asks for are built from this copy.
    PTConfig setUp = *config;
    _popupIds = setUp.popupIds;
    const std::function<bool()> mayShowPopups = setUp.mayShowPopups ? setUp.mayShowPopups : AlwaysAllowed();
    _onReady = setUp.onReady;
    // Every part of the tool logs through the logger it is given. A configuration without one would leave them all
    // calling through nothing, so it gets one that drops everything.
    _logger = setUp.logger ? setUp.logger : std::make_shared<core::NullLogger>();
    _callToAction = setUp.callToAction;
    _getCurrentLanguageId = setUp.getCurrentLanguageId;
    _apiUrl = setUp.apiUrl;
    _gameId = setUp.gameId;
    _playerId = setUp.playerId;
    // Installed ahead of the support check, because the events sent from here on, including those
    // for the early exits, go through it. It is reached through a static accessor, so a tool built
    // later replaces it for the earlier one too.
    AnalyticsEvents::analyticsController() =
        setUp.analyticsController ? setUp.analyticsController : std::make_shared<AnalyticsController>();
    if (!IsSupported()) {
        _logger->LogWarning("[PopupTool] Popup Tool is not supported on this device.");
        AnalyticsEvents::SendEvent("popuptool:not-supported", {{"system_version", core::DeviceInfo::SystemVersion()}});
        // Leaves a usable but inert object: with no store and no scheduler, HasPendingPopups
        // answers false and ShowPopup shows nothing.
        return;
    }
    SetIsNetworkEnabled(true);
    // The store's root is the data folder's "_popupTool" unless the set-up code named another store, which then has to
    // exist as well: the resource manager keeps its popups there.
    const std::filesystem::path root = setUp.ResourcesFolder();
    try {
        // An existing folder is no error here. Any other failure ends the construction as on an
        // unsupported device, since the store would have nowhere to keep its popups.
        std::filesystem::create_directories(root);
    } catch (const std::exception& error) {
        _logger->LogError(error, "[PopupTool] Could not create root persistent folder for Popup Tool SDK: {0}",
                          std::string(error.what()));
        AnalyticsEvents::SendEvent("popuptool:create-root-directory-failed", {{"exception", error.what()}});
        return;
    }
    // Remembered so that ShowPopup can tell when the player has changed the language since.
    _selectedLanguage = GetCurrentSelectedLanguageId();
    AnalyticsEvents::CurrentLanguage() = *_selectedLanguage;
    if (!setUp.apiClient) {
        // The API client has a switch of its own for logging; with it off, the client still gets a
        // logger, but one that drops everything.
        const std::shared_ptr<core::ILogger> apiLogger =
            FeatureFlags::EnableApiLogs ? _logger : std::make_shared<core::NullLogger>();
        setUp.apiClient = std::make_shared<ApiClient>(_apiUrl, _playerId, _gameId, apiLogger);
    }
    _resourceManager = setUp.resourcesManager;
    if (!_resourceManager) {
        // The null worker makes the store create its own download worker, which starts at once but
        // has no ids to take until the list is handed over below.
        _resourceManager = std::make_shared<ResourceManager>(
            _logger, Guard(this, [this] { return GetCurrentSelectedLanguageId(); }), root, setUp.apiClient,
            setUp.DownloaderBuilder(), nullptr, PTConfig::ClearCache);
    }
    // Subscribed before the list is handed over, so that no download of that list can finish
    // unheard.
    _resourceManager->OnResourceDownloaded().Subscribe(this, &PopupTool::OnDownloaded);
    _webViewController = setUp.webViewController;
    if (!_webViewController) _webViewController = std::make_shared<WebViewController>(setUp.hostObject, _logger);
    AnalyticsEvents::CurrentChosenRenderer() = _webViewController->Name();
    _scheduler = std::make_unique<Scheduler>(_popupIds, _webViewController.get(), *_resourceManager, _callToAction,
                                             setUp.popupOfferExecutor, mayShowPopups, _logger, setUp.DelayToClose(),
                                             setUp.DelayToCloseAfterCTA());
    _popupTagManager = setUp.popupTagManager;
    if (!_popupTagManager) {
        _popupTagApi = setUp.popupTagApiClient ? setUp.popupTagApiClient
                                               : std::make_shared<PopupTagApi>(_apiUrl, _playerId, _gameId, _logger);
        // The tag manager subscribes to the store and the scheduler as it is built, so it has to
        // come after both. A tag manager from the configuration is used as it is, and then no tag
        // API is made.
        _popupTagManager = std::make_shared<TagManager>(_logger, *_popupTagApi, *_resourceManager, *_scheduler);
    }
    AnalyticsEvents::SendEvent("popuptool:sdk-initialized");
    // Kept for last: downloads begin only when every listener is in place.
    _resourceManager->UpdatePopupsToDownload({"unknown", _popupIds});
}

// A tool dropped without being disposed still stops its download worker's thread and closes its view.
PopupTool::~PopupTool() {
    Dispose();
    // The parts go before the view that their popups' controllers hold, whatever the order they are declared in.
    _scheduler.reset();
    _popupTagManager.reset();
    // The store is let go after the scheduler and the tag manager, which were both built on it.
    // This drops only the tool's own share, so a store that the configuration supplied may live
    // on.
    _resourceManager.reset();
}

std::string PopupTool::GetCurrentSelectedLanguageId() const {
    // Both a missing provider and one that throws give "en", so callers always have a language to
    // work with. If "de" was selected and the provider begins to throw, ShowPopup sees "en" and
    // treats it as a change of language.
    if (!_getCurrentLanguageId) return "en";
    try {
        return _getCurrentLanguageId();
    } catch (const std::exception& error) {
        _logger->LogError(error, "[PopupTool] Error loading selected language: {0}", std::string(error.what()));
        AnalyticsEvents::SendEvent("popuptool:language-retrieve-failed");
        return "en";
    }
}

bool PopupTool::HasPendingPopups() const {
    return _scheduler && _scheduler->HasPendingPopups();
}

void PopupTool::ShowPopup(const std::string& popupId, const std::string& impression) {
    AnalyticsEvents::SendEvent("popuptool:impression-requested", {{"popup_id", popupId}, {"impression", impression}});
    try {
        const std::string language = GetCurrentSelectedLanguageId();
        // The remembered language is empty when construction stopped early, and an empty one
        // differs from any string. Such a tool takes this branch, hence the test for the scheduler
        // inside it.
        if (language != _selectedLanguage) {
            // The request is queued, not shown, because what is stored was fetched for the
            // previous language. Queuing comes before the switch, so the request is already
            // waiting when the reload starts.
            if (_scheduler) _scheduler->EnqueueRequestToShowPopup(popupId, impression);
            UpdateLanguage(language);
        } else if (_scheduler) {
            _scheduler->ShowPopup(popupId, impression);
        }
    } catch (const std::exception& error) {
        // The exception ends here, so a popup that can't be shown doesn't disturb the game code
        // that asked for it.
        AnalyticsEvents::SendEvent(
            "popuptool:show-popups-failed",
            {{"reason", "exception-thrown"}, {"popup_id", popupId}, {"exception", error.what()}});
        _logger->LogError(error, "Unexpected error trying to show popup " + popupId);
    }
}

void PopupTool::HidePopup() {
    if (_scheduler) _scheduler->TryHidePopup();
}

void PopupTool::UpdatePopupList(const std::vector<std::string>& popupIds) {
    UpdatePopupsToDownload({"unknown", popupIds});
}

void PopupTool::UpdatePopupsToDownload(const PopupListUpdate& popupList) {
    if (_resourceManager) _resourceManager->UpdatePopupsToDownload(popupList);
}

void PopupTool::RetryPopups() {
    if (_scheduler) _scheduler->RetryPopups();
}

// The parts are stopped but not released, and the destructor calls this again. After an explicit
// call they are therefore disposed twice, which a replacement part has to tolerate.
void PopupTool::Dispose() {
    if (_resourceManager) _resourceManager->Dispose();
    if (_scheduler) _scheduler->Dispose();
}

bool PopupTool::PopupVisible() const {
    return _webViewController && _webViewController->IsVisible();
}

void PopupTool::UpdateLanguage(const std::string& languageId) {
    // Without this test, setting the same language again would ask for the whole list anew.
    if (languageId == _selectedLanguage) return;
    _selectedLanguage = languageId;
    AnalyticsEvents::CurrentLanguage() = languageId;
    ReloadPopupList();
}

void PopupTool::ReloadPopupList() {
    std::vector<std::string> popupIds = std::move(_popupIds);
    _popupIds.clear();
    UpdatePopupList(popupIds);
}

PopupShowSuccess* PopupTool::OnPopupShowSuccess() {
    // Null when construction stopped early, so the caller must test it. The signal belongs to the
    // scheduler, and the pointer must not be kept beyond the tool's life.
    return _scheduler ? &_scheduler->OnPopupShowSuccess() : nullptr;
}

void PopupTool::OnDownloaded(const OnResourceDownloadedEventArgs& args) {
    _logger->LogDebug("[PopupTool] popup downloaded: " + args.Id);
    AnalyticsEvents::SendEvent("popuptool:popup-success", {{"popup_id", args.Id}});
    // Scheduled for every download, ahead of the return below, so a waiting popup needn't wait for
    // the rest of the queue.
    core::MainThreadDispatcher::DispatchAfter(1.0f, Guard(this, [this] { RetryPopups(); }));
    // Only the download that leaves the queue empty goes further. With counts of 2, 1 and 0, the
    // size is reported and `_onReady` called on the third; a later list that runs down to 0 calls
    // it again.
    if (args.DownloadQueueCount > 0) return;
    // Divides as doubles by 1048576 and narrows afterwards, so large byte counts keep their
    // precision: 1572864 bytes become 1.5, sent as "1.50000".
    const float megabytes =
        static_cast<float>(static_cast<double>(_resourceManager->CalculateCacheSize()) / static_cast<double>(1 << 20));
    const std::string size = fmt::format("{:.5f}", megabytes);
    _logger->LogDebug("[PopupTool] Using cache size {0} MB", megabytes);
    AnalyticsEvents::SendEvent("popuptool:cache-size", {{"cache_size_mb", size}});
    if (_onReady) _onReady();
}

}  // namespace karvex::liveops
