#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/core/logging/logger.h"
#include "framework/remoteconfig/actions/remote_actions.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/liveops/popup_contracts.h"

namespace karvex {
class Font;
class SceneObject;
}  // namespace karvex

namespace karvex::liveops {

class IAnalyticsController;
class IApiClient;
class IPopupTagApi;
class IPopupTagManager;
class IResourceDownloaderBuilder;
class IResourcesManager;
class ILiveopsCallToAction;
class ILiveopsPopupOfferExecutor;
class IWebViewController;
class Scheduler;
struct OnResourceDownloadedEventArgs;
class PopupListUpdate;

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

/// How the game sets up its popup tool; the tool reads it only while it is built. The fields that the constructor does
/// not take are for the tool's own set-up code, which may put its own parts there.
struct PTConfig {
    /// Each argument is stored as it is, absent ones included.
    PTConfig(int gameId, std::string playerId, Ref<SceneObject> hostObject, ILiveopsCallToAction* callToAction,
             std::shared_ptr<core::ILogger> logger, std::function<bool()> mayShowPopups,
             ILiveopsPopupOfferExecutor* popupOfferExecutor, std::function<std::string()> getCurrentLanguageId,
             std::vector<std::string> popupIds, std::string apiUrl, std::function<void()> onReady, float delayToClose,
             float delayToCloseAfterCTA);

    std::vector<std::string> popupIds;
    /// Not read by the tool: the game hands its fonts to the native view directly.
    std::map<std::string, std::shared_ptr<Font>> fonts;
    std::function<bool()> mayShowPopups;
    std::function<std::string()> getCurrentLanguageId;
    int gameId = 0;
    std::string playerId;
    /// Hosts the browser view of the tool's own `WebViewController`.
    Ref<SceneObject> hostObject;
    ILiveopsCallToAction* callToAction = nullptr;
    /// Sells the offers of offer popups; without it they are refused.
    ILiveopsPopupOfferExecutor* popupOfferExecutor = nullptr;
    /// Every part of the tool logs through it.
    std::shared_ptr<core::ILogger> logger;
    /// Ends in "/". The constructor always puts the game's address there: the service's address is a setting (topic
    /// "popup_tool") that the game reads.
    std::string apiUrl;
    std::function<void()> onReady;
    /// Replace the tool's own parts.
    std::shared_ptr<IApiClient> apiClient;
    std::shared_ptr<IPopupTagApi> popupTagApiClient;
    /// The view; none is a new `WebViewController` on `hostObject`. The game sets it through `SetWebViewController`.
    std::shared_ptr<IWebViewController> webViewController;
    std::shared_ptr<IAnalyticsController> analyticsController;
    std::shared_ptr<IPopupTagManager> popupTagManager;
    /// The store's root; the data folder's "_popupTool" when empty.
    std::filesystem::path resourcesFolder;
    std::shared_ptr<IResourcesManager> resourcesManager;
    std::shared_ptr<IResourceDownloaderBuilder> downloaderBuilder;
    /// Lets the worker delete stored popups that are no longer requested; always on.
    static constexpr bool ClearCache = true;
    float delayToClose = -1;
    float delayToCloseAfterCTA = -1;

    /// The view that displays popups, in place of a new `WebViewController`.
    void SetWebViewController(std::shared_ptr<IWebViewController> controller) {
        webViewController = std::move(controller);
    }
    std::filesystem::path ResourcesFolder();
    float DelayToClose() const { return delayToClose; }
    float DelayToCloseAfterCTA() const { return delayToCloseAfterCTA; }
    /// A new `ResourceDownloaderBuilder` when none was given, kept from then on.
    const std::shared_ptr<IResourceDownloaderBuilder>& DownloaderBuilder();
};

/// A notice about the download of one popup; nothing in the tool raises it yet.
struct OnDownloadPopupEventArgs {
    std::string Id;
};

/// A notice that the download of one popup failed; nothing in the tool raises it yet.
struct OnDownloadPopupErrorEventArgs {
    std::string Id;
    std::string ErrorMessage;
};

/// The live-ops popups: fetched by id, kept in the data folder, shown one at a time when the game allows.
class PopupTool final : public Tracked, public remoteconfig::IPopupTool {
public:
    /// Without a configuration it throws, after telling the analytics. On a device that cannot run it, or without a
    /// store folder, it stays unbuilt and every call does nothing.
    explicit PopupTool(const PTConfig* config);
    ~PopupTool() override;

    bool HasPendingPopups() const override;
    void ShowPopup(const std::string& popupId, const std::string& impression) override;
    void HidePopup() override;
    void UpdatePopupList(const std::vector<std::string>& popupIds) override;
    void RetryPopups() override;
    void Dispose() override;
    bool PopupVisible() const;
    void UpdatePopupsToDownload(const PopupListUpdate& popupList);
    void UpdateLanguage(const std::string& languageId);
    void ReloadPopupList();
    std::string GetCurrentSelectedLanguageId() const;
    /// The device can run the tool: an Android API level above 20, or one that cannot be read.
    static bool IsSupported();
    /// Set once the support check passes; nothing reads it.
    void SetIsNetworkEnabled(bool enabled) { _isNetworkEnabled = enabled; }

    /// Offered to the game; nothing in the tool raises it. It and the scheduler's `OnPopupShowSuccess` may be
    /// subscribed to on any thread.
    PopupDismissed OnPopupDismissed;
    /// The scheduler's, when the tool was built.
    PopupShowSuccess* OnPopupShowSuccess();

    /// The parts the tool built (none when it stayed unbuilt). The game goes through the operations above; these let
    /// the tests look at the parts behind them.
    IResourcesManager* Resources() const { return _resourceManager.get(); }
    /// The tool's `Scheduler`; a member of that name would hide the class's own name inside the tool.
    Scheduler* GetScheduler() const { return _scheduler.get(); }

private:
    void OnDownloaded(const OnResourceDownloadedEventArgs& args);

    ILiveopsCallToAction* _callToAction = nullptr;
    std::function<std::string()> _getCurrentLanguageId;
    std::shared_ptr<IResourcesManager> _resourceManager;
    /// The tag manager holds the tag client by reference, so the tool keeps the one it made.
    std::shared_ptr<IPopupTagApi> _popupTagApi;
    std::shared_ptr<IPopupTagManager> _popupTagManager;
    std::shared_ptr<core::ILogger> _logger;
    std::function<void()> _onReady;
    std::vector<std::string> _popupIds;
    std::shared_ptr<IWebViewController> _webViewController;
    bool _isNetworkEnabled = false;
    std::string _apiUrl;
    int _gameId = 0;
    std::string _playerId;
    /// None until the tool is built.
    std::optional<std::string> _selectedLanguage;
    std::unique_ptr<Scheduler> _scheduler;
};

}  // namespace karvex::liveops
