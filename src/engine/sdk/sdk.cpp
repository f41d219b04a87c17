#include "engine/sdk/sdk.h"

#include <utility>

#include "engine/scene/global.h"
#include "engine/sdk/analytics_delivery.h"
#include "engine/sdk/commerce.h"
#include "engine/sdk/deep_links.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/player_consent.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/social.h"

namespace karvex::sdk {
namespace {

template <typename Service>
Global<std::unique_ptr<Service>> installed{[] { return MakeLocal<Service>(); }};

}  // namespace

template <typename Service>
Service& Get() {
    return **installed<Service>;
}

template <typename Service>
void Install(std::unique_ptr<Service> service) {
    *installed<Service> = std::move(service);
}

#define KARVEX_SDK_SERVICE(Service) \
    template Service& Get();        \
    template void Install(std::unique_ptr<Service>)

KARVEX_SDK_SERVICE(Ads);
KARVEX_SDK_SERVICE(AnalyticsDelivery);
KARVEX_SDK_SERVICE(AppAnalytics);
KARVEX_SDK_SERVICE(Attribution);
KARVEX_SDK_SERVICE(CrashReporter);
KARVEX_SDK_SERVICE(DeepLinks);
KARVEX_SDK_SERVICE(GameAchievements);
KARVEX_SDK_SERVICE(Haptics);
KARVEX_SDK_SERVICE(Keychain);
KARVEX_SDK_SERVICE(Monitoring);
KARVEX_SDK_SERVICE(Notifications);
KARVEX_SDK_SERVICE(PlayerConsent);
KARVEX_SDK_SERVICE(Purchases);
KARVEX_SDK_SERVICE(ShareSheet);
KARVEX_SDK_SERVICE(SocialSignIn);
KARVEX_SDK_SERVICE(SupportDesk);
KARVEX_SDK_SERVICE(WebView);

}  // namespace karvex::sdk
