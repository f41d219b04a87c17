#include "game/liveops/popup_tool.h"

#include <fmt/core.h>

#include <system_error>

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/device/data_folder.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_api.h"
#include "game/liveops/popup_scheduler.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_tags.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

void PopupToolConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("UseNativeRenderer", UseNativeRenderer);
}

void PopupToolSettings::Describe(Fields& fields) {
    fields("url", url);
}

std::filesystem::path PTConfig::ResourcesFolder() {
    if (resourcesFolder.empty()) resourcesFolder = DataFolder::Path() / "_popupTool";
    return resourcesFolder;
}

PopupTool::PopupTool(PTConfig config) : _config(std::move(config)) {
    if (!_config.mayShowPopups) _config.mayShowPopups = [] { return true; };
    if (!_config.webViewController) {
        AnalyticsEvents::SendEvent("popuptool:not-initialized", {{"reason", "null-webview"}});
        return;
    }
    std::error_code error;
    const std::filesystem::path root = _config.ResourcesFolder();
    std::filesystem::create_directories(root, error);
    if (error) {
        Log::Error("[PopupTool] Could not create root persistent folder for Popup Tool SDK: {}", error.message());
        AnalyticsEvents::SendEvent("popuptool:create-root-directory-failed", {{"exception", error.message()}});
        return;
    }
    _selectedLanguage = GetCurrentSelectedLanguageId();
    AnalyticsEvents::CurrentLanguage() = _selectedLanguage;
    if (!_config.apiClient)
        _config.apiClient = std::make_shared<ApiClient>(_config.apiUrl, _config.playerId, _config.gameId);
    _resources = std::make_unique<ResourceManager>(root, Guard(this, [this] { return GetCurrentSelectedLanguageId(); }),
                                                   _config.apiClient, _config.clearCache);
    _resources->OnResourceDownloaded.Subscribe(this, &PopupTool::OnDownloaded);
    _webView = _config.webViewController;
    AnalyticsEvents::CurrentChosenRenderer() = _webView->Name();
    _scheduler = std::make_unique<Scheduler>(_config.popupIds, _webView.get(), *_resources, _config.callToAction,
                                             _config.popupOfferExecutor, _config.mayShowPopups, _config.delayToClose,
                                             _config.delayToCloseAfterCTA);
    _tagApi = std::make_unique<PopupTagApi>(_config.apiUrl, _config.playerId, _config.gameId);
    _tagManager = std::make_unique<TagManager>(*_tagApi, *_resources, *_scheduler);
    AnalyticsEvents::SendEvent("popuptool:sdk-initialized");
    _resources->UpdatePopupsToDownload({"unknown", _config.popupIds});
}

PopupTool::~PopupTool() {
    Dispose();
}

std::string PopupTool::GetCurrentSelectedLanguageId() const {
    if (!_config.getCurrentLanguageId) return "en";
    try {
        return _config.getCurrentLanguageId();
    } catch (const std::exception& error) {
        Log::Error("[PopupTool] Error loading selected language: {}", error.what());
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
        if (language != _selectedLanguage) {
            if (_scheduler) _scheduler->EnqueueRequestToShowPopup(popupId, impression);
            UpdateLanguage(language);
        } else if (_scheduler) {
            _scheduler->ShowPopup(popupId, impression);
        }
    } catch (const std::exception& error) {
        AnalyticsEvents::SendEvent(
            "popuptool:show-popups-failed",
            {{"reason", "exception-thrown"}, {"popup_id", popupId}, {"exception", error.what()}});
        Log::Error("Unexpected error trying to show popup {}: {}", popupId, error.what());
    }
}

void PopupTool::HidePopup() {
    if (_scheduler) _scheduler->TryHidePopup();
}

void PopupTool::UpdatePopupList(const std::vector<std::string>& popupIds) {
    UpdatePopupsToDownload({"unknown", popupIds});
}

void PopupTool::UpdatePopupsToDownload(const PopupListUpdate& popupList) {
    if (_resources) _resources->UpdatePopupsToDownload(popupList);
}

void PopupTool::RetryPopups() {
    if (_scheduler) _scheduler->RetryPopups();
}

void PopupTool::Dispose() {
    if (_resources) _resources->Dispose();
    if (_scheduler) _scheduler->Dispose();
}

bool PopupTool::PopupVisible() const {
    return _webView && _webView->IsVisible();
}

void PopupTool::UpdateLanguage(const std::string& languageId) {
    if (languageId == _selectedLanguage) return;
    _selectedLanguage = languageId;
    AnalyticsEvents::CurrentLanguage() = languageId;
    ReloadPopupList();
}

void PopupTool::ReloadPopupList() {
    UpdatePopupsToDownload({"unknown", _config.popupIds});
}

Signal<const std::string&>* PopupTool::OnPopupShowSuccess() {
    return _scheduler ? &_scheduler->OnPopupShowSuccess : nullptr;
}

void PopupTool::OnDownloaded(const OnResourceDownloadedEventArgs& args) {
    AnalyticsEvents::SendEvent("popuptool:popup-success", {{"popup_id", args.Id}});
    core::MainThreadDispatcher::DispatchAfter(1.0f, Guard(this, [this] { RetryPopups(); }));
    if (args.DownloadQueueCount > 0) return;
    const float megabytes = static_cast<float>(_resources->CalculateCacheSize()) / (1 << 20);
    AnalyticsEvents::SendEvent("popuptool:cache-size", {{"cache_size_mb", fmt::format("{:.5f}", megabytes)}});
    if (_config.onReady) _config.onReady();
}

}  // namespace karvex::liveops
