#include "base/log.h"
#include "game/app/holdings.h"
#include "game/metagame/sync/server_sync.h"
#include "game/store/buyable.h"
#include "game/store/order.h"

namespace karvex::store {

void Order::SpeedUpDeliveryTime(bool) const {
    // TODO(ads): log the "rewardedVideo" opportunity at "SpeedUpUpgradeDelivery" and show the video; its first
    // successful completion calls OnSuccessfulWatchSpeedUpDeliveryTimeVideo.
}

void Order::OnSuccessfulWatchSpeedUpDeliveryTimeVideo(bool isWeapon) const {
    if (auto* serverSync = app::Holdings::Find<metagame::MetagameServerSync>()) {
        return serverSync->OnSpeedUpUpgradeDeliveryUsed(*_item, isWeapon);
    }
    Log::Error("Unable to Speed Up Upgrade Delivery after watching rewarded video, App.MetagameServerSync is null");
}

}  // namespace karvex::store
