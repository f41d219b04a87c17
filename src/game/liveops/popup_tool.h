#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/remoteconfig/actions/remote_actions.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::liveops {

class IApiClient;
class IPopupTagApi;
class ILiveopsCallToAction;
class ILiveopsPopupOfferExecutor;
class IWebViewController;
class ResourceManager;
class Scheduler;
class TagManager;
struct OnResourceDownloadedEventArgs;
struct PopupListUpdate;

/// The client configuration of the live-ops popups.
struct PopupToolConfig : remoteconfig::ClientConfig<PopupToolConfig, "PopupToolConfig"> {
    bool Enabled = true;
    bool UseNativeRenderer = true;

    void Describe(Fields& fields);
};

/// Where the popup service is; the settings topic "popup_tool".
struct PopupToolSettings {
    std::string url;

    void Describe(Fields& fields);
};

/// How the game sets up its popup tool.
struct PTConfig {
    int gameId = 0;
    std::string playerId;
    ILiveopsCallToAction* callToAction = nullptr;
    /// Sells the offers of offer popups; without it they are refused.
    ILiveopsPopupOfferExecutor* popupOfferExecutor = nullptr;
    std::function<bool()> mayShowPopups;
    std::function<std::string()> getCurrentLanguageId;
    std::vector<std::string> popupIds;
    /// Ends in "/".
    std::string apiUrl;
    std::function<void()> onReady;
    float delayToClose = -1;
    float delayToCloseAfterCTA = -1;
    /// The view; none is no view at all, which leaves the tool unbuilt.
    std::shared_ptr<IWebViewController> webViewController;
    /// Replaces the popup service's client.
    std::shared_ptr<IApiClient> apiClient;
    /// The store's root; the data folder's "_popupTool" when empty.
    std::filesystem::path resourcesFolder;
    bool clearCache = true;

    std::filesystem::path ResourcesFolder();
};

/// The live-ops popups: fetched by id, kept in the data folder, shown one at a time when the game allows.
class PopupTool final : public Tracked, public remoteconfig::IPopupTool {
public:
    explicit PopupTool(PTConfig config);
    ~PopupTool() override;

    bool HasPendingPopups() const;
    void ShowPopup(const std::string& popupId) override { ShowPopup(popupId, {}); }
    void ShowPopup(const std::string& popupId, const std::string& impression);
    void HidePopup();
    void UpdatePopupList(const std::vector<std::string>& popupIds) override;
    void RetryPopups();
    void Dispose();
    bool PopupVisible() const;
    void UpdatePopupsToDownload(const PopupListUpdate& popupList);
    void UpdateLanguage(const std::string& languageId);
    void ReloadPopupList();
    std::string GetCurrentSelectedLanguageId() const;
    static bool IsSupported() { return true; }

    Signal<const std::string&> OnPopupDismissed;
    /// The scheduler's, when the tool was built.
    Signal<const std::string&>* OnPopupShowSuccess();

    ResourceManager* Resources() const { return _resources.get(); }
    Scheduler* GetScheduler() const { return _scheduler.get(); }
    TagManager* Tags() const { return _tagManager.get(); }
    IWebViewController* View() const { return _webView.get(); }

private:
    void OnDownloaded(const OnResourceDownloadedEventArgs& args);

    PTConfig _config;
    std::string _selectedLanguage;
    std::shared_ptr<IWebViewController> _webView;
    std::unique_ptr<ResourceManager> _resources;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<IPopupTagApi> _tagApi;
    std::unique_ptr<TagManager> _tagManager;
};

}  // namespace karvex::liveops
