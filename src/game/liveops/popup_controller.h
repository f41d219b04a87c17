#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

class PopupData;
class ResourceManager;

/// The life of one popup on the view: loading its page, showing it, and what its links ask for. This is the
/// announcement's; the offer popups' controllers add their offers to it.
class PopupController : public Tracked, public std::enable_shared_from_this<PopupController> {
public:
    PopupController(std::shared_ptr<PopupData> popupData, IWebViewController& webView, ResourceManager& resources);
    ~PopupController() override;

    /// The popup keeps its controller, so the controller does not keep the popup.
    std::shared_ptr<PopupData> Data() const { return _popupData.lock(); }
    const std::string& Id() const { return _popupId; }
    bool IsAlreadyInitialized() const { return _initialized; }
    bool IsLoaded() const { return _loaded; }
    void SetDelayToClose(float seconds) { _delayToClose = seconds; }
    void SetDelayToCloseAfterCTA(float seconds) { _delayToCloseAfterCta = seconds; }

    Signal<> OnShow;
    Signal<> OnHide;
    Signal<> OnLoad;
    Signal<const std::string&> OnError;
    Signal<const PopupAction&> OnExecuteAction;

    void Load();
    void Show();
    void Hide(bool runCallback);
    void Dispose();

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
    ResourceManager& Resources() const { return _resources; }

private:
    void SubscribeToView();
    void LoadIfNeeded();
    void OnPageLoaded();
    void OnPageFailedToLoad(const std::string& error);
    void OnExternalCloseCalled();
    void OnMessageWasReceived(const WebViewMessage& message);
    void CloseAfterCta();
    void RaiseHideAfter(float seconds);

    std::weak_ptr<PopupData> _popupData;
    std::string _popupId;
    IWebViewController& _webView;
    ResourceManager& _resources;
    std::optional<float> _shownAt;
    float _delayToClose = 0;
    float _delayToCloseAfterCta = 0;
    float _retryTimeout = 1;
    int _retryCount = 0;
    bool _initialized = false;
    bool _loaded = false;
    bool _loading = false;
    bool _alreadyLoaded = false;
    /// Inside the view's `Load`: a refusal raised now is this popup's, not the one the view is loading.
    bool _requestingLoad = false;
};

}  // namespace karvex::liveops
