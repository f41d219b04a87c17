#include "game/liveops/web_view_controller.h"

#include <fmt/core.h>

#include "base/guard.h"
#include "base/log.h"
#include "game/liveops/popup_analytics.h"

namespace karvex::liveops {

WebViewController::WebViewController(Factory platformWebViews) : _factory(std::move(platformWebViews)) {}

WebViewController::~WebViewController() {
    Dispose();
}

void WebViewController::SetUp() {
    if (_webView || !_factory) return;
    _webView = _factory();
    if (!_webView) return;
    _webView->Setup({.pageFinished = Guard(this, &WebViewController::OnPageFinished),
                     .pageError = Guard(this, &WebViewController::OnPageError),
                     .message = Guard(this, &WebViewController::OnMessage),
                     .closeRequested = Guard(this, &WebViewController::OnCloseRequested)});
    for (const char* scheme : {"popuptool", "http", "https"}) _webView->RegisterScheme(scheme);
    for (std::string_view scheme : Messaging::GameSchemes) _webView->RegisterScheme(std::string(scheme));
    _webView->ClearCache();
    AnalyticsEvents::SendEvent("popuptool:webview-setup-success");
}

void WebViewController::Load(const std::string& url, const std::shared_ptr<PopupData>&) {
    SetUp();
    if (!_webView) {
        const std::string reason = "null-webview-reference";
        return OnPageFailedToLoad(reason);
    }
    _loading = true;
    _webView->LoadFile(url);
}

void WebViewController::OnPageFinished(int statusCode, const std::string& url) {
    _loading = false;
    if (statusCode < 200 || statusCode >= 300) {
        return OnPageFailedToLoad(fmt::format("page-status-{}", statusCode));
    }
    Log::Debug("[PopupTool] page loaded: {}", url);
    OnPageLoaded();
}

void WebViewController::OnPageError(int code, const std::string& message) {
    _loading = false;
    OnPageFailedToLoad(fmt::format("{}: {}", code, message));
}

void WebViewController::OnMessage(const std::string& link) {
    const WebViewMessage message = WebViewMessage::FromLink(link);
    if (message.Scheme.empty()) Log::Error("[PopupTool] a link that cannot be read: {}", link);
    if (OnMessageReceived.HasSubscribers()) OnMessageReceived(message);
}

bool WebViewController::OnCloseRequested() {
    OnExternalCloseCalled();
    // The platform closes and destroys the view itself.
    _webView.reset();
    _visible = false;
    return true;
}

void WebViewController::Show() {
    if (!_webView) return;
    _webView->Show();
    _visible = true;
}

void WebViewController::Hide() {
    if (_webView) _webView->Hide();
    _visible = false;
}

bool WebViewController::InsertOfferAction(int offerIndex) {
    if (!_webView) return false;
    _webView->AddScript(fmt::format(
        "var b=document.getElementById('trigger-offer-{0}');if(b){{b.onclick=function(){{window.location.href="
        "'popuptool://buyoffer?offerIndex={0}';}};}}",
        offerIndex));
    return true;
}

bool WebViewController::EnableOffer(int offerIndex, int numberOffers) {
    if (!_webView) return false;
    _webView->AddScript(
        fmt::format("for(var i=0;i<{1};i++){{var o=document.getElementById('offer-'+i);"
                    "if(o)o.style.display=(i=={0})?'block':'none';}}",
                    offerIndex, numberOffers));
    return true;
}

void WebViewController::Dispose() {
    _loading = false;
    _visible = false;
    if (_webView) _webView->Destroy();
    _webView.reset();
}

}  // namespace karvex::liveops
