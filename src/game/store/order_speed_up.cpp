#include <memory>
#include <utility>

#include "base/log.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/metagame/sync/server_sync.h"
#include "game/store/buyable.h"
#include "game/store/order.h"

namespace karvex::store {

void Order::SpeedUpDeliveryTime(bool isWeapon) const {
    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", EnumName(ads::VideoLocation::SpeedUpUpgradeDelivery));
    // The video's answer holds a copy of the order: the order may be delivered, and leave the store's list, before
    // the video ends, and the speed-up only needs its item.
    auto watched = std::make_shared<bool>(false);
    App::Ads().ShowIncentivizedVideo(ads::VideoLocation::SpeedUpUpgradeDelivery,
                                     [order = *this, isWeapon, watched](bool completed) {
                                         if (!completed || std::exchange(*watched, true)) return;
                                         order.OnSuccessfulWatchSpeedUpDeliveryTimeVideo(isWeapon);
                                     });
}

void Order::OnSuccessfulWatchSpeedUpDeliveryTimeVideo(bool isWeapon) const {
    if (auto* serverSync = app::Holdings::Find<metagame::MetagameServerSync>()) {
        return serverSync->OnSpeedUpUpgradeDeliveryUsed(*_item, isWeapon);
    }
    Log::Error("Unable to Speed Up Upgrade Delivery after watching rewarded video, App.MetagameServerSync is null");
}

}  // namespace karvex::store
