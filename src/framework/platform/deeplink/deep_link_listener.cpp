#include "framework/platform/deeplink/deep_link_listener.h"

#include <vector>

#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/sdk/deep_links.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/runtime_info.h"
#include "framework/platform/sdk/attribution_adapter.h"

namespace karvex::platform {

KARVEX_COMPONENT(DeepLinkListener);

namespace {

Global<IMenusNavigation*> navigation;
Global<std::function<IAdjust*()>> attribution;
Global<Ref<DeepLinkListener>> created;

std::vector<std::string_view> SplitAll(std::string_view text, std::string_view token) {
    std::vector<std::string_view> parts;
    for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token)) {
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + token.size());
    }
    parts.push_back(text);
    return parts;
}

}  // namespace

PromoReturnHandler::~PromoReturnHandler() {
    if (_navigation && _waitingForMenus != Subscription::None) _navigation->MenusLoaded().Unsubscribe(_waitingForMenus);
}

void PromoReturnHandler::HandleDeepLink(std::string_view scheme, std::string_view path) {
    // Without the menus' navigation (the application has not handed it over yet) there is no store to open.
    if (scheme != Scheme || path != Path || !_navigation) return;
    if (_navigation->MenusBlockedByTutorial() || !_navigation->IsInMainOrMenus()) return;
    if (!_navigation->IsChangingScene()) {
        _navigation->OpenPacksStore();
        return;
    }
    // A second copy of the link while the menus load waits on the same subscription: the player asked once to see the
    // store, and a second opening once the menus are up would only change to the store screen over itself again.
    if (_waitingForMenus == Subscription::None)
        _waitingForMenus = _navigation->MenusLoaded().Subscribe(this, &PromoReturnHandler::OnMenusLoaded);
}

void PromoReturnHandler::OnMenusLoaded() {
    _navigation->MenusLoaded().Unsubscribe(_waitingForMenus);
    _waitingForMenus = Subscription::None;
    _navigation->OpenPacksStore();
}

void DeepLinkAnalytics::LogDeepLinkOpened(std::string_view deepLink) {
    LogEvent("DeepLinkOpenEvent", {{"deepLink", std::string(deepLink)}});
}

void DeepLinkListener::SetNavigation(IMenusNavigation* menus) {
    *navigation = menus;
}

void DeepLinkListener::SetAttribution(std::function<IAdjust*()> held) {
    *attribution = std::move(held);
}

void DeepLinkListener::Create() {
    // One listener for the process: a second would report and handle every link twice.
    if (*created) return Log::Warning("The deep link listener exists already.");
    SceneObject& object = SceneObject::Create("DeepLinkListener");
    Scenes::MoveToScene(object, Scenes::Persistent());
    *created = &object.AddComponent<DeepLinkListener>();
}

void DeepLinkWrapperAndroid::DeepLinkListenerIsInitialized(Receiver receiver) {
    // The engine's deep-link service is the library's class: handing it the receiver is the readiness call.
    sdk::Get<sdk::DeepLinks>().SetReceiver(std::move(receiver));
}

void DeepLinkWrapperiOS::DeepLinkListenerIsInitialized() {
    DeepLinkReceiverIsAlive();
}

void DeepLinkWrapperiOS::DeepLinkReceiverIsAlive() {
    Log::Info("iOS DeepLinkReceiverIsAlive()");
}

void DeepLinkListener::OnCreate() {
    _promoReturnHandler = std::make_unique<PromoReturnHandler>(*navigation);
    _deepLinkAnalytics = std::make_unique<DeepLinkAnalytics>();
    // Every system but Apple's delivers the links through the platform library.
    if (core::RuntimeInfo::IsIos()) {
        DeepLinkWrapperiOS::DeepLinkListenerIsInitialized();
    } else {
        DeepLinkWrapperAndroid::DeepLinkListenerIsInitialized(Guard(this, &DeepLinkListener::OnDeepLinkReceived));
    }
}

// Without a receiver the system holds the next link for whoever listens next, where a receiver of an ended listener
// would swallow it.
void DeepLinkListener::OnDestroy() {
    sdk::Get<sdk::DeepLinks>().SetReceiver({});
}

void DeepLinkListener::HandleDeepLink(std::string_view url) {
    if (IAdjust* adjust = *attribution ? (*attribution)() : nullptr) adjust->AppWillOpen(std::string(url));
    _deepLinkAnalytics->LogDeepLinkOpened(url);
    if (url.find(SplitToken) == std::string_view::npos) return;
    const auto parts = SplitAll(url, SplitToken);
    if (parts.size() == 2) _promoReturnHandler->HandleDeepLink(parts[0], parts[1]);
}

}  // namespace karvex::platform
