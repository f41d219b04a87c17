#pragma once

#include "game/campaign/random/sonar_ping.h"

namespace karvex::pvp {

/// The arena's sonar: it pings the opponent out of cover closest to the aim, and tells the match of each ping.
class ArenaSonarPing : public campaign::SonarPingNearestTarget {
public:
    Ref<Transform> GetClosestTarget() override;

protected:
    void OnPinged(const Transform& target, float proximity) override;
    /// Every opponent is in cover or down, not gone: the indicator shows no distance rather than that none is left.
    void OnNoTarget() override;
};

}  // namespace karvex::pvp
