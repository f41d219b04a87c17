#pragma once

#include "framework/core/services/service_list.h"

namespace karvex::core {
class IRoutineHelper;
}
namespace karvex::metagame {
class IMetagameStatus;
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

/// Watches that the ads have started, and reports when they have not once the game server is connected.
class AdsService : public core::IService {
public:
    AdsService(IAdsWrapper& ads, metagame::IMetagameStatus& status, core::IRoutineHelper& runner);

private:
    void OnConnected();

    IAdsWrapper& _ads;
};

}  // namespace karvex::ads
