#include "game/liveops/popup_controller.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/http/url.h"
#include "engine/scene/time.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_data.h"
#include "game/liveops/popup_store.h"

namespace karvex::liveops {

PopupController::PopupController(std::shared_ptr<IPopupData> popupData, IWebViewController& webView,
                                 IResourcesManager& popupResourceManager, bool loadEnabled,
                                 std::shared_ptr<core::ILogger> logger)
    : _webView(webView),
      _popupResourceManager(popupResourceManager),
      _isLoadEnabled(loadEnabled),
      _popupData(popupData),
      _popupId(popupData->Id()),
      _logger(logger ? std::move(logger) : std::make_shared<core::NullLogger>()) {}

// A controller dropped while still listening to the shared view stops listening, so that the view never calls into it.
PopupController::~PopupController() {
    Dispose();
}

void PopupController::Load() {
    _isAlreadyInitialized = true;
    SubscribeToView();
    // The delayed steps of loading and closing end with the controller: a controller that the scheduler or a newer
    // download of its popup has dropped would otherwise load its page into the shared view, which no one would then
    // show and which would refuse the next popup's page, or raise a close that its scheduler no longer waits for. Only
    // the step after a game call to action keeps the controller alive, as its action must reach the game.
    core::MainThreadDispatcher::DispatchAfter(0.1f, Guard(this, &PopupController::LoadIfNeeded));
}

void PopupController::SubscribeToView() {
    // A controller that subscribes again, after a refused load, hears each of the view's events once.
    Dispose();
    _webView.OnMessageReceived().Subscribe(this, &PopupController::OnMessageWasReceived);
    _webView.OnExternalCloseCalled().Subscribe(this, &PopupController::OnExternalCloseCalled);
    _webView.OnPageFailedToLoad().Subscribe(this, &PopupController::OnPageFailedToLoad);
    _webView.OnPageLoaded().Subscribe(this, &PopupController::OnPageLoaded);
}

void PopupController::LoadIfNeeded() {
    if (!_isLoadEnabled || (_webView.IsVisible() && (_isLoaded || _isLoading))) {
        _logger->LogDebug("[PopupTool] PopupController:LoadIfNeeded - popup already loaded - {0}", _popupId);
        return;
    }
    _isLoading = true;
    _alreadyLoaded = false;
    ++_retryCount;
    if (_popupResourceManager.IsResourcesAvailable(_popupId)) {
        PreparePage(Guard(this, [this](const std::string& error) {
            if (!error.empty()) {
                _isLoading = false;
                return _onError(error);
            }
            const auto path = _popupResourceManager.GetPopupHtmlPath(_popupId);
            _logger->LogDebug(
                "[PopupTool] PopupController: Start loading HTML into web rendering engine. HTML file is located at "
                "{0}",
                path->string());
            _requestingLoad = true;
            _webView.Load(PersistentDataURLForPath(*path), Data());
            _requestingLoad = false;
        }));
        return;
    }
    _logger->LogError("[PopupTool] error when trying to show popup: resources are not available.");
    AnalyticsEvents::SendEvent("popuptool:load-popup-failed", {{"reason", "resources-not-available"}});
    _onError("resources-not-available");
}

void PopupController::OnPageLoaded() {
    _isLoaded = true;
    _isLoading = false;
    if (const std::string error = OnPageReady(); !error.empty()) {
        _isLoaded = false;
        _logger->LogError("[PopupTool] PopupController:OnPageLoaded - {0}", error);
        return _onError(error);
    }
    if (!_alreadyLoaded) {
        _logger->LogDebug("[PopupTool] PopupController:OnPageLoaded - {0}", _popupId);
        _onLoad();
    }
    _alreadyLoaded = true;
}

void PopupController::OnPageFailedToLoad(const std::string& error) {
    const bool refused = error == IWebViewController::LoadingRefusal;
    // The view refuses a page while another popup's is loading: that popup, or the one on show, goes on.
    if (refused && !_requestingLoad) return;
    _logger->LogWarning("[PopupTool] PopupController:OnPageFailedToLoad - {0}", error);
    _isLoading = false;
    if (refused) {
        // The other popup's page, links and close key are not this one's: it stops listening until it tries again.
        Dispose();
        if (_retryCount <= 2) {
            _logger->LogDebug("[PopupTool] PopupController: Failed to load. Retry in {0} seconds", _retryTimeout);
            core::MainThreadDispatcher::DispatchAfter(static_cast<float>(_retryTimeout), Guard(this, [this] {
                                                          SubscribeToView();
                                                          LoadIfNeeded();
                                                      }));
            _retryTimeout = std::min(60, _retryTimeout * 2);
            return;
        }
        _logger->LogDebug("[PopupTool] PopupController: Failed to load. Abort exhibition of popup {0}", _popupId);
        return _onError(error);
    }
    if (_webView.IsVisible()) return Hide(true);
    // A view that says it has none is not asked again.
    if (_retryCount <= 2 && error != NoViewError) {
        _isLoading = false;
        _isLoaded = false;
        _logger->LogDebug("[PopupTool] PopupController: Failed to load. Retry in {0} seconds", _retryTimeout);
        core::MainThreadDispatcher::DispatchAfter(static_cast<float>(_retryTimeout),
                                                  Guard(this, &PopupController::LoadIfNeeded));
        _retryTimeout = std::min(60, _retryTimeout * 2);
        return;
    }
    _logger->LogDebug("[PopupTool] PopupController: Failed to load. Abort exhibition of popup {0}", _popupId);
    _onError(error.empty() ? "page-failed-to-load" : error);
}

// The controller holds its web view from construction to the end, so the only refusal is a view already on screen
// (or not yet ready); there is never a missing view to report.
void PopupController::Show() {
    if (!_webView.IsVisible() && _webView.IsInitialized()) {
        _wasShown = true;
        _logger->LogDebug("[PopupTool] PopupController:Show - calling WebViewController");
        _webView.Show();
        _popupShownWatcher = Time::UnscaledTime();
        _popupShownFor.reset();
        _onShow();
        return;
    }
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed",
                               {{"reason", "popup-already-visible"}, {"popup_id", _popupId}});
}

// A close delay of zero or below still closes through the dispatcher, at a later frame; a negative wait is passed as
// none, so that it means the same as zero whatever the dispatcher makes of negative times.
// Like the steps of loading, the close ends with the controller (see `Load`).
void PopupController::RaiseHideAfter(float seconds) {
    core::MainThreadDispatcher::DispatchAfter(std::max(seconds, 0.0f), Guard(this, [this] { _onHide(); }));
}

void PopupController::Hide(bool runCallback) {
    _logger->LogDebug("[PopupTool] PopupController:Hide - IsPopupVisible? {0} webView: {1}",
                      IsPopupVisible() ? "True" : "False", _webView.Name());
    if (!IsPopupVisible()) return;
    _webView.Hide();
    if (runCallback) RaiseHideAfter(_delayToClose);
}

void PopupController::OnExternalCloseCalled() {
    _logger->LogDebug("[PopupTool] PopupController:OnExternalCloseCalled");
    AnalyticsEvents::SendEvent("popuptool:popup-dismissed",
                               {{"popup_id", _popupId}, {"reason", "dismissed-by-external-close"}});
    Hide(true);
}

void PopupController::CloseAfterCta() {
    if (_delayToCloseAfterCta <= 0) {
        _onHide();
    } else {
        RaiseHideAfter(_delayToCloseAfterCta);
    }
}

// The web view hands over every message it raises, so no message arrives absent.
void PopupController::OnMessageWasReceived(const WebViewMessage& message) {
    std::string duration;
    if (_popupShownWatcher) {
        // Stopped by the first link: a later one reads the same time.
        if (!_popupShownFor) _popupShownFor = Time::UnscaledTime() - *_popupShownWatcher;
        duration = fmt::format("{}.000", static_cast<std::int64_t>(*_popupShownFor * 1000));
    }
    _logger->LogDebug("[PopupTool] PopupController:OnMessageWasReceived");
    const std::string& id = _popupId;
    if (!_webView.IsVisible()) {
        AnalyticsEvents::SendEvent(
            "popuptool:cta-popups-failed",
            {{"reason", "called-popup-not-visible"}, {"scheme", message.Scheme}, {"path", message.Path}});
        return;
    }
    const auto dismissed = [&](const char* reason) {
        AnalyticsEvents::SendEvent("popuptool:popup-dismissed",
                                   {{"popup_id", id}, {"reason", reason}, {"impression_duration", duration}});
    };
    if (message.Scheme == "http" || message.Scheme == "https") {
        Hide(true);
        // The message holds its path and pairs decoded; each goes back encoded, so that a value holding an "&", a
        // "=" or a "#" stays one value of the link the popup gave rather than splitting it. The first segment is the
        // host, with its port, and goes back as it came.
        std::string address = message.Scheme + "://";
        bool host = true;
        for (const std::string& segment : Split(message.Path, "/")) {
            address += host ? segment : "/" + EscapeUrlComponent(segment);
            host = false;
        }
        bool first = true;
        for (const auto& [key, value] : message.Args) {
            address += (first ? "?" : "&") + EscapeUrlComponent(key) + "=" + EscapeUrlComponent(value);
            first = false;
        }
        _logger->LogDebug("[PopupTool] PopupController:OnMessageWasReceived {0}", address);
        Device::OpenUrl(address);
        AnalyticsEvents::SendEvent("popuptool:cta-popups-success",
                                   {{"popup_id", id}, {"scheme", message.Scheme}, {"path", message.Path}});
        return dismissed("dismissed-by-cta");
    }
    if (Messaging::IsValidMessage(message) && Messaging::IsCloseMessage(message)) {
        Hide(true);
        return dismissed("dismissed-by-close-button");
    }
    if (message.Scheme == "popuptool" && message.Path == "buyoffer" && OnBuyOfferRequested(message)) return;
    if (Messaging::IsValidMessage(message)) {
        _webView.Dispose();
        // The popup closes at once, so the action must outlive the controller's place in the scheduler.
        core::MainThreadDispatcher::DispatchAfter(0.1f, [self = shared_from_this(), message, id, duration] {
            AnalyticsEvents::SendEvent("popuptool:cta-popups-success",
                                       {{"popup_id", id}, {"scheme", message.Scheme}, {"path", message.Path}});
            AnalyticsEvents::SendEvent(
                "popuptool:popup-dismissed",
                {{"popup_id", id}, {"reason", "dismissed-by-cta"}, {"impression_duration", duration}});
            PopupAction action{message.Scheme, message.Path, {}};
            for (const auto& [key, value] : message.Args) action.Metadata[key] = value;
            self->_onExecuteAction(action);
        });
        return CloseAfterCta();
    }
    // An unknown scheme is refused, and the popup closes.
    Hide(true);
    AnalyticsEvents::SendEvent("popuptool:cta-popups-failed",
                               {{"reason", "invalid scheme"}, {"scheme", message.Scheme}, {"path", message.Path}});
    dismissed("dismissed-by-cta");
}

void PopupController::CloseForAction(const WebViewMessage& message) {
    AnalyticsEvents::SendEvent("popuptool:cta-popups-success",
                               {{"popup_id", _popupId}, {"scheme", message.Scheme}, {"path", message.Path}});
    AnalyticsEvents::SendEvent("popuptool:popup-dismissed", {{"popup_id", _popupId}, {"reason", "dismissed-by-cta"}});
    Hide(true);
}

void PopupController::Dispose() {
    _webView.OnMessageReceived().UnsubscribeAll(this);
    _webView.OnExternalCloseCalled().UnsubscribeAll(this);
    _webView.OnPageFailedToLoad().UnsubscribeAll(this);
    _webView.OnPageLoaded().UnsubscribeAll(this);
}

}  // namespace karvex::liveops
