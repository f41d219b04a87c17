#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/analytics/analytics_sender.h"

namespace karvex::platform {

class IAdjust;

/// Answers the links of one kind.
class IDeepLinkHandler {
public:
    virtual ~IDeepLinkHandler() = default;
    virtual void HandleDeepLink(std::string_view scheme, std::string_view path) = 0;
};

/// What a link needs of the application to take the player to a menus screen.
class IMenusNavigation {
public:
    virtual ~IMenusNavigation() = default;

    virtual bool MenusBlockedByTutorial() const = 0;
    /// In the main scene or the menus, where a store may open.
    virtual bool IsInMainOrMenus() const = 0;
    virtual bool IsChangingScene() const = 0;
    virtual void OpenPacksStore() = 0;
    virtual Signal<>& MenusLoaded() = 0;
};

/// Opens the pack store from the promotion's return link.
class PromoReturnHandler : public IDeepLinkHandler, public Tracked {
public:
    static constexpr std::string_view Scheme = "kvx17958337";
    static constexpr std::string_view Path = "promo_return_store";

    explicit PromoReturnHandler(IMenusNavigation* navigation) : _navigation(navigation) {}
    ~PromoReturnHandler() override;

    void HandleDeepLink(std::string_view scheme, std::string_view path) override;

private:
    void OnMenusLoaded();

    IMenusNavigation* _navigation;
    Subscription _waitingForMenus = Subscription::None;
};

class DeepLinkAnalytics : public analytics::AnalyticsSender {
public:
    void LogDeepLinkOpened(std::string_view deepLink);
};

/// The platform library's deep-link class: told that the game's receiver exists, it delivers each opened link to it
/// from then on, one held from before the start included.
class DeepLinkWrapperAndroid {
public:
    using Receiver = std::function<void(std::string_view uri)>;

    /// The library's "DeepLinkReceiverIsAlive".
    static void DeepLinkListenerIsInitialized(Receiver receiver);
};

/// Apple's systems deliver links by their own road: the readiness call only says so on the console.
class DeepLinkWrapperiOS {
public:
    static void DeepLinkListenerIsInitialized();
    static void DeepLinkReceiverIsAlive();
};

/// Receives every link that the system opens the game with: reports it to attribution and analytics, then hands it,
/// split into scheme and path, to the game's handler.
class DeepLinkListener : public Component {
public:
    static constexpr std::string_view SplitToken = "://";

    /// Where the application lets links take the player; without it no link opens anything.
    static void SetNavigation(IMenusNavigation* navigation);
    /// The attribution service that the application holds, asked at each link; without one, links are not reported
    /// to attribution.
    static void SetAttribution(std::function<IAdjust*()> held);
    /// The listener that lasts across scenes, made once.
    static void Create();

    /// What the system calls with each opened link's whole text (its receiver, given at creation).
    void OnDeepLinkReceived(std::string_view uri) { HandleDeepLink(uri); }
    void HandleDeepLink(std::string_view url);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::unique_ptr<IDeepLinkHandler> _promoReturnHandler;
    std::unique_ptr<DeepLinkAnalytics> _deepLinkAnalytics;
};

}  // namespace karvex::platform
