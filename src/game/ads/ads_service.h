#pragma once

#include "framework/core/services/service_list.h"
#include "game/app/services/service_listeners.h"

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::ads {

class IAdsWrapper;

/// The offer wall's configuration. The offer wall is not part of this game, so it is always the disabled one.
struct OfferWallConfig {
    bool Enabled = false;
    bool DailyDeals = false;
    bool MapScreen = false;
    int MinLevelsWonForAds = 6;

    static const OfferWallConfig& Get();
};

/// The offer wall's rewards, which the game server would hand out once connected; with the wall off there are none.
class OfferWallReward : public Tracked {
public:
    void OnMetagameConnected();
};

/// Watches that the ads have started, and reports when they have not once the game server is first connected. It
/// follows the scene changes too, with nothing to do at any of them. Nothing it does is timed, so it takes the shared
/// runner without keeping it.
class AdsService : public core::IService,
                   public app::IServiceMetagameListener,
                   public app::IServiceSceneChangeListener {
public:
    AdsService(IAdsWrapper& ads, core::IRoutineHelper& runner);

    void OnMetagameConnectOnce() override;

private:
    IAdsWrapper& _ads;
};

}  // namespace karvex::ads
