#include "game/ads/ads_service.h"

#include "game/ads/ads_initialization_policy.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"

namespace karvex::ads {

const OfferWallConfig& OfferWallConfig::Get() {
    static const OfferWallConfig disabled;
    return disabled;
}

// The wall is always off (see the configuration), so a connection has no rewards to collect.
void OfferWallReward::OnMetagameConnected() {}

AdsService::AdsService(IAdsWrapper& ads, core::IRoutineHelper&) : _ads(ads) {}

void AdsService::OnMetagameConnectOnce() {
    if (AdsInitializationPolicy::ShouldInitialize() && !_ads.Initialized())
        analytics::AdsAnalytics::AdNotInitialized("the ads are neither initialized nor initializing");
}

}  // namespace karvex::ads
