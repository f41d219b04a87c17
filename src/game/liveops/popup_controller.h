#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/atomic_signal.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/popup_contracts.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

class IPopupData;

/// The life of one popup on the view: loading its page, showing it, and what its links ask for. This is the
/// announcement's; the offer popups' controllers add their offers to it.
class PopupController : public Tracked, public IPopupController, public std::enable_shared_from_this<PopupController> {
public:
    /// The failure of a view that has no view behind it; a page that fails so is not loaded again.
    static constexpr std::string_view NoViewError = "null-webview-reference";

    /// Without `loadEnabled` it never starts a load. It logs through the tool's logger, and without one not at all.
    /// It takes any popup rather than only an announcement, as the offer popups' controllers are built on it. The view
    /// and the store are references: the tool creates both once, before any popup, so neither can be missing here.
    PopupController(std::shared_ptr<IPopupData> popupData, IWebViewController& webView,
                    IResourcesManager& popupResourceManager, bool loadEnabled = true,
                    std::shared_ptr<core::ILogger> logger = nullptr);
    ~PopupController() override;

    std::shared_ptr<IPopupData> Data() const override { return _popupData.lock(); }
    const std::string& Id() const override { return _popupId; }
    bool IsAlreadyInitialized() const override { return _isAlreadyInitialized; }
    bool IsLoaded() const override { return _isLoaded; }
    bool WasShown() const { return _wasShown; }
    void SetDelayToClose(float seconds) override { _delayToClose = seconds; }
    void SetDelayToCloseAfterCTA(float seconds) override { _delayToCloseAfterCta = seconds; }
    float DelayToClose() const { return _delayToClose; }
    float DelayToCloseAfterCTA() const { return _delayToCloseAfterCta; }
    [[nodiscard]] AtomicSignal<>& OnShow() override { return _onShow; }
    [[nodiscard]] AtomicSignal<>& OnHide() override { return _onHide; }
    [[nodiscard]] AtomicSignal<>& OnLoad() override { return _onLoad; }
    [[nodiscard]] AtomicSignal<const std::string&>& OnError() override { return _onError; }
    [[nodiscard]] AtomicSignal<>& OnRequestedToBeProcessed() override { return _onRequestedToBeProcessed; }
    [[nodiscard]] AtomicSignal<>& OnProcessHalted() override { return _onProcessHalted; }
    [[nodiscard]] AtomicSignal<const PopupAction&>& OnExecuteAction() override { return _onExecuteAction; }

    void Load() override;
    void Show() override;
    void Hide(bool runCallback) override;
    void Dispose() override;

protected:
    /// Before the page is loaded: calls `ready` with an empty text to go on, or with the error that ends the load.
    virtual void PreparePage(std::function<void(const std::string& error)> ready) { ready({}); }
    /// Once the page is ready, before it is reported loaded: an empty text to go on, or the error that ends the load.
    virtual std::string OnPageReady() { return {}; }
    /// A "popuptool://buyoffer" link: true when it was taken as a purchase. A plain popup hands it to the game like
    /// any call to action.
    virtual bool OnBuyOfferRequested(const WebViewMessage&) { return false; }
    /// Closes the popup after a call to action, with its analytics.
    void CloseForAction(const WebViewMessage& message);

    IWebViewController& WebView() const { return _webView; }
    IResourcesManager& Resources() const { return _popupResourceManager; }

private:
    void SubscribeToView();
    void LoadIfNeeded();
    void OnPageLoaded();
    void OnPageFailedToLoad(const std::string& error);
    void OnExternalCloseCalled();
    void OnMessageWasReceived(const WebViewMessage& message);
    void CloseAfterCta();
    void RaiseHideAfter(float seconds);
    bool IsPopupVisible() const { return _webView.IsVisible(); }

    IWebViewController& _webView;
    IResourcesManager& _popupResourceManager;
    bool _isLoadEnabled = true;
    int _retryTimeout = 1;
    bool _isLoading = false;
    bool _alreadyLoaded = false;
    // Held by the resource manager, whose newer download of the same popup replaces it; a controller of the older
    // copy then has no page to write.
    std::weak_ptr<IPopupData> _popupData;
    std::string _popupId;
    bool _isAlreadyInitialized = false;
    bool _wasShown = false;
    bool _isLoaded = false;
    float _delayToClose = 0;
    float _delayToCloseAfterCta = 0;
    AtomicSignal<> _onShow;
    AtomicSignal<> _onHide;
    AtomicSignal<> _onLoad;
    AtomicSignal<> _onRequestedToBeProcessed;
    AtomicSignal<> _onProcessHalted;
    AtomicSignal<const std::string&> _onError;
    AtomicSignal<const PopupAction&> _onExecuteAction;

protected:
    /// The offer popups' controllers log through it too.
    std::shared_ptr<core::ILogger> _logger;

private:
    int _retryCount = 0;
    /// When the popup was shown, in unscaled seconds, and how long it had been on show at the first link. The engine's
    /// unscaled clock is the stopwatch: every clock of the game comes from the engine's one source, which the tests and
    /// the driver step.
    std::optional<float> _popupShownWatcher;
    std::optional<float> _popupShownFor;
    /// Inside the view's `Load`: a refusal raised now is this popup's, not the one the view is loading.
    bool _requestingLoad = false;
};

}  // namespace karvex::liveops
