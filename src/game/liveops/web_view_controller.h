#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ref.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

/// What the popups ask of a platform's browser view. No platform of this game has one yet; tests script it.
class IPlatformWebView {
public:
    struct Handlers {
        std::function<void(int statusCode, const std::string& url)> pageFinished;
        std::function<void(int code, const std::string& message)> pageError;
        /// A followed link of a registered scheme, as its text.
        std::function<void(const std::string& link)> message;
        /// The device's back action; answer whether the view may close.
        std::function<bool()> closeRequested;
    };

    virtual ~IPlatformWebView() = default;

    virtual void Setup(Handlers handlers) = 0;
    /// Links of these schemes are reported as messages rather than followed.
    virtual void RegisterScheme(const std::string& scheme) = 0;
    virtual void ClearCache() = 0;
    virtual void LoadFile(const std::string& fileUrl) = 0;
    virtual void AddScript(const std::string& script) = 0;
    virtual void EvaluateScript(const std::string& script, std::function<void(const std::string& result)> done) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

/// Shows popups as pages in the platform's browser view, set up anew after it was destroyed.
class WebViewController final : public Tracked, public IWebViewController {
public:
    using Factory = std::function<std::unique_ptr<IPlatformWebView>()>;

    explicit WebViewController(Factory platformWebViews);
    ~WebViewController() override;

    void Load(const std::string& url, const std::shared_ptr<PopupData>& popupData) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return _visible; }
    bool IsInitialized() const override { return _webView != nullptr; }
    bool IsLoading() const override { return _loading; }
    bool InsertOfferAction(int offerIndex) override;
    void Dispose() override;
    bool EnableOffer(int offerIndex, int numberOffers) override;
    std::string Name() const override { return "WebViewController"; }

private:
    void SetUp();
    void OnPageFinished(int statusCode, const std::string& url);
    void OnPageError(int code, const std::string& message);
    void OnMessage(const std::string& link);
    bool OnCloseRequested();

    Factory _factory;
    std::unique_ptr<IPlatformWebView> _webView;
    bool _loading = false;
    bool _visible = false;
};

}  // namespace karvex::liveops
