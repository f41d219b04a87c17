#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ref.h"
#include "engine/math/geometry.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/popup_view.h"

namespace karvex {
class RectTransform;
class SceneObject;
}  // namespace karvex

namespace karvex::liveops {

/// What the popups ask of a platform's browser view. No platform of this game has one yet; tests script it.
class IPlatformWebView {
public:
    struct Handlers {
        std::function<void(int statusCode, const std::string& url)> pageFinished;
        std::function<void(int code, const std::string& message)> pageError;
        /// A followed link of a registered scheme, as its text.
        std::function<void(const std::string& link)> message;
        /// The device's back action; answer whether the view may close. On yes the platform destroys the view.
        std::function<bool()> closeRequested;
        std::function<void()> contentProcessTerminated;
        std::function<void()> orientationChanged;
    };

    virtual ~IPlatformWebView() = default;

    /// For a popup, before its schemes are registered: a transparent background; no toolbar (not animated, at the
    /// top, without inset adjustment), bounces or zoom; the back action handed over.
    virtual void ConfigureForPopups() = 0;
    /// Links of these schemes are reported as messages rather than followed.
    virtual void RegisterScheme(const std::string& scheme) = 0;
    /// After the schemes: no long-press callout or drag interaction; content insets never adjusted; links never opened
    /// in an outside browser; neither scroll bar.
    virtual void ConfigureInteraction() = 0;
    /// Follows that rectangle of the interface.
    virtual void FollowRectangle(RectTransform& rectangle) = 0;
    /// Takes that frame, in screen pixels.
    virtual void SetFrame(const Rect& frame) = 0;
    virtual void ClearCache() = 0;
    virtual void Setup(Handlers handlers) = 0;
    /// Throws when the address cannot be loaded.
    virtual void LoadFile(const std::string& fileUrl) = 0;
    virtual void AddScript(const std::string& script) = 0;
    virtual void EvaluateScript(const std::string& script, std::function<void(const std::string& result)> done) = 0;
    virtual void Show(float fadeSeconds) = 0;
    virtual void Hide() = 0;
    virtual void StopLoading() = 0;
    virtual void Destroy() = 0;
};

/// Shows popups as pages in the platform's browser view on the host object, set up anew after it was destroyed.
class WebViewController final : public Tracked, public IWebViewController {
public:
    /// Makes the platform's view as a component of the host; none where it cannot.
    using Factory = std::function<std::unique_ptr<IPlatformWebView>(SceneObject& host)>;

    static constexpr float FadeSeconds = 0.4f;
    /// How long the page has to tell of a broken picture before it is reported ready.
    static constexpr float ImageCheckSeconds = 0.5f;

    /// The platform's maker of browser views; empty where the platform has none.
    static Factory& PlatformWebViews();

    /// On the platform's browser views.
    WebViewController(Ref<SceneObject> hostObject, std::shared_ptr<core::ILogger> logger)
        : WebViewController(std::move(hostObject), std::move(logger), PlatformWebViews()) {}
    WebViewController(Ref<SceneObject> hostObject, std::shared_ptr<core::ILogger> logger, Factory platformWebViews);
    ~WebViewController() override;

    [[nodiscard]] AtomicSignal<const WebViewMessage&>& OnMessageReceived() override { return _onMessageReceived; }
    [[nodiscard]] AtomicSignal<>& OnExternalCloseCalled() override { return _onExternalCloseCalled; }
    [[nodiscard]] AtomicSignal<const std::string&>& OnPageFailedToLoad() override { return _onPageFailedToLoad; }
    [[nodiscard]] AtomicSignal<>& OnPageLoaded() override { return _onPageLoaded; }

private:
    // The four events come first among the fields; the interface reaches them through the readers above.
    AtomicSignal<const WebViewMessage&> _onMessageReceived;
    AtomicSignal<> _onExternalCloseCalled;
    AtomicSignal<const std::string&> _onPageFailedToLoad;
    AtomicSignal<> _onPageLoaded;

public:
    /// Raised at the end of every destruction of the view, when set.
    std::function<void()> OnWebViewDisposed;

    void Load(const std::string& url, const std::shared_ptr<IPopupData>& popupData) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return _webView && _isVisible; }
    bool IsInitialized() const override { return _webView != nullptr; }
    bool IsLoading() const override { return _isLoading; }
    bool InsertOfferAction(int offerIndex) override;
    void Dispose() override;
    bool EnableOffer(int offerIndex, int numberOffers) override;
    std::string Name() const override { return "WebViewController"; }

    virtual void SetupWebView();

private:
    static Rect CalculateWebViewFrame();
    void OnPageWasLoaded();
    void DestroyWebView();
    void OnWebViewPageFinished(int statusCode, const std::string& url);
    void OnWebViewPageErrorReceived(int code, const std::string& message);
    void OnWebViewMessageReceived(const std::string& link);
    bool OnWebViewShouldClose();
    void OnWebViewContentProcessTerminated();

    Ref<SceneObject> _hostObject;
    std::shared_ptr<core::ILogger> _logger;
    /// The platform's maker of browser views, from which set-up takes the host object's view.
    Factory _factory;
    std::unique_ptr<IPlatformWebView> _webView;
    bool _initialized = false;
    bool _isVisible = false;
    bool _isLoading = false;
};

}  // namespace karvex::liveops
