#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/atomic_signal.h"
#include "base/ordered_map.h"

namespace karvex::liveops {

class IPopupData;

/// A link that the player followed in a popup, split into its parts.
struct WebViewMessage {
    std::string Scheme;
    std::string Path;
    OrderedMap<std::string, std::string> Args;

    /// "scheme://path?key=value&...": a text without "://" gives an empty message.
    static WebViewMessage FromLink(std::string_view link);
    /// The pairs of a query ("key=value&..."), decoded; a key given twice holds its values joined by ",", and a pair
    /// without "=" is left out.
    static OrderedMap<std::string, std::string> ArgsOf(std::string_view query);
};

/// A call to action that a popup asks the game to carry out.
struct PopupAction {
    std::string Scheme;
    std::string Name;
    std::map<std::string, std::string> Metadata;
};

/// Which links a popup may follow.
struct Messaging {
    /// The link schemes of the maker's apps, this game's own among them.
    static constexpr std::string_view GameSchemes[] = {"kvx17958337", "vornkarvex", "vornhub",
                                                       "vornshooter", "vornarena",  "vornsniper"};

    static bool IsValidMessage(const WebViewMessage& message);
    static bool IsCloseMessage(const WebViewMessage& message);
};

/// The view that shows one popup at a time: the platform's web view, or the native one.
class IWebViewController {
public:
    virtual ~IWebViewController() = default;

    /// The failure a view answers a `Load` with while another page is still loading. It is raised inside that `Load`
    /// call, and the page already loading goes on.
    static constexpr std::string_view LoadingRefusal = "webview is loading";

    [[nodiscard]] virtual AtomicSignal<const WebViewMessage&>& OnMessageReceived() = 0;
    [[nodiscard]] virtual AtomicSignal<>& OnExternalCloseCalled() = 0;
    [[nodiscard]] virtual AtomicSignal<const std::string&>& OnPageFailedToLoad() = 0;
    [[nodiscard]] virtual AtomicSignal<>& OnPageLoaded() = 0;

    virtual void Load(const std::string& url, const std::shared_ptr<IPopupData>& popupData) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoading() const = 0;
    virtual bool InsertOfferAction(int offerIndex) = 0;
    virtual void Dispose() = 0;
    virtual bool EnableOffer(int offerIndex, int numberOffers) = 0;
    /// The class's name, which the analytics report as the renderer: the language gives an object no readable name of
    /// its class, so each view says its own.
    virtual std::string Name() const = 0;
};

}  // namespace karvex::liveops
