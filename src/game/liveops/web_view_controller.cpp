/*
 * Drives one platform browser view through the life of a popup page and turns the platform's
 * callbacks into the four signals of the interface. Load builds the view when there is none and
 * starts the page; a finished page passes a picture check before it is reported as loaded, and
 * Show then fades it in. The view pointer and the flags beside it are the shared state: closing,
 * disposing or a failed start drops the view, and the next Load builds another.
 */
#include "game/liveops/web_view_controller.h"

#include <fmt/core.h>

#include <charconv>

#include "base/errors.h"
#include "base/guard.h"
#include "engine/device/screen.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"

namespace karvex::liveops {
namespace {

/// How many pictures of the page are not complete or have no height.
constexpr const char* BrokenImagesScript =
    "[...document.getElementsByTagName('img')].filter(x => !x.complete || !x.naturalHeight).length";

// The whole text has to be the number: "0" passes, while "", "0.0" and "null" do not and therefore
// count as broken pictures.
bool IsZero(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value == 0;
}

}  // namespace

// Returned by reference so that a maker can be put there. A controller copies it when constructed,
// so a later change reaches only controllers made afterwards.
WebViewController::Factory& WebViewController::PlatformWebViews() {
    static Global<Factory> factory;
    return *factory;
}

// A null logger is replaced by one that does nothing, because the methods log without checking the
// pointer.
WebViewController::WebViewController(Ref<SceneObject> hostObject, std::shared_ptr<core::ILogger> logger,
                                     Factory platformWebViews)
    : _hostObject(std::move(hostObject)),
      _logger(logger ? std::move(logger) : std::make_shared<core::NullLogger>()),
      _factory(std::move(platformWebViews)) {}

// A controller dropped without being disposed takes its platform view with it, rather than leaving a page on the
// host object that nothing drives.
WebViewController::~WebViewController() {
    if (_webView) _webView->Destroy();
}

Rect WebViewController::CalculateWebViewFrame() {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void WebViewController::SetupWebView() {
    // Both are tested because a close by the platform drops the view but leaves _initialized set;
    // the flag alone would then prevent a rebuild.
    if (_initialized && _webView) return;
    _logger->LogDebug("[PopupTool] WebViewController:SetupWebView");
    if (!_hostObject) {
        _logger->LogError("[PopupTool] WebViewController: the popup tool needs a host object for its web view");
        AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"error", "null-point-host-object"}});
        return;
    }
    // A failed set-up does not throw. It leaves _webView null, which Load turns into a page
    // failure.
    _webView = _factory ? _factory(*_hostObject) : nullptr;
    if (!_webView) {
        _logger->LogError("[PopupTool] WebViewController: the web view could not be created");
        AnalyticsEvents::SendEvent(
            "popuptool:show-popups-failed",
            {{"exception", "null-point-webview"}, {"reload_triggered", "false"}, {"added_to_waiting_queue", "false"}});
        return;
    }
    _webView->ConfigureForPopups();
    // Ordinary web links are registered too, so a tap on one arrives as a message instead of
    // replacing the popup's page.
    for (const char* scheme : {"popuptool", "http", "https"}) _webView->RegisterScheme(scheme);
    for (std::string_view scheme : Messaging::GameSchemes) _webView->RegisterScheme(std::string(scheme));
    _webView->ConfigureInteraction();
    const Ref<RectTransform> rectangle = _hostObject->GetComponent<RectTransform>();
    if (rectangle) {
        _webView->FollowRectangle(*rectangle);
    } else {
        _webView->SetFrame(CalculateWebViewFrame());
    }
    _webView->ClearCache();
    const bool followsRectangle = static_cast<bool>(rectangle);
    _webView->Setup({.pageFinished = Guard(this, &WebViewController::OnWebViewPageFinished),
                     .pageError = Guard(this, &WebViewController::OnWebViewPageErrorReceived),
                     .message = Guard(this, &WebViewController::OnWebViewMessageReceived),
                     .closeRequested = Guard(this, &WebViewController::OnWebViewShouldClose),
                     .contentProcessTerminated = Guard(this, &WebViewController::OnWebViewContentProcessTerminated),
                     .orientationChanged = Guard(this, [this, followsRectangle] {
                         // A frame taken from the screen goes stale when the device turns, for
                         // example from 1080x1920 to 1920x1080, and is computed again. A followed
                         // rectangle needs no such update.
                         if (_webView && !followsRectangle) _webView->SetFrame(CalculateWebViewFrame());
                     })});
    AnalyticsEvents::SendEvent("popuptool:webview-setup-success");
    _initialized = true;
}

void WebViewController::Load(const std::string& url, const std::shared_ptr<IPopupData>&) {
    _isLoading = true;
    SetupWebView();
    _logger->LogDebug("[PopupTool] WebViewController:Load - " + url);
    try {
        // Thrown inside the try so that a missing view takes the same clean-up and report as an
        // address that LoadFile rejects.
        if (!_webView) throw InvalidOperationError("there is no web view");
        _webView->LoadFile(url);
    } catch (const std::exception& error) {
        _logger->LogError(
            error, "[PopupTool] WebViewController::Load - error while loading URL - " + std::string(error.what()));
        // The flag and the view are reset before the signal is raised. A subscriber that calls
        // Load again from inside it then starts from a clean state; in the reverse order the
        // clean-up would destroy the view it had just built.
        _isLoading = false;
        DestroyWebView();
        _onPageFailedToLoad("unknown-webview-error");
    }
}

void WebViewController::OnWebViewPageFinished(int statusCode, const std::string& url) {
    _isLoading = false;
    // Only 200 counts as loaded; a 404, say, is reported as a failure but keeps the view.
    // IsLoading() is already false here, although the loaded signal comes only after the picture
    // check.
    if (statusCode == 200) return OnPageWasLoaded();
    _logger->LogWarning("[PopupTool] Failed with status {0} to load {1}", statusCode, url);
    _onPageFailedToLoad("unknown-webview-error");
}

void WebViewController::OnPageWasLoaded() {
    // Shared by the two callbacks below, which both run after this method may have returned. It
    // starts as true, so a script that gives no answer does not hold the page back. An answer of
    // "2" within the wait clears it, and the timer then stays silent.
    const auto imagesLoaded = std::make_shared<bool>(true);
    _webView->EvaluateScript(BrokenImagesScript, Guard(this, [this, imagesLoaded](const std::string& result) {
                                 if (IsZero(result)) return;
                                 *imagesLoaded = false;
                                 _logger->LogError("[PopupTool] tag <img> failed to load");
                                 _onPageFailedToLoad("img-failed-to-load");
                             }));
    core::MainThreadDispatcher::DispatchAfter(ImageCheckSeconds, Guard(this, [this, imagesLoaded] {
                                                  if (*imagesLoaded) _onPageLoaded();
                                              }));
}

void WebViewController::OnWebViewPageErrorReceived(int code, const std::string& message) {
    _isLoading = false;
    _logger->LogDebug("[PopupTool] WebViewController: page error {0}: {1}", code, message);
    _onPageFailedToLoad(message);
}

void WebViewController::OnWebViewMessageReceived(const std::string& link) {
    _logger->LogDebug("[PopupTool] WebViewController: message received " + link);
    // A link that cannot be read still reaches the subscribers, as an empty message that
    // Messaging::IsValidMessage refuses.
    const WebViewMessage message = WebViewMessage::FromLink(link);
    // A link without "://" has no scheme and path to read.
    if (link.find("://") == std::string::npos) _logger->LogError("[PopupTool] a link that cannot be read: " + link);
    if (_onMessageReceived.HasSubscribers()) _onMessageReceived(message);
}

// Subscribers are told first, while the view still exists. DestroyWebView is not used here, so
// OnWebViewDisposed is not raised on this path.
bool WebViewController::OnWebViewShouldClose() {
    _onExternalCloseCalled();
    // The platform closes and destroys the view itself.
    _webView.reset();
    _isVisible = false;
    return true;
}

void WebViewController::OnWebViewContentProcessTerminated() {
    _logger->LogDebug("[PopupTool] webView.OnWebContentProcessTerminated ");
}

void WebViewController::Show() {
    _logger->LogDebug("[PopupTool] WebViewController:Show");
    // Showing without a view is reported through the same signal as a failed load.
    if (!_webView) return _onPageFailedToLoad("unknown-webview-error");
    _isVisible = true;
    _webView->Show(FadeSeconds);
}

void WebViewController::Hide() {
    _logger->LogDebug("[PopupTool] WebViewController:Hide");
    if (!_webView) return;
    _isVisible = false;
    // The view and its page are kept, so Show can bring them back without another Load.
    _webView->Hide();
}

bool WebViewController::InsertOfferAction(int offerIndex) {
    if (!_webView) return true;
    const std::string indent16(16, ' ');
    const std::string indent20(20, ' ');
    _webView->AddScript("\n" + indent16 + "document.getElementById('trigger-offer-" + std::to_string(offerIndex) +
                        "').addEventListener('click', () => {" + "\n" + indent20 +
                        "let url = " + "`popuptool://buyoffer?offerIndex=" + std::to_string(offerIndex) + "`" + "\n" +
                        indent20 + "location.href = url" + "\n" + indent16 + "})");
    return true;
}

bool WebViewController::EnableOffer(int offerIndex, int numberOffers) {
    if (!_webView) return true;
    for (int i = 1; i <= numberOffers; ++i) {
        // offerIndex counts from 0 here and the element ids from 1: EnableOffer(1, 3) enables
        // trigger-offer-2 and disables 1 and 3. An index outside the range disables them all.
        // InsertOfferAction, by contrast, puts its index into the id unchanged.
        _webView->AddScript(fmt::format("document.getElementById('trigger-offer-{0}').disabled = {1};", i,
                                        i == offerIndex + 1 ? "false" : "true"));
    }
    return true;
}

void WebViewController::Dispose() {
    _logger->LogDebug("[PopupTool] WebViewController: Dispose");
    // A page still loading never finishes once its view is gone: left set, the scheduler would think the view busy
    // for ever and show no popup again.
    _isLoading = false;
    // The controller stays usable afterwards, as a later Load sets up a new view.
    DestroyWebView();
}

// Leaves _isLoading alone; both callers clear it beforehand.
void WebViewController::DestroyWebView() {
    _logger->LogDebug("[PopupTool] WebViewController:DestroyWebView");
    if (_webView) {
        // Empty handlers are how the platform's view lets go of the five it was set up with.
        _webView->Setup({});
        _webView->StopLoading();
        _webView->Destroy();
    }
    _webView.reset();
    _initialized = false;
    _isVisible = false;
    // Raised last, so the handler finds the state already reset. It also runs when there was no
    // view to destroy, as after a Load without a host object.
    if (OnWebViewDisposed) OnWebViewDisposed();
}

}  // namespace karvex::liveops
